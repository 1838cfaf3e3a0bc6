// The four policies that see only the requests on the disk: LOOK, C-SCAN, C-LOOK and
// PCTP, with the textbook figures of all seven.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/course.h"
#include "tests/engine/outils.h"

namespace {

using course_large = course_de<int64_t>;

std::vector<const politique_de<int64_t>*> larges(std::initializer_list<const char*> noms) {
    std::vector<const politique_de<int64_t>*> v;
    for (const char* n : noms)
        v.push_back(D_POLITIQUE<int64_t>(n));
    return v;
}

// A small disk where every move takes one step: 1 sector, track and sector times 0.
void disque_simple(course_large& c, int64_t pistes, int64_t tete, int64_t direction) {
    for (auto& e : c.disques) {
        e.d->maxpiste = pistes;
        e.d->maxsecteur = 1;
        e.d->positiontete = e.d->oov = {tete, 0};
        e.d->direction = direction;
        e.d->tempspiste = 0;
        e.d->tempssect = 0;
    }
}

std::vector<int> pistes_servies(output_de<int64_t>* ordre) {
    std::vector<int> v;
    for (const auto& [t, p, s] : lire_log(ordre))
        v.push_back(p);
    return v;
}

TEST(politiques, every_name_and_alias_finds_its_policy_in_any_case) {
    std::vector<std::string> noms;
    for (const politique& p : D_POLITIQUES())
        noms.push_back(p.nom);
    EXPECT_EQ(noms, (std::vector<std::string>{"FIFO", "PCTR", "SCAN", "LOOK", "C-SCAN", "C-LOOK",
                                              "PCTP"}));
    const std::pair<const char*, const char*> table[] = {
        {"look", "LOOK"},    {"c-scan", "C-SCAN"}, {"CSCAN", "C-SCAN"}, {"c-look", "C-LOOK"},
        {"clook", "C-LOOK"}, {"pctp", "PCTP"},     {"SPTF", "PCTP"},    {"satf", "PCTP"},
        {"c_scan", nullptr}, {"all", nullptr},
    };
    for (const auto& [ecrit, trouve] : table) {
        const politique* p = D_POLITIQUE(ecrit);
        EXPECT_STREQ(p ? p->nom : nullptr, trouve) << ecrit;
    }
}

// The textbook queue from cylinder 53 on cylinders 0..199 (cylinder c on track c + 1),
// all at time 0 in this order; head movement is the track moves up to the last service
// (SCAN's trip to the end track and the circular returns count).
TEST(politiques, textbook_queue_gives_each_policys_movement_and_order_both_ways) {
    struct cas {
        const char* nom;
        int direction;
        int mouvement;
        std::vector<int> ordre; // cylinders
    };
    const std::vector<int> sstf = {65, 67, 37, 14, 98, 122, 124, 183};
    const cas table[] = {
        {"FIFO", 1, 640, {98, 183, 37, 122, 14, 124, 65, 67}},
        {"FIFO", -1, 640, {98, 183, 37, 122, 14, 124, 65, 67}},
        {"PCTR", 1, 236, sstf},
        {"PCTR", -1, 236, sstf},
        {"PCTP", 1, 236, sstf},
        {"PCTP", -1, 236, sstf},
        {"SCAN", 1, 331, {65, 67, 98, 122, 124, 183, 37, 14}},
        {"SCAN", -1, 236, {37, 14, 65, 67, 98, 122, 124, 183}},
        {"LOOK", 1, 299, {65, 67, 98, 122, 124, 183, 37, 14}},
        {"LOOK", -1, 208, {37, 14, 65, 67, 98, 122, 124, 183}},
        {"C-SCAN", 1, 382, {65, 67, 98, 122, 124, 183, 14, 37}},
        {"C-SCAN", -1, 386, {37, 14, 183, 124, 122, 98, 67, 65}},
        {"C-LOOK", 1, 322, {65, 67, 98, 122, 124, 183, 14, 37}},
        {"C-LOOK", -1, 326, {37, 14, 183, 124, 122, 98, 67, 65}},
    };
    for (const auto& t : table) {
        course_large c(larges({t.nom}));
        disque_simple(c, 200, 54, t.direction);
        for (int cyl : {98, 183, 37, 122, 14, 124, 65, 67})
            O_AJOUTER(c.entree, 0, {cyl + 1, 0});
        C_COURIR(&c);
        const auto& e = c.disques[0];
        std::vector<int> ordre;
        for (int p : pistes_servies(e.d->ordre))
            ordre.push_back(p - 1);
        EXPECT_EQ(e.pistes_au_dernier, t.mouvement) << t.nom << " " << t.direction;
        EXPECT_EQ(ordre, t.ordre) << t.nom << " " << t.direction;
    }
}

// Default disk: tracks 41 ticks apart, sectors 11, head (125, 4) going up.
TEST(politiques, look_turns_back_at_the_last_request_instead_of_the_end_track) {
    banc b;
    b.arrive(130, 4);
    b.arrive(120, 4);
    b.courir(D_LOOK);
    // Five moves up (ticks 40 to 204), the service in a step of its own, then ten
    // moves down from a count of 0.
    EXPECT_EQ(lire_log(b.d->ordre), (std::vector<entree_log>{{205, 130, 4}, {616, 120, 4}}));
    EXPECT_EQ(b.d->direction, -1);
    EXPECT_EQ(D_FINIATTEIGNABLES(b.d), 1);
}

TEST(politiques, unreachable_requests_are_never_chosen_nor_waited_for) {
    // From the kept count of 3, the sector move comes at tick 57; the sweeps serve in
    // the step after it, PCTP in the step of the move, as PCTR does.
    const std::pair<strategie, int> table[] = {
        {D_LOOK, 58}, {D_CSCAN, 58}, {D_CLOOK, 58}, {D_PCTP, 57}};
    for (auto [pas, tick] : table) {
        banc b;
        b.arrive(300, 4);  // past the last track
        b.arrive(0, 4);    // before the first
        b.arrive(125, 16); // a sector off the disk, on the head's own track
        b.d->compteur = 3;
        for (int t = 0; t < 50; ++t)
            ASSERT_EQ(pas(b.d, static_cast<int16_t>(t)), 0);
        EXPECT_EQ(A_COMPARE(b.d->positiontete, {125, 4}), 1);
        EXPECT_EQ(b.d->compteur, 3);
        EXPECT_EQ(D_FINIATTEIGNABLES(b.d), 1);
        EXPECT_EQ(D_FINI(b.d), 0); // they are still pending
        // A reachable one is served as usual; the others stay pending.
        b.arrive(125, 5);
        b.courir(pas, 50, 1000);
        EXPECT_EQ(lire_log(b.d->ordre), (std::vector<entree_log>{{tick, 125, 5}}));
    }
}

TEST(politiques, a_run_of_only_unreachable_requests_ends_at_once_for_the_new_policies) {
    course_large c(larges({"look", "cscan", "clook", "pctp"}));
    O_AJOUTER(c.entree, 0, {500, 1});
    EXPECT_EQ(C_COURIR(&c), 1);
    EXPECT_EQ(c.fin, fin_course::achevee);
}

// Tracks 1..10, one step per move, head on track 5 going up.
TEST(politiques, cscan_travels_back_to_track_1_serving_nothing_then_sweeps_again) {
    course_large c(larges({"c-scan"}));
    disque_simple(c, 10, 5, 1);
    O_AJOUTER(c.entree, 0, {3, 0});
    O_AJOUTER(c.entree, 8, {4, 0}); // arrives during the return, the head near track 7
    c.chemins = true;
    C_COURIR(&c);
    const auto& e = c.disques[0];
    // Up to 10 (ticks 0-4), back to 1 (ticks 5-13) passing 3 and 4, then 2, 3, serve, 4.
    EXPECT_EQ(lire_log(e.d->ordre), (std::vector<entree_log>{{16, 3, 0}, {18, 4, 0}}));
    EXPECT_EQ(e.pistes_au_dernier, 5 + 9 + 3);
    std::vector<int> pistes;
    for (const auto& p : CH_DEPLIER(&e.chemin))
        pistes.push_back(static_cast<int>(p.piste));
    EXPECT_EQ(pistes, (std::vector<int>{5, 6, 7, 8, 9, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 2, 3, 4}));
    EXPECT_EQ(e.d->retour, 0);
}

TEST(politiques, cscan_going_down_returns_to_the_last_track) {
    course_large c(larges({"c-scan"}));
    disque_simple(c, 10, 5, -1);
    O_AJOUTER(c.entree, 0, {8, 0});
    C_COURIR(&c);
    // Down to 1 (4 moves), back to 10 (9), then down to 8 (2).
    EXPECT_EQ(pistes_servies(c.disques[0].d->ordre), (std::vector<int>{8}));
    EXPECT_EQ(c.disques[0].pistes_au_dernier, 4 + 9 + 2);
}

TEST(politiques, clook_returns_to_the_farthest_request_read_again_at_each_move) {
    course_large c(larges({"c-look"}));
    disque_simple(c, 10, 5, 1);
    O_AJOUTER(c.entree, 0, {7, 0});
    O_AJOUTER(c.entree, 0, {3, 0});
    O_AJOUTER(c.entree, 4, {2, 0}); // during the return: the target moves to track 2
    C_COURIR(&c);
    // 7 served at tick 2; back from 7 passing 3 without serving it, to 2 at tick 7.
    EXPECT_EQ(lire_log(c.disques[0].d->ordre),
              (std::vector<entree_log>{{2, 7, 0}, {8, 2, 0}, {10, 3, 0}}));
    EXPECT_EQ(c.disques[0].pistes_au_dernier, 2 + 5 + 1);
}

// Default disk: a track move costs 41 ticks, a sector move 11.
TEST(politiques, pctp_chooses_the_least_positioning_time_then_the_earliest_arrival) {
    struct cas {
        const char* nom;
        std::vector<std::pair<int16_t, int16_t>> requetes;
        std::pair<int16_t, int16_t> premier;
    };
    const cas table[] = {
        {"one track and one sector (52) before 15 sectors on the head's track (165)",
         {{125, 3}, {126, 5}},
         {126, 5}},
        {"3 sectors (33) before one track (41)", {{126, 4}, {125, 7}}, {125, 7}},
        {"either side at the same cost: the first to arrive", {{124, 4}, {126, 4}}, {124, 4}},
        {"the same, other order", {{126, 4}, {124, 4}}, {126, 4}},
        {"an off-disk sector is never chosen", {{125, 5}, {140, 4}}, {125, 5}},
        {"an off-disk sector is never chosen, even first", {{125, 16}, {140, 4}}, {140, 4}},
    };
    for (const auto& c : table) {
        banc b;
        for (auto [p, s] : c.requetes)
            b.arrive(p, s);
        D_PCTP(b.d, 0);
        EXPECT_EQ(b.d->oov.piste, c.premier.first) << c.nom;
        EXPECT_EQ(b.d->oov.secteur, c.premier.second) << c.nom;
    }
    banc b;
    b.arrive(125, 3);
    b.arrive(126, 5);
    b.courir(D_PCTP);
    // Track move at tick 40, sector move 11 ticks later, served in that step.
    const auto log = lire_log(b.d->ordre);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], (entree_log{51, 126, 5}));
}

} // namespace
