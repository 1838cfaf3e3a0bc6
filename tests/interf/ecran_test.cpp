// The live screen: its four layouts, the time line, the panels and their lists.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "interf/interf.h"
#include "interf/textes.h"
#include "platform/vga.h"
#include "tests/interf/banc.h"

namespace {

struct ecran : ::testing::Test {
    banc::disque_test d1, d2, d3;
    void SetUp() override {
        banc::demarrer("");
        GFX_MODE(19);
    }
    void complet(int16_t temps, int16_t detail) { GFX_MAKESCREEN(d1.d, d2.d, d3.d, temps, detail); }
    // The rows of the texts with this content, top to bottom.
    static std::vector<int> rangees(const std::string& contenu) {
        std::vector<int> r;
        for (const banc::texte& t : banc::textes()) {
            if (t.contenu == contenu) r.push_back(t.y);
        }
        return r;
    }
};

TEST_F(ecran, places_the_panels_by_the_disk_shown_in_detail) {
    struct cas {
        int16_t detail;
        int haut1, haut2, haut3;
        bool aide;
        const char* detaille; // the title of the detailed panel, if any
    };
    const cas cases[] = {
        {0, 10, 60, 110, true, nullptr},
        {4, 10, 60, 110, true, nullptr},
        {-1, 10, 60, 110, true, nullptr},
        {1, 10, 105, 150, false, "Nom:First In First Out (FIFO)."},
        {2, 10, 55, 150, false, "Nom:Plus Court Temps Recherche (PCTR)."},
        {3, 10, 55, 100, false, "Nom:Algorithme de balayage (SCAN)."},
    };
    for (const cas& c : cases) {
        complet(0, c.detail);
        EXPECT_EQ(banc::chercher("Disque 1")->y, c.haut1) << c.detail;
        EXPECT_EQ(banc::chercher("Disque 2")->y, c.haut2) << c.detail;
        EXPECT_EQ(banc::chercher("Disque 3")->y, c.haut3) << c.detail;
        EXPECT_EQ(banc::chercher("Nom:First In First Out (FIFO).")->y, c.haut1 + 15);
        EXPECT_EQ(banc::chercher("Nom:Plus Court Temps Recherche (PCTR).")->y, c.haut2 + 15);
        EXPECT_EQ(banc::chercher("Nom:Algorithme de balayage (SCAN).")->y, c.haut3 + 15);
        const auto aide1 = banc::chercher("Q = Quitter  Espace = masquer details");
        const auto aide2 = banc::chercher(" 8 et 2 = choisir disque a detailler");
        EXPECT_EQ(aide1.has_value(), c.aide) << c.detail;
        EXPECT_EQ(aide2.has_value(), c.aide) << c.detail;
        if (c.aide) {
            EXPECT_EQ(aide1->x, 1);
            EXPECT_EQ(aide1->y, 180);
            EXPECT_EQ(aide1->couleur, 41);
            EXPECT_TRUE(aide1->transparent);
            EXPECT_EQ(aide2->y, 190);
            EXPECT_EQ(aide2->couleur, 42);
        }
        EXPECT_EQ(rangees("Requetes en attente:").size(), c.detaille ? 1u : 0u) << c.detail;
        if (c.detaille) {
            const int haut = banc::chercher(c.detaille)->y - 15;
            EXPECT_EQ(rangees("Requetes en attente:"), std::vector<int>{haut + 25});
            EXPECT_EQ(rangees("Requetes deja traitees:"), std::vector<int>{haut + 65});
        }
    }
}

TEST_F(ecran, the_time_line_and_the_panel_texts) {
    struct cas {
        int16_t temps;
        const char* ligne;
    };
    const cas cases[] = {
        {0, "Temps = 0,0 ms"}, {125, "Temps = 12,5 ms"}, {31999, "Temps = 3199,9 ms"}};
    for (const cas& c : cases) {
        complet(c.temps, 0);
        banc::verifier_textes({{180, 0, 3, c.ligne, false}});
    }
    // Every panel text is opaque in colour 2; the rules are colour 4 at mid-height.
    for (const banc::texte& t : banc::textes()) {
        if (t.y == 0 || t.y >= 180) continue;
        EXPECT_EQ(t.couleur, 2) << t.contenu;
        EXPECT_FALSE(t.transparent) << t.contenu;
        EXPECT_EQ(t.x, t.contenu.rfind("Disque", 0) == 0 ? 20 : 1) << t.contenu;
    }
    EXPECT_EQ(rangees("Position actuelle tete: (125,4)"), (std::vector<int>{45, 95, 145}));
    EXPECT_EQ(rangees("Requete selectionnee: Aucune."), (std::vector<int>{35, 85, 135}));
    for (int x : {2, 15, 85, 318})
        EXPECT_EQ(banc::pixel(x, 64), 4) << x;
    for (int x : {1, 16, 84, 319})
        EXPECT_NE(banc::pixel(x, 64), 4) << x;
}

TEST_F(ecran, the_selected_request_line) {
    struct cas {
        adresse tete, cible;
        const char* ligne;
    };
    const cas cases[] = {
        {{125, 9}, {130, 4}, "Requete selectionnee: (130,4)"},
        {{130, 9}, {130, 4}, "Requete selectionnee: Aucune."},
        {{127, 4}, {130, 4}, "Requete selectionnee: Aucune."},
        {{125, 4}, {125, 4}, "Requete selectionnee: Aucune."},
    };
    for (const cas& c : cases) {
        d2.d->positiontete = c.tete;
        d2.d->oov = c.cible;
        complet(0, 0);
        EXPECT_EQ(banc::textes()[0].contenu, "Temps = 0,0 ms");
        const auto t = banc::chercher(c.ligne);
        ASSERT_TRUE(t) << c.ligne;
        EXPECT_EQ(rangees(c.ligne).back(), c.ligne[22] == '(' ? 85 : 135) << c.ligne;
    }
}

TEST_F(ecran, a_detailed_panel_lists_five_items_a_row) {
    struct cas {
        int attente, servies;
        std::vector<int> rangees_attente; // rows of the pending items, five a row
        int selection, tete, traitees;
        std::vector<int> rangees_servies;
    };
    // Disk 1 in detail, top 10.
    const cas cases[] = {
        {0, 0, {}, 55, 65, 75, {}},
        {3, 2, {45, 45, 45}, 55, 65, 75, {85, 85}},
        {5, 0, {45, 45, 45, 45, 45}, 65, 75, 85, {}},
        {6,
         11,
         {45, 45, 45, 45, 45, 55},
         65,
         75,
         85,
         {95, 95, 95, 95, 95, 105, 105, 105, 105, 105, 115}},
    };
    for (const cas& c : cases) {
        banc::disque_test d;
        std::vector<adresse> attente;
        for (int k = 0; k < c.attente; k++)
            attente.push_back({static_cast<int16_t>(100 + k), 1});
        d.en_attente(attente);
        for (int k = 0; k < c.servies; k++)
            d.servie({static_cast<int16_t>(100 + k), 2}, static_cast<int16_t>(k));
        GFX_MAKESCREEN(d.d, d2.d, d3.d, 0, 1);

        std::vector<int> lus_attente, x_attente, lus_servies, x_servies;
        for (const banc::texte& t : banc::textes()) {
            if (t.contenu.size() == 7 && t.contenu.rfind("(1", 0) == 0 && t.contenu[4] == ',') {
                (t.contenu[5] == '1' ? lus_attente : lus_servies).push_back(t.y);
                (t.contenu[5] == '1' ? x_attente : x_servies).push_back(t.x);
            }
        }
        EXPECT_EQ(lus_attente, c.rangees_attente) << c.attente;
        EXPECT_EQ(lus_servies, c.rangees_servies) << c.servies;
        for (std::size_t k = 0; k < x_attente.size(); k++)
            EXPECT_EQ(x_attente[k], 64 * static_cast<int>(k % 5));
        for (std::size_t k = 0; k < x_servies.size(); k++)
            EXPECT_EQ(x_servies[k], 64 * static_cast<int>(k % 5));
        EXPECT_EQ(rangees("Requete selectionnee: Aucune.").front(), c.selection) << c.attente;
        EXPECT_EQ(rangees("Position actuelle tete: (125,4)").front(), c.tete) << c.attente;
        EXPECT_EQ(rangees("Requetes deja traitees:"), std::vector<int>{c.traitees}) << c.attente;
        // Drawing leaves both cursors past the end, so that arrivals still append.
        EXPECT_TRUE(L_FIN(d.d->requetes));
        EXPECT_TRUE(O_FIN(d.d->ordre));
    }
}

TEST_F(ecran, the_fifth_item_of_a_row_is_cut_at_the_right_edge) {
    // Eight characters each: the fifth item's blank end cell falls past x = 319. It must
    // not come back at the left edge one pixel row lower, over the row's first "(".
    d1.en_attente({{104, 14}, {104, 14}, {104, 14}, {104, 14}, {104, 14}});
    complet(0, 1);
    const uint8_t* paren = vga::rom_char_set() + '(' * 8;
    const uint8_t* fermante = vga::rom_char_set() + ')' * 8;
    for (int r = 0; r < 8; r++)
        for (int k = 0; k < 8; k++) {
            EXPECT_EQ(banc::pixel(k, 45 + r), (paren[r] & (0x80 >> k)) ? 2 : 0) << k << "," << r;
            EXPECT_EQ(banc::pixel(312 + k, 45 + r), (fermante[r] & (0x80 >> k)) ? 2 : 0);
        }
    // The dump still holds the five whole texts.
    EXPECT_EQ(rangees("(104,14)"), (std::vector<int>{45, 45, 45, 45, 45}));
}

TEST_F(ecran, long_lists_stop_at_the_screen_bottom) {
    std::vector<adresse> attente;
    for (int k = 0; k < 40; k++)
        attente.push_back({static_cast<int16_t>(k + 1), 3});
    d3.en_attente(attente);
    for (int k = 0; k < 40; k++)
        d3.servie({static_cast<int16_t>(k + 1), 4}, static_cast<int16_t>(k));
    GFX_MAKESCREEN(d1.d, d2.d, d3.d, 0, 3);
    int items = 0;
    for (const banc::texte& t : banc::textes()) {
        EXPECT_LE(t.y, 192) << t.contenu;
        if (t.contenu.back() == ')' && t.contenu[0] == '(') items++;
    }
    // Top 100: pending rows at 135, 145, ..., 185 (30 items), then nothing below 192.
    EXPECT_EQ(items, 30);
    EXPECT_TRUE(L_FIN(d3.d->requetes));
    EXPECT_TRUE(O_FIN(d3.d->ordre));
}

TEST_F(ecran, the_partial_redraw_leaves_what_is_no_longer_drawn) {
    d1.en_attente({{100, 1}, {101, 1}});
    complet(0, 1);
    EXPECT_TRUE(banc::chercher("(101,1)"));
    // The last pending request goes; the partial redraw paints over and leaves it.
    L_PREMIER(d1.d->requetes);
    L_DERNIER(d1.d->requetes);
    L_OTER(d1.d->requetes);
    GFX_UPDATESCREEN(d1.d, d2.d, d3.d, 1, 1);
    EXPECT_TRUE(banc::chercher("Temps = 0,1 ms"));
    EXPECT_TRUE(banc::chercher("(101,1)"));
    // The glyphs of "(101,1)" are still on screen.
    int allumes = 0;
    for (int y = 45; y < 53; y++) {
        for (int x = 64; x < 64 + 7 * 8; x++)
            allumes += banc::pixel(x, y) != 0;
    }
    EXPECT_GT(allumes, 20);
    GFX_MAKESCREEN(d1.d, d2.d, d3.d, 10, 1);
    EXPECT_FALSE(banc::chercher("(101,1)"));
    EXPECT_TRUE(banc::chercher("(100,1)"));
}

TEST_F(ecran, the_speed_line_leaves_the_time_line_whole) {
    // The longest speed lines in both languages, then a shorter one over them: the time
    // line's pixels are those of the screen without any, and the shorter line leaves
    // nothing of the longer.
    complet(1272, 0);
    std::vector<int> temps;
    for (int y = 0; y < 8; ++y)
        for (int x = 178; x < 320; ++x)
            temps.push_back(banc::pixel(x, y));
    for (const char* langue : {"fr", "en"}) {
        TXT_LANGUE(langue);
        GFX_VITESSE(-2, true);
        GFX_VITESSE(0, false);
        TXT_LANGUE("fr");
        std::vector<int> vus;
        for (int y = 0; y < 8; ++y)
            for (int x = 178; x < 320; ++x)
                vus.push_back(banc::pixel(x, y));
        EXPECT_EQ(vus, temps) << langue;
        for (int y = 0; y < 8; ++y)
            for (int x = 1 + 8 * 11; x < 178; ++x)
                EXPECT_EQ(banc::pixel(x, y), 0) << langue << " at " << x << "," << y;
    }
}

} // namespace
