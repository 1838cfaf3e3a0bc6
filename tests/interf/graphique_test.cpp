// The chart screen and the results menu's G key.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "engine/politiques.h"
#include "interf/interf.h"
#include "interf/textes.h"
#include "tests/interf/banc.h"

namespace {

// A palette where only the strategies' colours and a lighter shade of each are set, at
// fin.pcx's entries, and white; every other entry is black.
void palette_de_test() {
    for (int16_t i = 0; i < 256; ++i) {
        RGB_color noir{0, 0, 0};
        GFX_ECRIRECOULEUR_REG(i, &noir);
    }
    struct entree {
        int16_t index;
        RGB_color c;
    };
    const entree entrees[] = {{194, {63, 30, 12}}, {195, {63, 47, 38}}, {199, {24, 58, 26}},
                              {200, {44, 61, 45}}, {204, {36, 42, 63}}, {205, {50, 53, 63}},
                              {15, {63, 63, 63}},  {202, {14, 17, 25}}};
    for (entree e : entrees)
        GFX_ECRIRECOULEUR_REG(e.index, &e.c);
}

// FIFO sweeps from track 1 at tick 0 to track 200 at tick 1000, a track every 5 ticks,
// serving at tracks 100 and 200; PCTR never moves from track 100; SCAN goes from 200 to 1 at once,
// serves there at tick 10 and goes back to 200 by tick 20.
// Their colours are the policy table's.
struct graphique : ::testing::Test {
    trajet_ecran trajets[3] = {
        {"FIFO", D_POLITIQUE("fifo")->couleur, 199, {}, {{495, 100}, {1000, 200}}},
        {"PCTR", D_POLITIQUE("pctr")->couleur, 0, {{0, 100}}, {}},
        {"SCAN", D_POLITIQUE("scan")->couleur, 250, {{0, 200}, {10, 1}, {20, 200}}, {{10, 1}}},
    };
    banc::disque_test d1, d2, d3;
    void SetUp() override {
        for (int32_t p = 1; p <= 200; ++p)
            trajets[0].points.push_back({5 * (p - 1) + (p == 200 ? 5 : 0), p});
        d1.d->tempsdernier = 495;
    }
};

TEST_F(graphique, writes_each_name_and_head_movement_and_the_time_span) {
    banc::demarrer("");
    GFX_MODE(19);
    palette_de_test();
    banc::jusqu_a_l_attente([&] { GFX_GRAPHIQUE(trajets, 3, 200); });
    banc::verifier_textes({
        {4, 2, 80, "Trajet de la tete, 0 a 100,0 ms"},
        {8, 14, 195, "FIFO"},
        {8, 24, 209, "199 pistes"},
        {112, 14, 200, "PCTR"},
        {112, 24, 209, "0 piste"},
        {216, 14, 205, "SCAN"},
        {216, 24, 209, "250 pistes"},
        {4, 191, 2, "Appuyez sur une touche pour revenir."},
    });
}

TEST_F(graphique, in_english_sstf_counts_its_tracks_and_the_time_has_a_point) {
    // English has the singular for 1 only: "0 tracks", "1 track".
    struct cas {
        int64_t pctr_pistes;
        const char* pctr;
    };
    for (const cas& c : {cas{0, "0 tracks"}, cas{1, "1 track"}}) {
        trajets[1].mouvement_pistes = c.pctr_pistes;
        banc::demarrer("");
        GFX_MODE(19);
        palette_de_test();
        TXT_LANGUE("en");
        banc::jusqu_a_l_attente([&] { GFX_GRAPHIQUE(trajets, 3, 200); });
        TXT_LANGUE("fr");
        for (const char* texte : {"Head paths, 0 to 100.0 ms", "199 tracks", "SSTF", c.pctr,
                                  "250 tracks", "Press a key to go back."})
            EXPECT_TRUE(banc::chercher(texte)) << texte;
        EXPECT_FALSE(banc::chercher("PCTR"));
    }
}

TEST_F(graphique, draws_the_paths_on_the_same_axes) {
    banc::demarrer("");
    GFX_MODE(19);
    palette_de_test();
    banc::jusqu_a_l_attente([&] { GFX_GRAPHIQUE(trajets, 3, 200); });
    struct cas {
        int x, y, couleur;
        const char* pourquoi;
    };
    // Panels inside x 8-103, 112-207, 216-311 and y 36-178; time 0 to tick 1000.
    const cas cases[] = {
        {8, 36, 194, "FIFO's start, track 1 at tick 0: the top left corner"},
        {98, 170, 194, "FIFO near its end, track 190 at tick 945"},
        {103, 178, 15, "FIFO's last service, track 200 at tick 1000: the bottom right corner"},
        {31, 70, 194, "FIFO on its way, track 50 at tick 245"},
        {55, 106, 15, "FIFO's service at track 100, tick 495: a white dot"},
        {159, 36, 199, "PCTR standing on track 100 at tick 0"},
        {159, 38, 1, "and nothing below it: PCTR never moves"},
        {311, 36, 204, "SCAN's start on track 200"},
        {290, 36, 204, "SCAN on its way to track 1 by tick 10: a shallow line"},
        {216, 37, 15, "SCAN's service at track 1, tick 10"},
        {290, 38, 202, "SCAN on its way back to track 200, after its last service: dark"},
        {7, 35, 214, "the frame round the first panel"},
        {208, 179, 214, "the frame round the second panel"},
        {60, 60, 1, "the panel's dark ground"},
        {108, 100, 0, "black between the panels"},
    };
    for (const cas& c : cases)
        EXPECT_EQ(banc::pixel(c.x, c.y), c.couleur) << c.pourquoi;
}

TEST_F(graphique, left_and_right_step_a_cursor_through_every_service_in_time_order) {
    // The services in time order: SCAN's at tick 10, FIFO's at 495 and 1000. At each, the
    // three heads' tracks stand by their marks (FIFO moves a track every 5 ticks).
    struct cas {
        const char* touches;
        const char* ligne; // the bottom line
        const char* pistes[3];
    };
    const cas cases[] = {
        {"<right>", "Service 1/3 (SCAN) a 1,0 ms", {"3", "100", "1"}},
        {"<right> <right>", "Service 2/3 (FIFO) a 49,5 ms", {"100", "100", "200"}},
        {"<right> <right> <right> <right>", "Service 3/3 (FIFO) a 100,0 ms", {"200", "100", "200"}},
        {"<left>", "Service 3/3 (FIFO) a 100,0 ms", {"200", "100", "200"}},
        {"<left> <left> <left> <left> <right>",
         "Service 2/3 (FIFO) a 49,5 ms",
         {"100", "100", "200"}},
    };
    for (const cas& c : cases) {
        banc::demarrer(c.touches);
        GFX_MODE(19);
        palette_de_test();
        banc::jusqu_a_l_attente([&] { GFX_GRAPHIQUE(trajets, 3, 200); });
        const auto ligne = banc::chercher(c.ligne);
        ASSERT_TRUE(ligne) << c.touches;
        EXPECT_EQ(ligne->y, 191);
        EXPECT_FALSE(banc::chercher("Appuyez sur une touche pour revenir.")) << c.touches;
        // Each track drawn inside its own panel, in the panel's light colour.
        const int couleurs[3] = {195, 200, 205};
        int vus = 0;
        for (const banc::texte& t : banc::textes()) {
            for (int i = 0; i < 3; ++i) {
                const int x0 = 8 + 104 * i;
                if (t.y < 36 || t.y > 178 || t.x < x0 || t.x > x0 + 95) continue;
                EXPECT_EQ(t.contenu, c.pistes[i]) << c.touches << ", panel " << i;
                EXPECT_EQ(t.couleur, couleurs[i]) << c.touches << ", panel " << i;
                ++vus;
            }
        }
        EXPECT_EQ(vus, 3) << c.touches;
    }

    // At SCAN's service (tick 10, y 37): the dotted rule across every panel, the white box
    // round SCAN's head on track 1 and round PCTR's on track 100.
    banc::demarrer("<right>");
    GFX_MODE(19);
    palette_de_test();
    banc::jusqu_a_l_attente([&] { GFX_GRAPHIQUE(trajets, 3, 200); });
    EXPECT_EQ(banc::pixel(112, 37), 2) << "the rule";
    EXPECT_EQ(banc::pixel(113, 37), 1) << "dotted";
    EXPECT_EQ(banc::pixel(218, 37), 15) << "the box's right side round SCAN's head";
    EXPECT_EQ(banc::pixel(161, 39), 15) << "the box's corner round PCTR's head";
}

TEST_F(graphique, the_cursor_in_english_and_any_other_key_leaving_it) {
    banc::demarrer("<right>");
    GFX_MODE(19);
    palette_de_test();
    TXT_LANGUE("en");
    banc::jusqu_a_l_attente([&] { GFX_GRAPHIQUE(trajets, 3, 200); });
    TXT_LANGUE("fr");
    EXPECT_TRUE(banc::chercher("Service 1/3 (SCAN) at 1.0 ms"));

    // Each of these returns from the chart: the script holds no key after them, so a
    // wait for one more would end the test.
    for (const char* touches : {"<right> x", "<left> <up>", "<right> <pgdn>", "<space>"}) {
        banc::demarrer(touches);
        GFX_MODE(19);
        EXPECT_NO_THROW(GFX_GRAPHIQUE(trajets, 3, 200)) << touches;
    }
    // Without services the arrows do nothing and the prompt stays.
    trajet_ecran sans[3] = {trajets[1], trajets[1], trajets[1]};
    banc::demarrer("<right> <left>");
    GFX_MODE(19);
    banc::jusqu_a_l_attente([&] { GFX_GRAPHIQUE(sans, 3, 200); });
    EXPECT_TRUE(banc::chercher("Appuyez sur une touche pour revenir."));
}

TEST_F(graphique, g_in_either_case_opens_it_and_any_key_keeps_the_choice) {
    banc::dossier_temporaire dossier;
    struct cas {
        const char* touches;
        int16_t choix;
        const char* pourquoi;
    };
    const cas cases[] = {
        {"2 g x <space>", 1, "g, then any key: PCTR still highlighted"},
        {"2 2 G <space> <space>", 2, "G, then space only leaves the chart"},
        {"8 g <pgdn> <space>", 3, "an extended key leaves it whole"},
        {"g 2 <space>", 0, "the key that leaves the chart does not move the choice"},
    };
    for (const cas& c : cases) {
        banc::demarrer(c.touches);
        GFX_MODE(19);
        EXPECT_EQ(GFX_MENUFIN(d1.d, d2.d, d3.d, nullptr, trajets), c.choix) << c.pourquoi;
    }

    for (const char* touches : {"g", "G", "2 g x"}) {
        banc::demarrer(touches);
        GFX_MODE(19);
        banc::jusqu_a_l_attente([&] { GFX_MENUFIN(d1.d, d2.d, d3.d, nullptr, trajets); });
        const bool graphique_visible =
            banc::chercher("Trajet de la tete, 0 a 100,0 ms").has_value();
        EXPECT_EQ(graphique_visible, std::string(touches) != "2 g x") << touches;
        EXPECT_EQ(banc::chercher("Temps de traitement des requetes:").has_value(),
                  !graphique_visible)
            << touches;
    }
    banc::demarrer("2 g x");
    GFX_MODE(19);
    banc::jusqu_a_l_attente([&] { GFX_MENUFIN(d1.d, d2.d, d3.d, nullptr, trajets); });
    EXPECT_EQ(banc::chercher("PCTR")->couleur, 90) << "back on the menu, PCTR highlighted";
    EXPECT_EQ(banc::chercher("FIFO = 49,5 millisecondes.")->couleur, 209);
}

TEST_F(graphique, without_paths_or_after_an_extended_key_g_does_nothing) {
    banc::demarrer("g <space>");
    GFX_MODE(19);
    EXPECT_EQ(GFX_MENUFIN(d1.d, d2.d, d3.d), 0);

    // Home reaches the menu as 0 then its scan code 71, the code of 'G'.
    banc::demarrer("<home> <space>");
    GFX_MODE(19);
    EXPECT_EQ(GFX_MENUFIN(d1.d, d2.d, d3.d, nullptr, trajets), 0);
    banc::demarrer("<home>");
    GFX_MODE(19);
    banc::jusqu_a_l_attente([&] { GFX_MENUFIN(d1.d, d2.d, d3.d, nullptr, trajets); });
    EXPECT_TRUE(banc::chercher("Temps de traitement des requetes:").has_value());
}

} // namespace
