#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/arrivees.h"
#include "main/simulation.h"
#include "tests/engine/outils.h"

namespace {

// The program's run with its hooks, as MAIN drives it.
struct programme {
    course c;
    output* entree = c.entree;
    disque* d1 = c.disques[0].d;
    disque* d2 = c.disques[1].d;
    disque* d3 = c.disques[2].d;
    std::deque<adresse>& partagees = c.partagees;
    crochets_simulation crochets;
    void defauts() {
        adresse adr;
        for (const adresse& r : requetes_par_defaut) {
            A_EGAL(&adr, r.piste, r.secteur);
            O_AJOUTER(entree, 0, adr);
        }
    }
    // Keys handed out one per call, then none.
    void touches(std::string s) {
        crochets.touche = [s, i = size_t{0}]() mutable { return i < s.size() ? s[i++] : -1; };
    }
    int16_t lancer() { return MAIN_SIMULATION(&c, crochets); }
};

TEST(simulation, the_default_run_ends_after_23437_passes_with_each_disks_total) {
    programme c;
    c.defauts();
    EXPECT_EQ(c.lancer(), 23437);
    EXPECT_EQ(c.d1->tempsdernier, 23436);
    EXPECT_EQ(c.d2->tempsdernier, 7007);
    EXPECT_EQ(c.d3->tempsdernier, 8656);
    EXPECT_EQ(O_ESTVIDE(c.entree), 1);
    EXPECT_EQ(c.partagees.size(), 9u);
}

TEST(simulation, all_nine_defaults_are_pending_in_list_order_before_the_first_step) {
    programme c;
    c.defauts();
    std::vector<std::pair<int, int>> vus;
    c.crochets.affichage = [&](int16_t temps, int16_t, bool) {
        if (temps != 0) return;
        // FIFO took the first request as its target in this step; SCAN's list is whole.
        for (L_PREMIER(c.d3->requetes); !L_FIN(c.d3->requetes); L_SUIVANT(c.d3->requetes)) {
            const auto* a = static_cast<adresse*>(L_LIRE(c.d3->requetes));
            vus.emplace_back(a->piste, a->secteur);
        }
        EXPECT_EQ(A_COMPARE(c.d1->oov, {85, 2}), 1);
    };
    c.lancer();
    EXPECT_EQ(vus, (std::vector<std::pair<int, int>>{{85, 2},
                                                     {145, 7},
                                                     {90, 10},
                                                     {180, 2},
                                                     {95, 15},
                                                     {150, 0},
                                                     {100, 7},
                                                     {175, 7},
                                                     {130, 2}}));
}

TEST(simulation, one_shared_record_per_request_in_the_three_pending_lists) {
    programme c;
    O_AJOUTER(c.entree, 0, adresse{130, 2});
    c.crochets.affichage = [&](int16_t temps, int16_t, bool) {
        if (temps != 0) return;
        // FIFO and PCTR took it as their target; SCAN still holds the shared record.
        L_PREMIER(c.d3->requetes);
        EXPECT_EQ(L_LIRE(c.d3->requetes), &c.partagees.at(0));
        EXPECT_EQ(L_ESTVIDE(c.d1->requetes), 1);
    };
    c.lancer();
    EXPECT_EQ(lire_log(c.d1->ordre), (std::vector<entree_log>{{358, 130, 2}}));
    EXPECT_EQ(lire_log(c.d3->ordre), (std::vector<entree_log>{{359, 130, 2}}));
}

TEST(simulation, an_empty_arrival_list_makes_exactly_one_pass) {
    programme c;
    EXPECT_EQ(c.lancer(), 1);
}

TEST(simulation, a_request_due_at_tick_t_is_pending_before_the_steps_of_tick_t) {
    programme c;
    O_AJOUTER(c.entree, 30, adresse{125, 4}); // the head's own address
    O_AJOUTER(c.entree, 30, adresse{125, 4});
    EXPECT_EQ(c.lancer(), 32);
    EXPECT_EQ(lire_log(c.d1->ordre), (std::vector<entree_log>{{30, 125, 4}, {31, 125, 4}}));
    EXPECT_EQ(lire_log(c.d2->ordre), (std::vector<entree_log>{{30, 125, 4}, {31, 125, 4}}));
}

TEST(simulation, negative_times_arrive_in_the_first_pass) {
    programme c;
    O_AJOUTER(c.entree, -50, adresse{125, 4});
    EXPECT_EQ(c.lancer(), 1);
    EXPECT_EQ(lire_log(c.d1->ordre), (std::vector<entree_log>{{0, 125, 4}}));
}

TEST(simulation, unserved_or_late_requests_run_to_the_32000_pass_limit) {
    {
        programme c;
        O_AJOUTER(c.entree, 32000, adresse{125, 4}); // 3200 ms: never arrives
        int16_t dernier = -1;
        c.crochets.affichage = [&](int16_t temps, int16_t, bool) { dernier = temps; };
        EXPECT_EQ(c.lancer(), 32000);
        EXPECT_EQ(dernier, 31999);
        EXPECT_EQ(O_ESTVIDE(c.entree), 0);
        EXPECT_TRUE(c.partagees.empty());
    }
    {
        programme c;
        O_AJOUTER(c.entree, 0, adresse{300, 4}); // off the disk
        EXPECT_EQ(c.lancer(), 32000);
        EXPECT_EQ(O_ESTVIDE(c.d1->ordre), 1);
    }
}

TEST(simulation, q_or_q_stops_after_completing_the_pass) {
    for (const char* t : {"q", "Q", "xQ"}) {
        programme c;
        c.defauts();
        c.touches(t);
        int affichages = 0;
        c.crochets.affichage = [&](int16_t, int16_t, bool) { ++affichages; };
        const auto attendu = static_cast<int16_t>(std::string(t).size());
        EXPECT_EQ(c.lancer(), attendu) << t;
        EXPECT_EQ(affichages, attendu) << t;
        EXPECT_EQ(c.partagees.size(), 9u) << t; // the arrivals of that pass were made
    }
}

TEST(simulation, an_extended_key_is_two_keys_and_page_down_stops_the_run) {
    programme c;
    c.defauts();
    c.touches(std::string("\0Q", 2)); // Page Down: 0, then scan code 81
    EXPECT_EQ(c.lancer(), 2);
}

TEST(simulation, keys_8_2_and_space_cycle_the_detail_with_wrap) {
    struct cas {
        const char* touches;
        std::vector<int> details;
    };
    const cas table[] = {
        {"8888", {1, 2, 3, 0}},
        {"2222", {3, 2, 1, 0}},
        {"88 x2", {1, 2, 0, 0, 3}},
        {"2 ", {3, 0}},
    };
    for (const auto& t : table) {
        programme c;
        O_AJOUTER(c.entree, 200, adresse{125, 4}); // keeps the run going
        c.touches(t.touches);
        std::vector<int> vus;
        c.crochets.affichage = [&](int16_t temps, int16_t detail, bool) {
            if (temps < static_cast<int16_t>(t.details.size())) vus.push_back(detail);
        };
        c.lancer();
        EXPECT_EQ(vus, t.details) << t.touches;
    }
}

TEST(simulation, the_whole_screen_is_redrawn_every_tenth_tick) {
    programme c;
    c.defauts();
    std::vector<int> complets;
    c.crochets.affichage = [&](int16_t temps, int16_t, bool complet) {
        if (complet) complets.push_back(temps);
    };
    c.touches(std::string(25, 'x') + "q");
    c.lancer();
    EXPECT_EQ(complets, (std::vector<int>{0, 10, 20}));
}

// Where the three heads stood when pass `temps` was drawn: what the live screen shows.
using vue = std::array<std::pair<int, int>, 3>;
vue regarder(const programme& p) {
    vue v;
    for (size_t i = 0; i < 3; ++i)
        v[i] = {p.c.disques[i].d->positiontete.piste, p.c.disques[i].d->positiontete.secteur};
    return v;
}

// Everything a finished run leaves for the results: logs, totals, paths and move counts.
struct bilan {
    int16_t passes;
    std::vector<std::vector<entree_log>> logs;
    std::vector<int> totaux;
    std::vector<size_t> chemins;
    std::vector<int64_t> mouvements;
    size_t partagees;
    bool operator==(const bilan&) const = default;
};
bilan dresser(programme& p, int16_t passes) {
    bilan b{passes, {}, {}, {}, {}, p.c.partagees.size()};
    for (auto& e : p.c.disques) {
        b.logs.push_back(lire_log(e.d->ordre));
        b.totaux.push_back(e.d->tempsdernier);
        b.chemins.push_back(CH_DEPLIER(&e.chemin).size());
        b.mouvements.push_back(e.pistes_au_dernier);
        b.mouvements.push_back(e.mouvements_secteur);
    }
    return b;
}

// A run that can be paused: `pendant` are the keys read during the run, one a pass,
// `en_pause` those waited for while paused; once they are used up the run resumes.
void pausable(programme& p, std::string pendant, std::string en_pause) {
    p.touches(std::move(pendant));
    p.crochets.attendre = [s = std::move(en_pause), i = size_t{0}]() mutable {
        return i < s.size() ? static_cast<unsigned char>(s[i++]) : 'p';
    };
}

// The run to its end with these keys, every picture checked against the uninterrupted
// run's at the same pass; returns what it leaves and the passes drawn, with their flags.
struct seance {
    bilan fin;
    std::vector<std::pair<int, bool>> dessins;
};
seance jouer(const std::string& pendant, const std::string& en_pause,
             const std::map<int, vue>& vues) {
    programme p;
    p.defauts();
    p.c.chemins = true;
    pausable(p, pendant, en_pause);
    seance s;
    p.crochets.affichage = [&](int16_t temps, int16_t, bool complet) {
        EXPECT_EQ(regarder(p), vues.at(temps)) << en_pause << ", pass " << temps;
        s.dessins.emplace_back(temps, complet);
    };
    s.fin = dresser(p, p.lancer());
    return s;
}

TEST(simulation, b_and_left_go_back_a_pass_drawn_whole_and_the_run_ends_as_if_never_paused) {
    programme r;
    r.defauts();
    r.c.chemins = true;
    std::map<int, vue> vues;
    r.crochets.affichage = [&](int16_t temps, int16_t, bool) { vues[temps] = regarder(r); };
    const bilan attendu = dresser(r, r.lancer());

    const std::string gauche("\0\x4B", 2);
    const std::string avant_400 = std::string(400, 'x') + "p";
    struct cas {
        const char* nom;
        std::string pendant, en_pause;
        size_t debut;                              // the first drawing looked at
        std::vector<std::pair<int, bool>> dessins; // from there: pass, drawn whole
    };
    const cas cases[] = {
        // p read before pass 400 redraws 399; 400 is made; b, b, n, Left, then resumed.
        {"b b n Left at pass 400",
         avant_400,
         "bbn" + gauche,
         400,
         {{399, true},
          {400, true},
          {399, true},
          {398, true},
          {399, false},
          {398, true},
          {399, false},
          {400, true}}},
        // Paused before the first pass: pass 0 is made; b there does nothing.
        {"b at pass 0, then n and B",
         "p",
         "bnB",
         0,
         {{0, true}, {1, false}, {0, true}, {1, false}, {2, false}}},
        // Far back across services, then s and n forward again.
        {"80 back, s, n", avant_400, std::string(80, 'b') + "sn", 400, {{399, true}, {400, true}}},
    };
    for (const cas& k : cases) {
        const seance s = jouer(k.pendant, k.en_pause, vues);
        EXPECT_EQ(s.fin, attendu) << k.nom;
        ASSERT_GE(s.dessins.size(), k.debut + k.dessins.size()) << k.nom;
        const std::vector<std::pair<int, bool>> vus(
            s.dessins.begin() + static_cast<std::ptrdiff_t>(k.debut),
            s.dessins.begin() + static_cast<std::ptrdiff_t>(k.debut + k.dessins.size()));
        EXPECT_EQ(vus, k.dessins) << k.nom;
    }
}

TEST(simulation, s_makes_the_passes_to_the_next_service_unseen_and_draws_that_pass_whole) {
    // p read before pass 400 redraws 399 and pass 400 is made; paused there (40,0 ms), the
    // next service is PCTR's at 102,8 ms. s makes the passes up to it without drawing them
    // (a drawing waits on the retrace, and no key is read on the way), draws pass 1028
    // whole, and the run resumes from there as it would have gone on.
    programme r;
    r.defauts();
    r.c.chemins = true;
    std::map<int, vue> vues;
    r.crochets.affichage = [&](int16_t temps, int16_t, bool) { vues[temps] = regarder(r); };
    const bilan attendu = dresser(r, r.lancer());

    const seance s = jouer(std::string(400, 'x') + "p", "s", vues);
    EXPECT_EQ(s.fin, attendu);
    ASSERT_GE(s.dessins.size(), 405U);
    const std::vector<std::pair<int, bool>> vus(s.dessins.begin() + 400, s.dessins.begin() + 405);
    EXPECT_EQ(vus, (std::vector<std::pair<int, bool>>{
                       {399, true}, {400, true}, {1028, true}, {1029, false}, {1030, true}}));
}

TEST(simulation, upper_case_p_n_s_and_b_act_as_their_lower_case_keys) {
    programme r;
    r.defauts();
    r.c.chemins = true;
    std::map<int, vue> vues;
    r.crochets.affichage = [&](int16_t temps, int16_t, bool) { vues[temps] = regarder(r); };
    r.lancer();
    const seance bas = jouer(std::string(400, 'x') + "p", "nsbn", vues);
    const seance haut = jouer(std::string(400, 'x') + "P", "NSBN", vues);
    EXPECT_EQ(haut.fin, bas.fin);
    EXPECT_EQ(haut.dessins, bas.dessins);
}

TEST(simulation, plus_and_minus_keep_the_speed_within_a_quarter_and_sixteen_times) {
    // The speed line is drawn only once the speed has changed; + past 16x and - past 1/4x
    // change nothing.
    struct cas {
        const char* touches;
        std::vector<int> crans; // each speed the line showed, in turn
    };
    const cas table[] = {
        {"xxxx", {}},
        {"++++++", {1, 2, 3, 4}},
        {"-----+", {-1, -2, -1}},
        {"+-", {1, 0}},
    };
    for (const cas& t : table) {
        programme c;
        O_AJOUTER(c.entree, 200, adresse{125, 4}); // keeps the run going
        // At 16x one pass in 16 is drawn: each key is followed by 16 passes without one.
        std::string touches;
        for (const char* k = t.touches; *k; ++k)
            touches += *k + std::string(16, 'x');
        c.touches(touches);
        c.crochets.affichage = [](int16_t, int16_t, bool) {};
        std::vector<int> vus;
        c.crochets.vitesse = [&](int16_t cran, bool pause) {
            EXPECT_FALSE(pause);
            if (vus.empty() || vus.back() != cran) vus.push_back(cran);
        };
        c.lancer();
        EXPECT_EQ(vus, t.crans) << t.touches;
    }
}

TEST(simulation, q_after_going_back_stops_the_run_where_it_was_taken_back_to) {
    // Paused after pass 400, two passes back, then q: the pass after the one shown is
    // made and the run ends, as q read before pass 399 ends an uninterrupted run.
    programme r;
    r.defauts();
    r.c.chemins = true;
    r.touches(std::string(399, 'x') + "q");
    const bilan attendu = dresser(r, r.lancer());
    EXPECT_EQ(attendu.passes, 400);

    programme p;
    p.defauts();
    p.c.chemins = true;
    pausable(p, std::string(400, 'x') + "p", "bbq");
    p.crochets.affichage = [](int16_t, int16_t, bool) {};
    EXPECT_EQ(dresser(p, p.lancer()), attendu);
}

} // namespace
