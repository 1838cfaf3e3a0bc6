#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/classement.h"
#include "engine/disque.h"
#include "engine/liste.h"
#include "engine/reserve.h"

namespace {

std::vector<int> contenu(liste* l) {
    std::vector<int> v;
    for (L_PREMIER(l); !L_FIN(l); L_SUIVANT(l))
        v.push_back(*static_cast<int*>(L_LIRE(l)));
    return v;
}

TEST(reserve, a_record_given_back_is_the_next_taken_and_live_records_never_share) {
    reserve_de<int64_t> r;
    std::set<int64_t*> vivants;
    std::vector<int64_t*> pris;
    // Enough to span several blocks of growing size.
    for (int64_t i = 0; i < 20000; ++i) {
        int64_t* p = r.prendre();
        *p = i;
        EXPECT_TRUE(vivants.insert(p).second);
        pris.push_back(p);
    }
    for (int64_t i = 0; i < 20000; ++i)
        ASSERT_EQ(*pris[static_cast<size_t>(i)], i) << "a record was overwritten";
    r.rendre(pris[7]);
    EXPECT_EQ(r.prendre(), pris[7]);
    EXPECT_EQ(r.prises(), 20000u);
}

TEST(reserve, a_store_emptied_keeps_serving_after_it_let_its_blocks_go) {
    reserve_de<int64_t> r;
    for (int tour = 0; tour < 3; ++tour) {
        std::vector<int64_t*> pris;
        for (int i = 0; i < 5000; ++i) {
            pris.push_back(r.prendre());
            *pris.back() = tour * 10000 + i;
        }
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(*pris[static_cast<size_t>(i)], tour * 10000 + i);
        for (int64_t* p : pris)
            r.rendre(p);
        EXPECT_EQ(r.prises(), 0u);
    }
}

// Many lists, each with its own store, filled in turns and emptied in part: every list
// keeps its own items, and the cells one gives back serve it again.
TEST(reserve, many_lists_keep_their_own_items_through_reuse) {
    static int valeurs[2000];
    for (int i = 0; i < 2000; ++i)
        valeurs[i] = i;
    std::vector<liste*> listes;
    for (int k = 0; k < 50; ++k)
        listes.push_back(L_INIT());
    for (int i = 0; i < 1000; ++i)
        L_INSERERAPRES(listes[static_cast<size_t>(i % 50)], &valeurs[i]);
    // Each list gives back every other cell, then takes as many new items.
    for (liste* l : listes) {
        L_PREMIER(l);
        for (bool oter = true; !L_FIN(l); oter = !oter)
            if (oter)
                L_OTER(l);
            else
                L_SUIVANT(l);
    }
    for (int i = 1000; i < 2000; ++i)
        L_INSERERAPRES(listes[static_cast<size_t>(i % 50)], &valeurs[i]);
    for (size_t k = 0; k < listes.size(); ++k) {
        std::vector<int> attendu;
        for (int i = static_cast<int>(k) + 50; i < 1000; i += 100)
            attendu.push_back(i);
        for (int i = 1000 + static_cast<int>(k); i < 2000; i += 50)
            attendu.push_back(i);
        EXPECT_EQ(contenu(listes[k]), attendu) << "list " << k;
        L_LIBERER(listes[k]);
    }
}

// A list emptied gives back its blocks and serves again, over and over.
TEST(reserve, a_list_emptied_and_filled_again_keeps_its_items) {
    static int valeurs[3000];
    liste* l = L_INIT();
    for (int tour = 0; tour < 3; ++tour) {
        std::vector<int> attendu;
        for (int i = 0; i < 3000; ++i) {
            valeurs[i] = tour * 3000 + i;
            L_INSERERAPRES(l, &valeurs[i]);
            attendu.push_back(valeurs[i]);
        }
        EXPECT_EQ(contenu(l), attendu);
        for (L_PREMIER(l); !L_ESTVIDE(l);)
            L_OTER(l);
    }
    L_LIBERER(l);
}

// A disk's log grows while its pending list empties; both stay whole.
TEST(reserve, a_disk_log_grows_while_its_pending_list_empties) {
    disque_de<int64_t>* d = D_INIT<int64_t>();
    std::vector<adresse_de<int64_t>> requetes;
    for (int64_t i = 0; i < 2000; ++i)
        requetes.push_back({i + 1, i % 16});
    for (auto& r : requetes)
        L_INSERERAPRES(d->requetes, &r);
    for (int64_t i = 0; i < 2000; ++i) {
        L_PREMIER(d->requetes);
        ASSERT_EQ(static_cast<adresse_de<int64_t>*>(L_LIRE(d->requetes))->piste, i + 1);
        L_OTER(d->requetes);
        O_AJOUTER(d->ordre, 10 * i, requetes[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(L_ESTVIDE(d->requetes), 1);
    int64_t i = 0;
    for (O_PREMIER(d->ordre); !O_FIN(d->ordre); O_SUIVANT(d->ordre), ++i) {
        ASSERT_EQ(O_LIRETEMPS(d->ordre), 10 * i);
        ASSERT_EQ(O_LIREADRESSE(d->ordre).piste, i + 1);
    }
    EXPECT_EQ(i, 2000);
    D_LIBERER(d);
}

TEST(classement, sorts_by_key_keeping_equal_keys_in_order) {
    struct e {
        int64_t cle;
        int rang;
    };
    // Negative, zero, large and equal keys, with digits differing in every 16-bit place.
    std::vector<e> v{{5, 0},       {-1, 1}, {INT64_MAX, 2}, {5, 3},         {INT64_MIN, 4},
                     {0x10000, 5}, {-1, 6}, {0, 7},         {1LL << 40, 8}, {5, 9}};
    CL_TRIER(v, [](const e& x) { return CL_CLE(x.cle); });
    std::string ordre;
    for (const e& x : v)
        ordre += std::to_string(x.rang) + " ";
    EXPECT_EQ(ordre, "4 1 6 7 0 3 9 5 8 2 ");
}

} // namespace
