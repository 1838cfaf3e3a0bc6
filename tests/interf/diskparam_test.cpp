// The disk parameter form: what it shows, what it reads and how it fills the three disks.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "interf/interf.h"
#include "tests/interf/banc.h"

namespace {

struct formulaire : ::testing::Test {
    banc::disque_test d1, d2, d3;
    void ouvrir(const std::string& touches) {
        banc::demarrer(touches);
        GFX_MODE(3);
        TEXT_DISKPARAM(d1.d, d2.d, d3.d);
    }
};

TEST_F(formulaire, shows_the_defaults_of_a_new_disk) {
    banc::demarrer("");
    GFX_MODE(3);
    banc::jusqu_a_l_attente([&] { TEXT_DISKPARAM(d1.d, d2.d, d3.d); });
    const std::vector<std::string> attendu = {
        " Simulateur de stratégies de gestion de disque - Quercelune",
        "",
        "        Modification des paramètres du disque",
        "",
        "Paramètres actuels",
        "",
        "Nombre de pistes: 200  Nombre de secteurs: 16",
        "Position de départ de la tête de lecture: (125,4)",
        "Oritentation des secteurs dans chaque piste: de 1 à N.",
        "Direction de départ pour la stratégie SCAN: vers la dernière piste.",
        "Temps pour passer d'une piste à l'autre: 4,0 millisecondes.",
        "Temps pour passer d'un secteur à un autre: 1,0 millisecondes.",
        "",
        "Souhaitez-vous modifier ces paramètres (o/n) ?",
    };
    const std::vector<std::string> ecran = banc::lignes();
    ASSERT_GE(ecran.size(), attendu.size());
    for (std::size_t i = 0; i < attendu.size(); i++)
        EXPECT_EQ(ecran[i], attendu[i]) << "row " << i + 1;
}

TEST_F(formulaire, any_answer_but_o_leaves_everything_unchanged_and_returns_at_once) {
    for (const char* touche : {"n", "<enter>", "x", "N"}) {
        ouvrir(touche);
        EXPECT_EQ(d1.d->maxpiste, 200) << touche;
        EXPECT_EQ(d1.d->maxsecteur, 16) << touche;
        EXPECT_EQ(d1.d->tempspiste, 40) << touche;
    }
}

TEST_F(formulaire, refuses_zeros_maps_the_codes_and_writes_all_three_disks) {
    // Tracks 0 then 150, sectors 0 then 8, start track 0 then 20, start sector 0,
    // orientation -5, direction 0, 4 ms a track, 0 ms a sector, then the final key.
    ouvrir("O 0<enter> 150<enter> 0<enter> 8<enter> 0<enter> 20<enter> 0<enter> -5<enter> "
           "0<enter> 4<enter> 0<enter> x");
    for (const disque* d : {d1.d, d2.d, d3.d}) {
        EXPECT_EQ(d->maxpiste, 150);
        EXPECT_EQ(d->maxsecteur, 8);
        EXPECT_EQ(d->positiontete.piste, 20);
        EXPECT_EQ(d->positiontete.secteur, 0);
        EXPECT_EQ(d->oov.piste, 20);
        EXPECT_EQ(d->oov.secteur, 0);
        EXPECT_EQ(d->dir_sect, -1);
        EXPECT_EQ(d->direction, 1);
        EXPECT_EQ(d->tempspiste, 40);
        EXPECT_EQ(d->tempssect, 0);
    }
}

TEST_F(formulaire, codes_are_minus_one_for_a_negative_answer_and_one_otherwise) {
    struct cas {
        const char* code;
        int16_t valeur;
    };
    const cas cases[] = {{"-5", -1}, {"-1", -1}, {"0", 1}, {"1", 1}, {"7", 1}};
    for (const cas& c : cases) {
        const std::string code = std::string(c.code) + "<enter> ";
        ouvrir("o 10<enter> 4<enter> 2<enter> 1<enter> " + code + code + "1<enter> 1<enter> x");
        EXPECT_EQ(d1.d->dir_sect, c.valeur) << c.code;
        EXPECT_EQ(d3.d->direction, c.valeur) << c.code;
    }
}

TEST_F(formulaire, prints_the_questions_and_the_closing_line) {
    banc::demarrer("o 150<enter> 8<enter> 20<enter> 3<enter> 1<enter> -1<enter> 4<enter> "
                   "1<enter>");
    GFX_MODE(3);
    banc::jusqu_a_l_attente([&] { TEXT_DISKPARAM(d1.d, d2.d, d3.d); });
    const std::vector<std::string> ecran = banc::lignes();
    const std::vector<std::string> attendu = {
        "Attention à ne pas rentrer de valeurs nulles.",
        "Entrez le nombre total de pistes dans le disque: 150",
        "          nombre de secteurs par piste: 8",
        "Quel est la piste de départ de la tête de lecture ? 20",
        "         le secteur de départ de la tête de lecture ? 3",
        "Entrez le code d'orientation des secteurs:",
        " ( \"1\" = de 1 à N et \"-1\" = de N à 1 ) 1",
        "Entrez le code de direction de départ pour SCAN:",
        " ( \"1\" = vers la dernière piste et \"-1\" = vers la première piste -1",
        "En millisecondes, quel est le temps de passage",
        "d'une piste à une autre ? 4",
        "Toujours en millisecondes, quel est le temps de passage",
        "d'un secteur à un autre ? 1",
        "",
        "",
        " Les paramètres du disque ont été modifiés.",
    };
    ASSERT_GE(ecran.size(), attendu.size());
    for (std::size_t i = 0; i < attendu.size(); i++)
        EXPECT_EQ(ecran[i], attendu[i]) << "row " << i + 1;
}

TEST_F(formulaire, the_next_opening_shows_the_new_values) {
    ouvrir("o 150<enter> 8<enter> 20<enter> 3<enter> -1<enter> -1<enter> 4<enter> 0<enter> x");
    banc::demarrer("");
    GFX_MODE(3);
    banc::jusqu_a_l_attente([&] { TEXT_DISKPARAM(d1.d, d2.d, d3.d); });
    const std::vector<std::string> ecran = banc::lignes();
    ASSERT_GE(ecran.size(), 12u);
    EXPECT_EQ(ecran[6], "Nombre de pistes: 150  Nombre de secteurs: 8");
    EXPECT_EQ(ecran[7], "Position de départ de la tête de lecture: (20,3)");
    EXPECT_EQ(ecran[8], "Oritentation des secteurs dans chaque piste: de N à 1.");
    EXPECT_EQ(ecran[9], "Direction de départ pour la stratégie SCAN: vers la première piste.");
    EXPECT_EQ(ecran[10], "Temps pour passer d'une piste à l'autre: 4,0 millisecondes.");
    EXPECT_EQ(ecran[11], "Temps pour passer d'un secteur à un autre: 0,0 millisecondes.");
}

TEST_F(formulaire, a_time_whose_ticks_leave_16_bits_is_asked_again) {
    ouvrir("o 10<enter> 4<enter> 2<enter> 1<enter> 1<enter> 1<enter> 3277<enter> 3276<enter> "
           "-3277<enter> -3276<enter> x");
    EXPECT_EQ(d1.d->tempspiste, 32760);
    EXPECT_EQ(d1.d->tempssect, -32760);
}

} // namespace
