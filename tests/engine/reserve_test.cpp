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

// Lists that share a store, and many lists each with its own, filled and emptied in
// turns: every list keeps its own items, the cells one gives back serving the others.
TEST(reserve, lists_sharing_a_store_keep_their_own_items_through_reuse) {
    static int valeurs[3000];
    for (int i = 0; i < 3000; ++i)
        valeurs[i] = i;
    liste* a = L_INIT();
    liste* b = L_INITVOISINE(a);
    std::vector<liste*> seules;
    for (int k = 0; k < 50; ++k)
        seules.push_back(L_INIT());
    for (int i = 0; i < 1000; ++i) {
        L_INSERERAPRES(a, &valeurs[i]);
        L_INSERERAPRES(seules[static_cast<size_t>(i % 50)], &valeurs[i]);
    }
    // a gives back every other cell, b takes as many.
    L_PREMIER(a);
    for (int i = 0; i < 1000; ++i)
        if (i % 2 == 0)
            L_OTER(a);
        else
            L_SUIVANT(a);
    for (int i = 1000; i < 1500; ++i)
        L_INSERERAPRES(b, &valeurs[i]);
    std::vector<int> attendu_a, attendu_b;
    for (int i = 1; i < 1000; i += 2)
        attendu_a.push_back(i);
    for (int i = 1000; i < 1500; ++i)
        attendu_b.push_back(i);
    EXPECT_EQ(contenu(a), attendu_a);
    EXPECT_EQ(contenu(b), attendu_b);
    // a released first gives its cells back to the store b still holds; b keeps going.
    L_LIBERER(a);
    for (int i = 1500; i < 3000; ++i)
        L_INSERERAPRES(b, &valeurs[i]);
    for (int i = 1500; i < 3000; ++i)
        attendu_b.push_back(i);
    EXPECT_EQ(contenu(b), attendu_b);
    L_LIBERER(b);
    for (size_t k = 0; k < seules.size(); ++k) {
        std::vector<int> attendu;
        for (int i = static_cast<int>(k); i < 1000; i += 50)
            attendu.push_back(i);
        EXPECT_EQ(contenu(seules[k]), attendu) << "list " << k;
        L_LIBERER(seules[k]);
    }
}

// A disk's log takes the cells its pending list gives back; both stay whole.
TEST(reserve, a_disk_log_and_pending_list_share_cells_without_mixing) {
    disque_de<int64_t>* d = D_INIT<int64_t>();
    std::vector<adresse_de<int64_t>> requetes;
    for (int64_t i = 0; i < 2000; ++i)
        requetes.push_back({i + 1, i % 16});
    for (auto& r : requetes)
        L_INSERERAPRES(d->requetes, &r);
    for (int64_t i = 0; i < 2000; ++i) {
        L_PREMIER(d->requetes);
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
