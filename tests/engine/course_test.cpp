#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/arrivees.h"
#include "engine/course.h"
#include "tests/engine/outils.h"

namespace {

std::vector<const politique_de<int64_t>*> larges(std::initializer_list<const char*> noms) {
    std::vector<const politique_de<int64_t>*> v;
    for (const char* n : noms)
        v.push_back(D_POLITIQUE<int64_t>(n));
    return v;
}

// A textbook queue on the wide clock: cylinder c on track c + 1, one sector, every move
// one tick, all requests at time 0 in the order given.
template <class C> void manuel(C& c, int64_t tete, std::initializer_list<int64_t> cylindres) {
    for (auto& e : c.disques) {
        e.d->maxpiste = 200;
        e.d->maxsecteur = 1;
        e.d->positiontete = e.d->oov = {tete + 1, 0};
        e.d->tempspiste = 0;
        e.d->tempssect = 0;
    }
    O_PREMIER(c.entree);
    for (int64_t cyl : cylindres)
        O_AJOUTER(c.entree, 0, {cyl + 1, 0});
}

TEST(course, the_policy_table_names_its_entries_and_finds_them_by_command_line_names) {
    const auto tout = D_POLITIQUES();
    ASSERT_GE(tout.size(), 3u);
    EXPECT_STREQ(tout[0].nom, "FIFO");
    EXPECT_STREQ(tout[1].nom, "PCTR");
    EXPECT_STREQ(tout[2].nom, "SCAN");
    EXPECT_EQ(D_POLITIQUESFIDELES().size(), 3u);
    struct cas {
        const char* ecrit;
        const char* trouve; // null: refused
    };
    const cas table[] = {
        {"fifo", "FIFO"}, {"FCFS", "FIFO"}, {"Pctr", "PCTR"}, {"sstf", "PCTR"},
        {"scan", "SCAN"}, {"", nullptr},    {"fif", nullptr}, {"fifo ", nullptr},
    };
    for (const auto& c : table) {
        const politique* p = D_POLITIQUE(c.ecrit);
        EXPECT_STREQ(p ? p->nom : nullptr, c.trouve) << c.ecrit;
    }
}

TEST(course, the_default_run_gives_the_programs_figures_on_either_clock) {
    course f;
    course_de<int64_t> l;
    for (const adresse& a : requetes_par_defaut) {
        O_AJOUTER(f.entree, 0, a);
        O_AJOUTER(l.entree, 0, {a.piste, a.secteur});
    }
    EXPECT_EQ(C_COURIR(&f), 23437);
    EXPECT_EQ(C_COURIR(&l), 23437);
    EXPECT_EQ(f.fin, fin_course::achevee);
    const int64_t totaux[] = {23436, 7007, 8656};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.disques[i].d->tempsdernier, totaux[i]);
        EXPECT_EQ(l.disques[i].d->tempsdernier, totaux[i]);
    }
}

TEST(course, one_pass_hands_the_due_requests_to_every_disk_then_steps_each_once) {
    course c;
    O_AJOUTER(c.entree, 0, adresse{125, 4});
    O_AJOUTER(c.entree, 1, adresse{125, 5});
    C_PASSE(&c);
    EXPECT_EQ(c.temps, 1);
    EXPECT_EQ(c.partagees.size(), 1u);
    for (auto& e : c.disques)
        EXPECT_EQ(lire_log(e.d->ordre), (std::vector<entree_log>{{0, 125, 4}})) << e.politique->nom;
    EXPECT_FALSE(C_TERMINEE(&c));
    EXPECT_EQ(c.fin, fin_course::en_cours);
}

TEST(course, the_wide_clock_has_no_pass_limit_but_stops_at_its_stop_tick) {
    {
        course_de<int64_t> c(larges({"fifo"}));
        O_AJOUTER(c.entree, 40000, {125, 4}); // past the faithful clock's 32000 passes
        EXPECT_EQ(C_COURIR(&c), 40001);
        EXPECT_EQ(c.fin, fin_course::achevee);
        EXPECT_EQ(lire_log(c.disques[0].d->ordre).size(), 1u);
    }
    {
        course_de<int64_t> c;
        c.arret = 50000;
        O_AJOUTER(c.entree, 0, {300, 4}); // off the disk: FIFO chases it for good
        EXPECT_EQ(C_COURIR(&c), 50000);
        EXPECT_EQ(c.fin, fin_course::limite);
    }
    {
        course c;
        O_AJOUTER(c.entree, 0, adresse{300, 4});
        EXPECT_EQ(C_COURIR(&c), 32000);
        EXPECT_EQ(c.fin, fin_course::limite);
    }
}

TEST(course, a_hook_stop_ends_the_run_after_the_pass_in_which_it_asked) {
    course c;
    for (const adresse& a : requetes_par_defaut)
        O_AJOUTER(c.entree, 0, a);
    crochets_course<int16_t> k;
    std::vector<int> apres;
    k.avant = [](int16_t t) { return t == 2; };
    k.apres = [&](int16_t t) { apres.push_back(t); };
    EXPECT_EQ(C_COURIR(&c, k), 3);
    EXPECT_EQ(c.fin, fin_course::crochet);
    EXPECT_EQ(apres, (std::vector<int>{0, 1, 2}));
}

// The textbook queue of 8 requests from cylinder 53 on 200 cylinders: head movement is
// the track moves up to the last service.
TEST(course, textbook_queue_head_movement_and_service_order) {
    course_de<int64_t> c(larges({"fcfs", "sstf"}));
    manuel(c, 53, {98, 183, 37, 122, 14, 124, 65, 67});
    C_COURIR(&c);
    EXPECT_EQ(c.disques[0].pistes_au_dernier, 640);
    EXPECT_EQ(c.disques[1].pistes_au_dernier, 236);
    std::vector<int> ordre;
    for (const auto& [t, p, s] : lire_log(c.disques[1].d->ordre))
        ordre.push_back(p - 1);
    EXPECT_EQ(ordre, (std::vector<int>{65, 67, 37, 14, 98, 122, 124, 183}));
}

TEST(course, a_recorded_path_holds_the_start_and_every_move_with_its_tick) {
    course c;
    c.chemins = true;
    for (auto& e : c.disques) {
        e.d->tempspiste = 2;
        e.d->tempssect = 1;
    }
    O_AJOUTER(c.entree, 0, adresse{127, 5});
    C_COURIR(&c);
    // Track moves every 3 ticks, then one sector move 2 ticks later.
    using p = position_datee<int16_t>;
    const auto fifo = CH_DEPLIER(&c.disques[0].chemin);
    ASSERT_EQ(fifo.size(), 4u);
    const p attendu[] = {{0, 125, 4}, {2, 126, 4}, {5, 127, 4}, {7, 127, 5}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fifo[i].tick, attendu[i].tick) << i;
        EXPECT_EQ(fifo[i].piste, attendu[i].piste) << i;
        EXPECT_EQ(fifo[i].secteur, attendu[i].secteur) << i;
    }
    EXPECT_EQ(c.disques[0].pistes_au_dernier, 2);
    EXPECT_EQ(c.disques[0].secteurs_au_dernier, 1);
    // SCAN's sweep goes on after its service: its path and total moves go on too, its
    // moves up to the last service do not.
    const auto& scan = c.disques[2];
    EXPECT_EQ(scan.pistes_au_dernier, 2);
    EXPECT_EQ(static_cast<int64_t>(CH_DEPLIER(&scan.chemin).size()),
              1 + scan.mouvements_piste + scan.mouvements_secteur);
}

// A chart keeps the start, each track move and the last sector move before it, not the
// turns that follow the last track move; a stop tick cuts the moves after it.
TEST(course, a_chart_path_keeps_the_track_moves_and_the_turn_before_each) {
    disque_en_course<int16_t> e;
    e.d = D_INIT();
    CH_DEPART(&e.chemin, 0, 125, 4, 16);
    for (const position_datee<int64_t>& m : std::vector<position_datee<int64_t>>{
             {3, 125, 5}, {6, 125, 6}, {9, 126, 6}, {12, 127, 6}, {15, 127, 7}, {18, 127, 8}})
        CH_MOUVEMENT(&e.chemin, m.tick, m.piste, m.secteur);
    O_AJOUTER(e.d->ordre, 18, adresse{127, 8});
    using v = std::vector<std::pair<int64_t, int64_t>>;
    auto points = [](const std::vector<point_piste>& p) {
        v r;
        for (const point_piste& x : p)
            r.push_back({x.tick, x.piste});
        return r;
    };
    EXPECT_EQ(points(C_TRAJET(e)), (v{{0, 125}, {6, 125}, {9, 126}, {12, 127}}));
    EXPECT_EQ(points(C_TRAJET(e, 10)), (v{{0, 125}, {6, 125}, {9, 126}}));
    EXPECT_EQ(points(C_SERVICES(e)), (v{{18, 127}}));
    D_LIBERER(e.d);
}

TEST(course, paths_are_not_kept_unless_asked_for) {
    course c;
    for (const adresse& a : requetes_par_defaut)
        O_AJOUTER(c.entree, 0, a);
    C_COURIR(&c);
    for (auto& e : c.disques) {
        EXPECT_TRUE(CH_VIDE(&e.chemin));
        EXPECT_GT(e.pistes_au_dernier, 0);
    }
}

} // namespace
