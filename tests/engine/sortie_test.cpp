#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/arrivees.h"
#include "engine/disque.h"

namespace {

struct paire {
    int temps, piste, secteur;
    bool operator==(const paire&) const = default;
};

std::vector<paire> contenu(output* o) {
    std::vector<paire> v;
    for (O_PREMIER(o); !O_FIN(o); O_SUIVANT(o)) {
        const adresse a = O_LIREADRESSE(o);
        v.push_back({O_LIRETEMPS(o), a.piste, a.secteur});
    }
    return v;
}

void ajouter(output* o, int16_t t, int16_t p, int16_t s) {
    O_AJOUTER(o, t, adresse{p, s});
}

struct fixture_sortie : ::testing::Test {
    output* o = O_INIT();
    ~fixture_sortie() override { O_LIBERER(o); }
};

TEST(adresse, compare_is_field_by_field_and_egal_assigns) {
    EXPECT_EQ(A_COMPARE({3, 4}, {3, 4}), 1);
    EXPECT_EQ(A_COMPARE({3, 4}, {4, 3}), 0);
    adresse a{0, 0};
    A_EGAL(&a, 7, 9);
    EXPECT_EQ(A_COMPARE(a, {7, 9}), 1);
}

TEST_F(fixture_sortie, new_list_is_empty_and_reads_zero_past_the_end) {
    EXPECT_EQ(O_ESTVIDE(o), 1);
    EXPECT_EQ(O_FIN(o), 1);
    EXPECT_EQ(O_LIRETEMPS(o), 0);
    EXPECT_EQ(A_COMPARE(O_LIREADRESSE(o), {0, 0}), 1);
    O_ENLEVER(o);
    EXPECT_EQ(O_ESTVIDE(o), 1);
}

TEST_F(fixture_sortie, removing_the_middle_entry_moves_the_cursor_to_the_next) {
    ajouter(o, 1, 10, 1);
    ajouter(o, 2, 20, 2);
    ajouter(o, 3, 30, 3);
    O_PREMIER(o);
    O_SUIVANT(o);
    O_ENLEVER(o);
    EXPECT_EQ(O_LIRETEMPS(o), 3);
    EXPECT_EQ(O_LIREADRESSE(o).piste, 30);
    EXPECT_EQ(contenu(o), (std::vector<paire>{{1, 10, 1}, {3, 30, 3}}));
}

TEST_F(fixture_sortie, an_add_after_a_walk_to_the_end_appends) {
    ajouter(o, 5, 1, 1);
    ajouter(o, 6, 2, 2);
    for (O_PREMIER(o); !O_FIN(o); O_SUIVANT(o)) {
    }
    ajouter(o, 7, 3, 3);
    EXPECT_EQ(contenu(o), (std::vector<paire>{{5, 1, 1}, {6, 2, 2}, {7, 3, 3}}));
}

TEST_F(fixture_sortie, equal_addresses_are_distinct_entries) {
    ajouter(o, 1, 5, 5);
    ajouter(o, 1, 5, 5);
    O_PREMIER(o);
    O_ENLEVER(o);
    EXPECT_EQ(contenu(o), (std::vector<paire>{{1, 5, 5}}));
}

TEST_F(fixture_sortie, add_before_puts_the_entry_ahead_of_the_cursor) {
    ajouter(o, 2, 2, 2);
    O_PREMIER(o);
    O_AJOUTERAVANT(o, 1, adresse{1, 1});
    EXPECT_EQ(O_LIRETEMPS(o), 1);
    EXPECT_EQ(contenu(o), (std::vector<paire>{{1, 1, 1}, {2, 2, 2}}));
}

TEST(tri, sorts_by_time_reversing_equal_times_and_leaves_the_cursor_on_the_first) {
    struct cas {
        const char* nom;
        std::vector<paire> avant, apres;
    };
    const cas table[] = {
        {"empty", {}, {}},
        {"one entry", {{4, 1, 1}}, {{4, 1, 1}}},
        {"30, 10, 20", {{30, 3, 3}, {10, 1, 1}, {20, 2, 2}}, {{10, 1, 1}, {20, 2, 2}, {30, 3, 3}}},
        {"equal times reverse", {{10, 1, 1}, {10, 2, 2}}, {{10, 2, 2}, {10, 1, 1}}},
        {"a third equal time after a sort",
         {{10, 2, 2}, {10, 1, 1}, {10, 3, 3}},
         {{10, 3, 3}, {10, 1, 1}, {10, 2, 2}}},
        {"negative times first",
         {{0, 1, 1}, {-50, 10, 2}, {-50, 11, 3}},
         {{-50, 11, 3}, {-50, 10, 2}, {0, 1, 1}}},
    };
    for (const auto& c : table) {
        output* o = O_INIT();
        for (const paire& p : c.avant)
            ajouter(o, static_cast<int16_t>(p.temps), static_cast<int16_t>(p.piste),
                    static_cast<int16_t>(p.secteur));
        O_TRI(o);
        if (!c.apres.empty()) {
            EXPECT_EQ(O_LIRETEMPS(o), c.apres[0].temps) << c.nom;
            EXPECT_EQ(O_LIREADRESSE(o).piste, c.apres[0].piste) << c.nom;
        } else {
            EXPECT_EQ(O_ESTVIDE(o), 1) << c.nom;
        }
        EXPECT_EQ(contenu(o), c.apres) << c.nom;
        O_LIBERER(o);
    }
}

TEST(saisie, three_requests_typed_at_one_time_list_as_c_a_b) {
    output* o = O_INIT();
    O_SAISIR(o, 10, adresse{1, 1}); // A
    O_SAISIR(o, 10, adresse{2, 2}); // B
    O_SAISIR(o, 10, adresse{3, 3}); // C
    EXPECT_EQ(contenu(o), (std::vector<paire>{{10, 3, 3}, {10, 1, 1}, {10, 2, 2}}));
    O_LIBERER(o);
}

// The fast ordering must equal entering the same requests one by one with a full O_TRI
// after each, on many small lists with few distinct times (so groups of equal times form).
TEST(saisie, fast_order_equals_literal_sorting_after_each_entry) {
    std::mt19937 alea(2024);
    for (int essai = 0; essai < 400; ++essai) {
        const int n = static_cast<int>(alea() % 14);
        const int nb_temps = 1 + static_cast<int>(alea() % 4);
        std::vector<requete> saisies;
        output* o = O_INIT();
        for (int i = 0; i < n; ++i) {
            const auto t = static_cast<int16_t>(static_cast<int>(alea() % nb_temps) * 10 - 10);
            const adresse a{static_cast<int16_t>(i + 1), static_cast<int16_t>(alea() % 16)};
            saisies.push_back({t, a});
            O_SAISIR(o, t, a);
        }
        std::vector<paire> rapide;
        for (const requete& r : O_ORDRESAISIE(saisies))
            rapide.push_back({r.temps, r.adr.piste, r.adr.secteur});
        ASSERT_EQ(rapide, contenu(o)) << "trial " << essai << " with " << n << " requests";
        O_LIBERER(o);
    }
}

} // namespace
