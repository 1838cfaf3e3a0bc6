#include <gtest/gtest.h>

#include <string>

#include "engine/liste.h"

namespace {

// Items are single letters; the list holds pointers into this table.
char lettres[] = "abcdefgh";
void* item(char c) {
    return &lettres[c - 'a'];
}

// The list's contents, with the cursor shown as [x], or a trailing | when past the end.
std::string dessin(liste* l) {
    std::string s;
    for (cellule* c = l->debut; c; c = c->suiv) {
        const char x = *static_cast<char*>(c->val);
        s += c == l->vue ? std::string("[") + x + "]" : std::string(1, x);
    }
    if (!l->vue) s += "|";
    return s;
}

// prec must be the cell before the cursor, the last cell past the end, none when empty.
void verifier_invariants(liste* l) {
    cellule* avant = nullptr;
    cellule* c = l->debut;
    while (c && c != l->vue) {
        avant = c;
        c = c->suiv;
    }
    EXPECT_EQ(c, l->vue) << "the cursor cell is not in the list";
    EXPECT_EQ(l->prec, avant);
    // The back links and the last cell, which make L_DERNIER a jump and let any cell
    // be removed where it stands.
    cellule* precedente = nullptr;
    for (cellule* k = l->debut; k; k = k->suiv) {
        EXPECT_EQ(k->ante, precedente);
        precedente = k;
    }
    EXPECT_EQ(l->queue, precedente);
}

struct fixture_liste : ::testing::Test {
    liste* l = L_INIT();
    ~fixture_liste() override { L_LIBERER(l); }
    void remplir(const char* s) {
        for (; *s; ++s)
            L_INSERERAPRES(l, item(*s));
    }
};

TEST_F(fixture_liste, new_list_is_empty_and_every_move_is_a_no_op) {
    EXPECT_EQ(L_ESTVIDE(l), 1);
    EXPECT_EQ(L_FIN(l), 1);
    EXPECT_EQ(L_LIRE(l), nullptr);
    L_PREMIER(l);
    L_SUIVANT(l);
    L_DERNIER(l);
    L_OTER(l);
    EXPECT_EQ(dessin(l), "|");
    verifier_invariants(l);
}

TEST_F(fixture_liste, insertions_after_append_in_call_order) {
    remplir("abc");
    EXPECT_EQ(dessin(l), "ab[c]");
    EXPECT_EQ(L_LIRE(l), item('c'));
    verifier_invariants(l);
}

// Each case: from a, b, c, place the cursor, then one operation.
struct cas_operation {
    const char* nom;
    void (*placer)(liste*);
    void (*operation)(liste*);
    const char* attendu;
};

void au_debut(liste* l) {
    L_PREMIER(l);
}
void sur_b(liste* l) {
    L_PREMIER(l);
    L_SUIVANT(l);
}
void sur_c(liste* l) {
    L_PREMIER(l);
    L_SUIVANT(l);
    L_SUIVANT(l);
}
void apres_la_fin(liste* l) {
    for (L_PREMIER(l); !L_FIN(l); L_SUIVANT(l)) {
    }
}
void apres(liste* l) {
    L_INSERERAPRES(l, item('d'));
}
void avant(liste* l) {
    L_INSERERAVANT(l, item('d'));
}
void oter(liste* l) {
    L_OTER(l);
}
void oter_puis_apres(liste* l) {
    L_OTER(l);
    L_INSERERAPRES(l, item('d'));
}
void dernier(liste* l) {
    L_DERNIER(l);
}
void suivant(liste* l) {
    L_SUIVANT(l);
}

TEST_F(fixture_liste, cursor_lands_where_the_contract_says) {
    const cas_operation cas[] = {
        {"insert after the first cell", au_debut, apres, "a[d]bc"},
        {"insert before the first cell", au_debut, avant, "[d]abc"},
        {"insert after past the end appends", apres_la_fin, apres, "abc[d]"},
        {"insert before past the end appends", apres_la_fin, avant, "abc[d]"},
        {"insert before a middle cell", sur_b, avant, "a[d]bc"},
        {"remove a middle cell: cursor on its successor", sur_b, oter, "a[c]"},
        {"remove the last cell: cursor past the end", sur_c, oter, "ab|"},
        {"remove the last cell, then insert after appends", sur_c, oter_puis_apres, "ab[d]"},
        {"remove the first cell: its successor is first and cursor", au_debut, oter, "[b]c"},
        {"remove past the end changes nothing", apres_la_fin, oter, "abc|"},
        {"last cell from the start", au_debut, dernier, "ab[c]"},
        {"last cell from past the end stays past the end", apres_la_fin, dernier, "abc|"},
        {"next past the end changes nothing", apres_la_fin, suivant, "abc|"},
    };
    for (const auto& c : cas) {
        liste* m = L_INIT();
        L_INSERERAPRES(m, item('a'));
        L_INSERERAPRES(m, item('b'));
        L_INSERERAPRES(m, item('c'));
        c.placer(m);
        c.operation(m);
        EXPECT_EQ(dessin(m), c.attendu) << c.nom;
        verifier_invariants(m);
        L_LIBERER(m);
    }
}

TEST_F(fixture_liste, insert_before_the_first_cell_then_next_leads_to_the_old_first) {
    remplir("abc");
    L_PREMIER(l);
    L_INSERERAVANT(l, item('d'));
    L_SUIVANT(l);
    EXPECT_EQ(L_LIRE(l), item('a'));
    verifier_invariants(l);
}

TEST_F(fixture_liste, removing_the_only_cell_empties_the_list_and_it_refills) {
    remplir("a");
    L_OTER(l);
    EXPECT_EQ(L_ESTVIDE(l), 1);
    EXPECT_EQ(L_FIN(l), 1);
    EXPECT_EQ(dessin(l), "|");
    verifier_invariants(l);
    L_INSERERAPRES(l, item('b'));
    EXPECT_EQ(dessin(l), "[b]");
    verifier_invariants(l);
}

TEST_F(fixture_liste, removal_never_releases_an_item_shared_with_another_list) {
    int partage = 42;
    liste* autre = L_INIT();
    L_INSERERAPRES(l, &partage);
    L_INSERERAPRES(autre, &partage);
    L_PREMIER(l);
    L_OTER(l);
    EXPECT_EQ(*static_cast<int*>(L_LIRE(autre)), 42);
    L_LIBERER(autre);
}

TEST_F(fixture_liste, remove_while_walking_visits_every_cell_once) {
    remplir("abcdef");
    std::string vus;
    L_PREMIER(l);
    while (!L_FIN(l)) {
        const char x = *static_cast<char*>(L_LIRE(l));
        vus += x;
        if (x == 'b' || x == 'c' || x == 'f')
            L_OTER(l);
        else
            L_SUIVANT(l);
        verifier_invariants(l);
    }
    EXPECT_EQ(vus, "abcdef");
    EXPECT_EQ(dessin(l), "ade|");
    L_INSERERAPRES(l, item('g'));
    EXPECT_EQ(dessin(l), "ade[g]");
}

TEST_F(fixture_liste, a_cell_removed_where_it_stands_leaves_the_cursor_where_appends_go) {
    struct cas {
        const char* nom;
        int rang; // of the cell removed, in a, b, c, d
        const char* attendu;
    };
    const cas table[] = {
        {"the first", 0, "bcd|"},
        {"a middle one", 2, "abd|"},
        {"the last", 3, "abc|"},
    };
    for (const auto& t : table) {
        liste* m = L_INIT();
        for (char x : std::string("abcd"))
            L_INSERERAPRES(m, item(x));
        L_PREMIER(m); // the cursor elsewhere than the removed cell
        cellule* c = m->debut;
        for (int i = 0; i < t.rang; ++i)
            c = c->suiv;
        L_OTERCELLULE(m, c);
        EXPECT_EQ(dessin(m), t.attendu) << t.nom;
        verifier_invariants(m);
        L_INSERERAPRES(m, item('e'));
        EXPECT_EQ(dessin(m).back(), ']') << t.nom;
        verifier_invariants(m);
        L_LIBERER(m);
    }
    liste* seule = L_INIT();
    L_INSERERAPRES(seule, item('a'));
    L_OTERCELLULE(seule, seule->debut);
    EXPECT_EQ(L_ESTVIDE(seule), 1);
    verifier_invariants(seule);
    L_LIBERER(seule);
}

} // namespace
