// Whole sessions through the real program, headless, each driven by a key script under
// scripts/. The screens that matter are held against the text dumps under expected/,
// small enough to read; SIMDISQUE_E2E_REGENERER=1 writes them anew from a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "tests/e2e/programme.h"

namespace {

namespace fs = std::filesystem;

struct parcours {
    const char* nom;              // the key script is scripts/<nom>.keys, the dumps expected/<nom>/
    std::vector<int> dumps;       // the dumps held against expected/
    const char* langue = nullptr; // English: SIMDISQUE_LANG=en, the dumps under expected/en/
    const char* script = nullptr; // another key script than scripts/<nom>.keys
};

// How a session is named in a test's name and its failures.
void PrintTo(const parcours& p, std::ostream* os) {
    *os << p.nom;
}

std::string nom_dump(int numero) {
    char nom[16];
    std::snprintf(nom, sizeof nom, "%04d.txt", numero);
    return nom;
}

// Runs a session to its end and holds its chosen dumps against the expected ones.
e2e::execution verifier(const parcours& p, const e2e::dossier& ici) {
    std::map<std::string, std::string> environnement;
    if (p.langue) environnement["SIMDISQUE_LANG"] = p.langue;
    e2e::execution e =
        e2e::lancer(p.script ? p.script : std::string(p.nom) + ".keys", ici, environnement);
    EXPECT_EQ(e.statut, 0) << p.nom << ": " << e.erreurs;
    const std::filesystem::path attendus =
        p.langue ? e2e::attendus() / p.langue / p.nom : e2e::attendus() / p.nom;
    const bool regenerer = std::getenv("SIMDISQUE_E2E_REGENERER") != nullptr;
    if (regenerer) std::filesystem::create_directories(attendus);
    for (int numero : p.dumps) {
        const std::string vu = e.texte(numero);
        if (regenerer) std::ofstream(attendus / nom_dump(numero), std::ios::binary) << vu;
        EXPECT_EQ(vu, e2e::lire(attendus / nom_dump(numero)))
            << p.nom << ", dump " << numero << " (" << (e.dumps / nom_dump(numero)) << ")";
    }
    return e;
}

// The last dump, written when the program ends: the closing screen.
std::string ecran_final(const e2e::execution& e) {
    const auto textes = e.textes();
    return textes.empty() ? "" : e2e::lire(textes.back());
}

bool contient(const std::string& texte, const std::string& morceau) {
    return texte.find(morceau) != std::string::npos;
}

TEST(parcours, the_default_path_from_the_title_to_the_closing_screen) {
    // Dumps: 6 the defaults notice, 7 the live screen two seconds into the run, 8 the
    // results, 9 the FIFO completion log, 11 the results with "Quitter" highlighted,
    // 12 the closing screen.
    const e2e::dossier ici;
    const e2e::execution e = verifier({"defaut", {6, 7, 8, 9, 11, 12}}, ici);
    const std::string resultats = e.texte(8);
    EXPECT_TRUE(contient(resultats, "55 45 209 t FIFO = 2343,6 millisecondes."));
    EXPECT_TRUE(contient(resultats, "55 55 209 t PCTR = 700,7 millisecondes."));
    EXPECT_TRUE(contient(resultats, "55 65 209 t SCAN = 865,6 millisecondes."));
    EXPECT_FALSE(contient(resultats, "Non servies"));
    EXPECT_TRUE(contient(ecran_final(e), "un total de: 23437 calories !"));
    EXPECT_EQ(e.textes().size(), 12u);
}

TEST(parcours, requests_typed_on_the_entry_screen) {
    // Dumps: 3 the empty listing, 4 the first question, 9 the track question again after
    // a non-number, 16 the listing after three insertions, 23 the results.
    const e2e::dossier ici;
    const e2e::execution e = verifier({"requetes", {3, 4, 9, 16, 23}}, ici);
    const std::string liste = e.texte(16);
    const std::size_t a = liste.find("Au temps -5 ms arrivera (10,2).");
    const std::size_t b = liste.find("Au temps 12 ms arrivera (1,1).");
    const std::size_t c = liste.find("Au temps 12 ms arrivera (50,3).");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

TEST(parcours, the_disk_form_and_the_speed_choice_then_a_fast_run) {
    // Dumps: 4 the form with the defaults, 19 the questions answered (zeros refused),
    // 22 the form with the new values, 27 the speed choice on the normal line, 41 the
    // fast run's notice, 42 the results.
    const e2e::dossier ici;
    const e2e::execution e = verifier({"formulaire", {4, 19, 22, 27, 41, 42}}, ici);
    EXPECT_TRUE(contient(e.texte(41), "0 0 25 t Veuillez patienter... Calcul en cours..."));
}

TEST(parcours, q_stops_a_run_and_the_results_say_what_was_left) {
    // Dumps: 7 the live screen when q is read, 8 the results, 12 the closing screen.
    const e2e::dossier ici;
    const e2e::execution e = verifier({"arret", {7, 8, 12}}, ici);
    EXPECT_TRUE(contient(e.texte(8), "8 76 209 t Non servies: FIFO "));
}

TEST(parcours, the_four_layouts_of_the_live_screen) {
    // Dumps 7 to 12: detail 0, 1, 2, 3, 0 and 3 ('8' four times, then '2'), then 13 the
    // results of the whole run.
    const e2e::dossier ici;
    const e2e::execution e = verifier({"detail", {7, 8, 9, 10, 11, 12, 13}}, ici);
    EXPECT_TRUE(contient(e.texte(13), "FIFO = 2343,6 millisecondes."));
}

TEST(parcours, the_arrows_pick_the_detailed_disk_as_8_and_2_do) {
    // The live-screen session with Up for each 8 and Down for the 2 during the run: the
    // same screens at the same ticks. Page Down in place of q still stops the run.
    std::string fleches;
    std::istringstream lignes(e2e::lire(e2e::scripts() / "detail.keys"));
    for (std::string ligne; std::getline(lignes, ligne);) {
        if (ligne == "<wait:20000> 8") ligne = "<wait:20000> <up>";
        if (ligne == "<wait:20000> 2") ligne = "<wait:20000> <down>";
        fleches += ligne + "\n";
    }
    const e2e::dossier ici;
    const fs::path script = ici.chemin / "fleches.keys";
    std::ofstream(script) << fleches;
    const e2e::execution e = e2e::lancer(script.string(), ici);
    EXPECT_EQ(e.statut, 0) << e.erreurs;
    for (int numero : {7, 8, 9, 10, 11, 12, 13})
        EXPECT_EQ(e.texte(numero), e2e::lire(e2e::attendus() / "detail" / nom_dump(numero)))
            << "dump " << numero;

    const e2e::dossier ici_arret;
    const fs::path arret = ici_arret.chemin / "pgdn.keys";
    std::ofstream(arret) << "x 2 2 2 <space> x <wait:30000> <pgdn> <space> x 8 <space>";
    const e2e::execution f = e2e::lancer(arret.string(), ici_arret);
    EXPECT_EQ(f.statut, 0) << f.erreurs;
    EXPECT_TRUE(contient(f.texte(8), "8 76 209 t Non servies: FIFO ")) << f.texte(8);
}

TEST(parcours, p_pauses_the_run_and_n_right_and_s_step_it) {
    // Dumps: 7 the live screen when p is read; 8 to 11 paused, the pass after p's (a long
    // wait made nothing more), then one pass apart (n, n, Right); 12 at the next service
    // (s); 13 the detail changed while paused (8); 14 when q is read after resuming.
    const e2e::dossier ici;
    const e2e::execution e = verifier({"pause", {7, 8, 9, 10, 11, 12, 13, 14}}, ici);
    EXPECT_FALSE(contient(e.texte(7), "Pause")) << e.texte(7);
    EXPECT_TRUE(contient(e.texte(8), "Temps = 127,2 ms")) << e.texte(8);
    EXPECT_TRUE(contient(e.texte(11), "Temps = 127,5 ms")) << e.texte(11);
    EXPECT_TRUE(contient(e.texte(12), "Temps = 133,2 ms")) << e.texte(12);
}

// h (or ?) during a run names the playback keys in the screen's language until the next
// key, which then acts as usual: n after h makes its pass and takes the keys' line away.
TEST(parcours, h_names_the_playback_keys_until_the_next_key) {
    struct cas {
        const char* langue;
        const char* touche;
        const char* ligne1;
        const char* ligne2;
        const char* apres; // the time after the n that follows
    };
    const cas cases[] = {
        {"fr", "h", "1 180 3 o p pause  n pas  b recul", "1 190 3 o s service suivant  +/- vitesse",
         "Temps = 127,3 ms"},
        {"en", "?", "1 180 3 o p pause  n step  b back", "1 190 3 o s next service  +/- speed",
         "Time = 127.3 ms"},
    };
    for (const cas& c : cases) {
        const e2e::dossier ici;
        const fs::path script = ici.chemin / "touches.keys";
        std::ofstream(script) << "x 2 2 2 <space> x\n<wait:20000> p\n"
                              << c.touche << "\nn\nq\n<space>\nx\n8 <space>\n";
        const e2e::execution e = e2e::lancer(script.string(), ici, {{"SIMDISQUE_LANG", c.langue}});
        EXPECT_EQ(e.statut, 0) << e.erreurs;
        // 8: paused, when h is read; 9: the keys shown, when n is read; 10: after n's pass.
        EXPECT_FALSE(contient(e.texte(8), c.ligne1)) << e.texte(8);
        EXPECT_TRUE(contient(e.texte(9), c.ligne1)) << e.texte(9);
        EXPECT_TRUE(contient(e.texte(9), c.ligne2)) << e.texte(9);
        EXPECT_FALSE(contient(e.texte(10), c.ligne1)) << e.texte(10);
        EXPECT_TRUE(contient(e.texte(10), c.apres)) << e.texte(10);
    }
}

TEST(parcours, b_and_left_go_back_while_paused_and_the_run_ends_as_if_never_paused) {
    // Dumps: 7 the live screen when p is read, 8 paused a pass later (127,2 ms); then 9 b
    // and 10 b, a pass back each (127,1 and 127,0 ms), 11 n a pass on, 12 Left a pass
    // back, 13 s at the next service (133,2 ms), 14 b the pass before it.
    const e2e::dossier ici;
    const e2e::execution e = verifier({"recul", {7, 8, 9, 10, 11, 12, 13, 14}}, ici);
    for (const auto& [numero, temps] : {std::pair{8, "127,2"},
                                        {9, "127,1"},
                                        {10, "127,0"},
                                        {11, "127,1"},
                                        {12, "127,0"},
                                        {13, "133,2"},
                                        {14, "133,1"}})
        EXPECT_TRUE(contient(e.texte(numero), std::string("Temps = ") + temps + " ms"))
            << numero << ": " << e.texte(numero);

    // The same session without the pause's keys: the results, the three completion logs
    // and the closing screen, its last eight dumps, are the same.
    std::string sans_pause;
    std::istringstream lignes(e2e::lire(e2e::scripts() / "recul.keys"));
    int numero_ligne = 0;
    for (std::string ligne; std::getline(lignes, ligne);)
        if (++numero_ligne == 1 || numero_ligne >= 10) sans_pause += ligne + "\n";
    const e2e::dossier ici_sans;
    std::ofstream(ici_sans.chemin / "sans_pause.keys") << sans_pause;
    const e2e::execution f = e2e::lancer((ici_sans.chemin / "sans_pause.keys").string(), ici_sans);
    EXPECT_EQ(f.statut, 0) << f.erreurs;
    const auto vus = e.textes();
    const auto attendus = f.textes();
    ASSERT_GE(vus.size(), 8u);
    ASSERT_GE(attendus.size(), 8u);
    for (size_t i = 1; i <= 8; ++i)
        EXPECT_EQ(e2e::lire(vus[vus.size() - i]), e2e::lire(attendus[attendus.size() - i]))
            << vus[vus.size() - i];
    EXPECT_TRUE(contient(ecran_final(e), "un total de: 23437 calories !"));
    EXPECT_TRUE(contient(e2e::lire(vus[vus.size() - 4]), "traitee a 865,6 ms.")); // SCAN's log
}

TEST(parcours, plus_and_minus_double_and_halve_the_pace_shown_once_changed) {
    // Dumps 7 to 13: the live screen at each key, ten seconds apart (speed 1, 2, 4, 2, 1,
    // 1/2, 1/4 by then); 14 the results.
    const e2e::dossier ici;
    const e2e::execution e = verifier({"vitesse", {7, 8, 9, 10, 11, 12, 13, 14}}, ici);
    EXPECT_FALSE(contient(e.texte(7), "Vitesse")) << e.texte(7);
    EXPECT_TRUE(contient(e.texte(8), "Vitesse x2 ")) << e.texte(8);
    EXPECT_TRUE(contient(e.texte(13), "Vitesse x1/4 ")) << e.texte(13);
}

TEST(parcours, a_wait_for_any_key_takes_an_extended_key_whole) {
    // Page Down on the defaults notice starts the run; its scan code, 'Q', is not left to
    // stop it at once. Dumps: 7 the results of the whole run.
    const e2e::dossier ici;
    const fs::path script = ici.chemin / "notice.keys";
    std::ofstream(script) << "<down> 2 2 2 <space> <pgdn> <wait:600000> <space>";
    const e2e::execution e = e2e::lancer(script.string(), ici);
    EXPECT_EQ(e.statut, 3) << e.erreurs;
    EXPECT_TRUE(contient(e.texte(7), "55 45 209 t FIFO = 2343,6 millisecondes.")) << e.texte(7);
    EXPECT_FALSE(contient(e.texte(7), "Non servies")) << e.texte(7);
}

TEST(parcours, the_results_menu_wraps_and_the_log_has_pages_of_21_lines) {
    // 22 requests at time 0 and one at 3200 ms, which never arrives: the fast run ends at
    // the tick limit. Dumps: 95 the listing (stopped at the screen bottom), 105 the fast
    // notice, 106 the results, 107 "Quitter" highlighted by '8', 108 back on FIFO by '2',
    // 109 and 110 the two pages of the FIFO log, 114 "Quitter" reached by '2' three
    // times, 115 the closing screen.
    const e2e::dossier ici;
    const e2e::execution e =
        verifier({"journal", {95, 105, 106, 107, 108, 109, 110, 114, 115}}, ici);
    EXPECT_TRUE(contient(e.texte(106), "8 76 209 t Non servies: FIFO 1 PCTR 1 SCAN 1"));
    EXPECT_TRUE(contient(ecran_final(e), "un total de: 32000 calories !"));
}

TEST(parcours, g_on_the_results_shows_the_runs_three_paths_and_comes_back) {
    // The defaults at normal speed; on the results '2' then 'g'. Dumps: 9 the chart, with
    // the head movements of the run's real paths, 10 the results again with PCTR still
    // highlighted, 12 PCTR's completion log opened from there.
    const e2e::dossier ici;
    const e2e::execution e = verifier({"graphique", {9, 10, 12}}, ici);
    EXPECT_TRUE(contient(e.texte(9), "8 24 209 t 555 pistes"));
    EXPECT_TRUE(contient(e.texte(10), "145 120 90 t PCTR"));
}

TEST(parcours, left_and_right_on_the_chart_step_a_cursor_through_the_services) {
    // The defaults at normal speed, then g on the results. Dumps: 9 Right, the first
    // service (PCTR's); 11 the third after two more; 12 Left, back to the second; 15 Left
    // at the first stays there; 16 Up leaves the chart for the results; 18 g again, and
    // Left from no cursor goes to the last service (FIFO's).
    const e2e::dossier ici;
    const e2e::execution e = verifier({"curseur", {9, 11, 12, 15, 16, 18}}, ici);
    EXPECT_TRUE(contient(e.texte(9), "4 191 2 t Service 1/27 (PCTR) a 35,8 ms"));
    EXPECT_TRUE(contient(e.texte(16), "Quitter le programme"));
    EXPECT_TRUE(contient(e.texte(18), "4 191 2 t Service 27/27 (FIFO) a 2343,6 ms"));
}

TEST(parcours, with_every_screen_opened_there_is_no_defaults_notice) {
    // The request entry left with nothing, the form answered 'n', the fast speed: the
    // start goes straight to the fast notice, and the empty run makes one pass. Dumps:
    // 15 the fast notice, 16 the results, 18 the closing screen.
    const e2e::dossier ici;
    const e2e::execution e = verifier({"visites", {15, 16, 18}}, ici);
    for (const auto& dump : e.textes())
        EXPECT_FALSE(contient(e2e::lire(dump), "On utilisera des valeurs par defaut")) << dump;
    EXPECT_TRUE(contient(ecran_final(e), "un total de: 1 calories !"));
}

TEST(parcours, the_closing_fade_after_the_longest_waits_a_script_can_hold) {
    // The default path, with eight of the longest waits before "Quitter": the closing fade
    // counts BIOS ticks some 92 days into the virtual clock.
    const e2e::dossier ici;
    std::string attente;
    for (int i = 0; i < 8; ++i)
        attente += "<wait:999999999> ";
    std::ofstream(ici.chemin / "tard.keys")
        << "x 2 2 2 <space> x <wait:2000> z <wait:600000> <space> x 8 " << attente << "<space>\n";
    const e2e::execution e = e2e::lancer((ici.chemin / "tard.keys").string(), ici);
    EXPECT_EQ(e.statut, 0) << e.erreurs;
    EXPECT_TRUE(contient(ecran_final(e), "un total de: 23437 calories !"));
}

TEST(parcours, a_script_that_runs_out_ends_with_status_3_and_the_title_is_found_anywhere) {
    // Run from an empty directory: the pictures come from the program's data folder.
    const e2e::dossier ici;
    std::ofstream(ici.chemin / "court.keys") << "x\n";
    const e2e::execution e = e2e::lancer((ici.chemin / "court.keys").string(), ici);
    EXPECT_EQ(e.statut, 3);
    // The title, then the start menu waiting for its key.
    ASSERT_EQ(e.textes().size(), 2u);
    for (const char* png : {"0001.png", "0002.png"}) {
        const e2e::image image = e2e::lire_png(e.dumps / png);
        ASSERT_TRUE(image.valide()) << png;
        EXPECT_EQ(image.largeur, 640);
        EXPECT_EQ(image.hauteur, 480);
        int allumes = 0;
        for (int y = 0; y < image.hauteur; y += 8) {
            for (int x = 0; x < image.largeur; x += 8) {
                const auto p = image.pixel(x, y);
                allumes += p[0] + p[1] + p[2] > 0;
            }
        }
        EXPECT_GT(allumes, 1000) << png << ": the picture was not shown";
    }
}

// The same sessions and dumps as above, in English: the disk form takes y for yes. One test
// per session, so that each stays short under the sanitizers.
const parcours sessions_en[] = {
    {"defaut", {6, 7, 8, 9, 11, 12}, "en"},
    {"requetes", {3, 4, 9, 16, 23}, "en"},
    {"formulaire", {4, 19, 22, 27, 41, 42}, "en", "formulaire-en.keys"},
    {"arret", {7, 8, 12}, "en"},
    {"detail", {7, 8, 9, 10, 11, 12, 13}, "en"},
    {"journal", {95, 105, 106, 107, 108, 109, 110, 114, 115}, "en"},
    {"graphique", {9, 10, 12}, "en"},
    {"visites", {15, 16, 18}, "en"},
    {"pause", {7, 8, 9, 10, 11, 12, 13, 14}, "en"},
    {"recul", {7, 8, 9, 10, 11, 12, 13, 14}, "en"},
    {"vitesse", {7, 8, 9, 10, 11, 12, 13, 14}, "en"},
    {"curseur", {9, 11, 12, 15, 16, 18}, "en"},
};

class session_en : public testing::TestWithParam<parcours> {};

TEST_P(session_en, runs_in_english_with_no_french_left) {
    const parcours& p = GetParam();
    const e2e::dossier ici;
    const e2e::execution e = verifier(p, ici);
    for (const auto& dump : e.textes()) {
        const std::string texte = e2e::lire(dump);
        EXPECT_FALSE(contient(texte, "millisecondes") || contient(texte, "PCTR"))
            << p.nom << ": French left in " << dump;
    }
}

INSTANTIATE_TEST_SUITE_P(parcours, session_en, testing::ValuesIn(sessions_en),
                         [](const testing::TestParamInfo<parcours>& cas) {
                             return std::string(cas.param.nom);
                         });

TEST(parcours, the_language_comes_from_the_option_before_the_environment) {
    struct cas {
        std::map<std::string, std::string> environnement;
        std::vector<std::string> arguments;
        int statut;
        const char* resultats; // in the results' dump, or the message on stderr
    };
    const cas cases[] = {
        {{{"SIMDISQUE_LANG", "en"}}, {}, 0, "55 45 209 t FIFO = 2343.6 milliseconds."},
        {{}, {"--lang", "en"}, 0, "55 55 209 t SSTF = 700.7 milliseconds."},
        {{{"SIMDISQUE_LANG", "fr"}}, {"--lang=en"}, 0, "55 45 209 t FIFO = 2343.6 milliseconds."},
        {{{"SIMDISQUE_LANG", "en"}},
         {"--lang", "fr"},
         0,
         "55 45 209 t FIFO = 2343,6 millisecondes."},
        {{{"SIMDISQUE_LANG", ""}}, {}, 0, "55 55 209 t PCTR = 700,7 millisecondes."},
        {{{"SIMDISQUE_LANG", "EN"}}, {}, 2, "simdisque: SIMDISQUE_LANG: unknown language \"EN\""},
    };
    for (const cas& c : cases) {
        const e2e::dossier ici;
        const e2e::execution e = e2e::lancer("defaut.keys", ici, c.environnement, c.arguments);
        EXPECT_EQ(e.statut, c.statut) << c.resultats << e.erreurs;
        if (c.statut == 0)
            EXPECT_TRUE(contient(e.texte(8), c.resultats)) << e.texte(8);
        else
            EXPECT_TRUE(contient(e.erreurs, c.resultats)) << e.erreurs;
    }
}

TEST(parcours, a_headless_setup_that_cannot_work_stops_at_start_naming_its_cause) {
    const e2e::dossier ici;
    const fs::path fichier = ici.chemin / "fichier";
    std::ofstream(fichier) << "x\n";
    std::ofstream(ici.chemin / "long.keys") << "x <" << std::string(500'000, 'y') << ">\n";
    struct cas {
        const char* nom;
        std::map<std::string, std::string> environnement;
        std::string message; // the whole line on stderr
    };
    const cas cases[] = {
        {"a dump folder that cannot be made",
         {{"SIMDISQUE_DUMP", (fichier / "d").string()}},
         "simdisque: cannot make the dump folder " + (fichier / "d").string() + ": "},
        {"a dump folder that is a file",
         {{"SIMDISQUE_DUMP", fichier.string()}},
         "simdisque: cannot make the dump folder " + fichier.string() + ": "},
        {"a key script that is a folder",
         {{"SIMDISQUE_KEYS", ici.chemin.string()}},
         "simdisque: cannot read the key script " + ici.chemin.string() + "\n"},
        {"a huge name in the key script, quoted short",
         {{"SIMDISQUE_KEYS", (ici.chemin / "long.keys").string()}},
         "simdisque: key script: unknown key <" + std::string(40, 'y') + "...> (500000 bytes)\n"},
    };
    for (const cas& c : cases) {
        const e2e::execution e = e2e::lancer("defaut.keys", ici, c.environnement);
        EXPECT_EQ(e.statut, 2) << c.nom << ": " << e.erreurs.substr(0, 200);
        EXPECT_EQ(e.erreurs.substr(0, c.message.size()), c.message) << c.nom;
        EXPECT_LT(e.erreurs.size(), 200u) << c.nom;
        EXPECT_TRUE(e.textes().empty()) << c.nom;
    }
}

} // namespace
