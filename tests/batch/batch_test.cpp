#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct resultat {
    int code;
    std::string sortie, erreurs;
};

std::string lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string ecrire(const std::string& nom, const std::string& texte) {
    const std::string chemin = std::string(DOSSIER_ESSAIS) + "/" + nom;
    std::ofstream(chemin, std::ios::binary) << texte;
    return chemin;
}

// Runs simdisque-batch with args, feeding entree on standard input.
resultat lancer(const std::string& args, const std::string& entree = "") {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string base = std::string(DOSSIER_ESSAIS) + "/" + info->name();
    const std::string in = ecrire(std::string(info->name()) + ".in", entree);
    const std::string commande = std::string("'") + SIMDISQUE_BATCH + "' " + args + " < '" + in +
                                 "' > '" + base + ".out' 2> '" + base + ".err'";
    const int statut = std::system(commande.c_str());
    return {WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, lire(base + ".out"), lire(base + ".err")};
}

nlohmann::json json_de(const std::string& args, const std::string& entree = "") {
    const resultat r = lancer(args + " --format json", entree);
    EXPECT_EQ(r.code, 0) << r.erreurs;
    return nlohmann::json::parse(r.sortie);
}

// The FIFO, PCTR and SCAN completion logs as [tick, track, sector] triples.
std::vector<std::vector<std::vector<int>>> logs(const nlohmann::json& j) {
    std::vector<std::vector<std::vector<int>>> v;
    for (const auto& s : j["strategies"])
        v.push_back(s["log"].get<std::vector<std::vector<int>>>());
    return v;
}

TEST(batch, defaults_show_the_three_total_times_after_23437_passes) {
    const resultat r = lancer("--defaults");
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.erreurs, "");
    EXPECT_NE(r.sortie.find("23437"), std::string::npos);
    for (const char* ligne :
         {"FIFO        2343,6 ms       9         0", "PCTR         700,7 ms       9         0",
          "SCAN         865,6 ms       9         0"})
        EXPECT_NE(r.sortie.find(ligne), std::string::npos) << ligne << "\n" << r.sortie;
    // Completion logs: FIFO's first service, in track, sector, time.
    EXPECT_NE(r.sortie.find("     85       2     179,3 ms"), std::string::npos) << r.sortie;
}

TEST(batch, defaults_in_json_carry_ticks_moves_and_response_times) {
    const nlohmann::json j = json_de("--defaults");
    EXPECT_EQ(j["temps"], 23437);
    ASSERT_EQ(j["strategies"].size(), 3u);
    struct attendu {
        const char* nom;
        int tempsdernier, pistes, secteurs;
    };
    // Track moves: FIFO goes 125-85-145-90-180-95-150-100-175-130; PCTR 125 up to 180
    // then down to 85; SCAN 125 up to 200 then down to 85.
    const attendu table[] = {
        {"FIFO", 23436, 555, 62}, {"PCTR", 7007, 150, 78}, {"SCAN", 8656, 190, 78}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& s = j["strategies"][i];
        EXPECT_EQ(s["name"], table[i].nom);
        EXPECT_EQ(s["tempsdernier"], table[i].tempsdernier);
        EXPECT_EQ(s["served"], 9);
        EXPECT_EQ(s["unserved"], 0);
        EXPECT_EQ(s["track_moves"], table[i].pistes) << table[i].nom;
        EXPECT_EQ(s["sector_moves"], table[i].secteurs) << table[i].nom;
        EXPECT_EQ(s["max_response"], table[i].tempsdernier); // every request arrives at 0
    }
    const auto& pctr = j["strategies"][1];
    EXPECT_DOUBLE_EQ(pctr["mean_response"].get<double>(),
                     (358 + 1028 + 1332 + 2434 + 2760 + 6095 + 6388 + 6714 + 7007) / 9.0);
    EXPECT_EQ(logs(j)[0].front(), (std::vector<int>{1793, 85, 2}));
    EXPECT_EQ(logs(j)[2].back(), (std::vector<int>{8656, 85, 2}));
}

TEST(batch, a_request_file_is_read_as_typed_into_the_entry_screen) {
    // A, B and C at one time are listed C, A, B; so FIFO serves them in that order.
    const std::string fichier = "# three requests at 1 ms\n"
                                "1 125 6   # A\n"
                                "\n"
                                "   \t\n"
                                "1\t125\t8\r\n"
                                "+1 125 10\n";
    const resultat r = lancer("--format csv", fichier);
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie.substr(0, r.sortie.find('\n')), "strategy,tick,track,sector");
    std::istringstream lignes(r.sortie);
    std::string ligne;
    std::vector<std::string> fifo;
    while (std::getline(lignes, ligne))
        if (ligne.rfind("FIFO,", 0) == 0) fifo.push_back(ligne);
    EXPECT_EQ(fifo,
              (std::vector<std::string>{"FIFO,75,125,10", "FIFO,207,125,6", "FIFO,229,125,8"}));
}

TEST(batch, the_file_argument_and_dash_read_the_same_requests) {
    const std::string texte = "30 150 1\n0 125 8\n";
    const std::string chemin = ecrire("deux.txt", texte);
    const resultat par_fichier = lancer("--format csv '" + chemin + "'");
    const resultat par_tiret = lancer("--format csv -", texte);
    ASSERT_EQ(par_fichier.code, 0) << par_fichier.erreurs;
    EXPECT_EQ(par_fichier.sortie, par_tiret.sortie);
    EXPECT_NE(par_fichier.sortie.find("FIFO,43,125,8"), std::string::npos) << par_fichier.sortie;
}

TEST(batch, disk_options_are_stored_as_the_disk_form_stores_them) {
    struct cas {
        const char* options;
        const char* requete;
        std::vector<int> premier_fifo; // tick, track, sector
    };
    const cas table[] = {
        {"", "0 125 5", {10, 125, 5}},
        {"--rotation -1", "0 125 5", {164, 125, 5}},
        {"--rotation -1", "0 125 3", {10, 125, 3}},
        {"--sector-time 2", "0 125 5", {20, 125, 5}},
        {"--sector-time 0", "0 125 5", {0, 125, 5}},
        {"--track-time 2", "0 126 4", {20, 126, 4}},
        {"--start 10,0", "0 10 0", {0, 10, 0}},
        {"--sectors 4", "0 125 0", {10, 125, 0}}, // 4 wraps to 0 in one move
        {"--start 1,4", "0 0 4", {40, 0, 4}},     // FIFO lets the head onto track 0
    };
    for (const auto& c : table) {
        const nlohmann::json j = json_de(c.options, c.requete);
        ASSERT_FALSE(logs(j)[0].empty()) << c.options;
        EXPECT_EQ(logs(j)[0].front(), c.premier_fifo) << c.options << " / " << c.requete;
    }
}

TEST(batch, scan_direction_and_track_count_steer_the_sweep) {
    // Down from 125: 124 track moves, the last at tick 40 + 41 * 123; served the step after.
    EXPECT_EQ(logs(json_de("--scan-direction -1", "0 1 4"))[2],
              (std::vector<std::vector<int>>{{5084, 1, 4}}));
    // Up to 130 first, then down to 1: 134 moves.
    EXPECT_EQ(logs(json_de("--tracks 130", "0 1 4"))[2],
              (std::vector<std::vector<int>>{{40 + 41 * 133 + 1, 1, 4}}));
}

TEST(batch, late_and_off_disk_requests_are_counted_unserved) {
    const nlohmann::json j = json_de("", "3200 125 4\n");
    EXPECT_EQ(j["temps"], 32000);
    for (const auto& s : j["strategies"]) {
        EXPECT_EQ(s["served"], 0);
        EXPECT_EQ(s["unserved"], 1);
        EXPECT_TRUE(s["mean_response"].is_null());
        EXPECT_TRUE(s["max_response"].is_null());
        EXPECT_EQ(s["track_moves"], 0);
    }
    // Off the disk: PCTR never chooses it and serves the other; FIFO chases it for good.
    const nlohmann::json k = json_de("", "0 500 4\n1 130 2\n");
    EXPECT_EQ(k["temps"], 32000);
    EXPECT_EQ(k["strategies"][0]["served"], 0);
    EXPECT_EQ(k["strategies"][1]["served"], 1);
    EXPECT_EQ(k["strategies"][1]["unserved"], 1);
    EXPECT_EQ(k["strategies"][1]["max_response"], 368 - 10);
}

TEST(batch, an_empty_request_file_makes_one_pass) {
    const nlohmann::json j = json_de("", "# nothing\n\n");
    EXPECT_EQ(j["temps"], 1);
}

TEST(batch, bad_request_lines_name_the_file_the_line_and_the_fault) {
    struct cas {
        const char* texte;
        const char* attendu;
    };
    const cas table[] = {
        {"0 125 4\n10 130\n", "standard input:2: missing field"},
        {"0 125 4 7\n", "standard input:1: extra field"},
        {"# c\n0 12x 4\n", "standard input:2: track \"12x\" is not a whole number"},
        {"1.5 125 4\n", "standard input:1: time \"1.5\" is not a whole number"},
        {"0 125 -\n", "standard input:1: sector \"-\" is not a whole number"},
        {"0 32768 4\n", "standard input:1: track 32768 does not fit 16 bits"},
        {"0 1 99999999999999999999999\n", "standard input:1: sector 99999999999999999999999"},
        {"3277 125 4\n", "standard input:1: time 3277 ms is 32770 ticks"},
        {"-3277 125 4\n", "standard input:1: time -3277 ms is -32770 ticks"},
    };
    for (const auto& c : table) {
        const resultat r = lancer("", c.texte);
        EXPECT_EQ(r.code, 2) << c.texte;
        EXPECT_EQ(r.sortie, "") << c.texte;
        EXPECT_NE(r.erreurs.find(c.attendu), std::string::npos) << r.erreurs;
    }
    const std::string chemin = ecrire("mauvais.txt", "0 125 4\n\n0 1\n");
    const resultat r = lancer("'" + chemin + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.erreurs.find(chemin + ":3: missing field"), std::string::npos) << r.erreurs;
}

TEST(batch, bad_options_exit_2_naming_the_fault_with_nothing_on_standard_output) {
    struct cas {
        const char* options;
        const char* faute;
    };
    const cas table[] = {
        {"--defaults --tracks 0", "--tracks: must not be 0"},
        {"--defaults --sectors 0", "--sectors: must not be 0"},
        {"--defaults --sectors -0", "--sectors: must not be 0"},
        {"--defaults --start 0,4", "--start: the start track must not be 0"},
        {"--defaults --start 5", "--start: expected T,S"},
        {"--defaults --start 5,x", "--start: expected T,S"},
        {"--defaults --start 40000,1", "--start: expected T,S"},
        {"--defaults --rotation 2", "--rotation: must be 1 or -1, not \"2\""},
        {"--defaults --rotation 0", "--rotation: must be 1 or -1, not \"0\""},
        {"--defaults --scan-direction 3", "--scan-direction: must be 1 or -1"},
        {"--defaults --track-time 3277", "--track-time: 3277 ms is out of range (-3276..3276"},
        {"--defaults --sector-time -3277", "--sector-time: -3277 ms is out of range"},
        {"--defaults --tracks 32768", "--tracks: 32768 is out of range (-32768..32767)"},
        {"--defaults --format xml", "--format: \"xml\" is not one of table, json, csv"},
        {"--defaults --tracks abc", "--tracks: \"abc\" is not a whole number"},
        {"--defaults --no-such-option", "--no-such-option"},
        {"--defaults /no/such/file.txt", "--defaults and FILE exclude each other"},
        {"/no/such/file.txt", "/no/such/file.txt: cannot be read"},
        // One number syntax for every option: decimal with an optional sign, nothing else.
        {"--defaults --tracks 0x0", "--tracks: \"0x0\" is not a whole number"},
        {"--defaults --tracks ' 0'", "--tracks: \" 0\" is not a whole number"},
        {"--defaults --tracks '16 '", "--tracks: \"16 \" is not a whole number"},
        {"--defaults --sectors 0X0", "--sectors: \"0X0\" is not a whole number"},
        {"--defaults --sectors ' 0'", "--sectors: \" 0\" is not a whole number"},
        {"--defaults --tracks 0x10", "--tracks: \"0x10\" is not a whole number"},
        {"--defaults --tracks 1e2", "--tracks: \"1e2\" is not a whole number"},
        {"--defaults --tracks ''", "--tracks: \"\" is not a whole number"},
        {"--defaults --rotation 0x1", "--rotation: must be 1 or -1, not \"0x1\""},
        {"--defaults --track-time 0x4", "--track-time: \"0x4\" is not a whole number"},
        {"--defaults --track-time 1.5", "--track-time: \"1.5\" is not a whole number"},
        {"--defaults --start 0x7d,4", "--start: expected T,S"},
        {"--defaults --start '125, 4'", "--start: expected T,S"},
    };
    for (const auto& c : table) {
        const resultat r = lancer(c.options);
        EXPECT_EQ(r.code, 2) << c.options;
        EXPECT_EQ(r.sortie, "") << c.options;
        EXPECT_NE(r.erreurs.find(c.faute), std::string::npos) << c.options << ": " << r.erreurs;
    }
}

TEST(batch, a_head_start_off_the_disk_is_run_with_a_warning) {
    const resultat hors = lancer("--defaults --tracks 100 --format csv");
    EXPECT_EQ(hors.code, 0);
    EXPECT_NE(hors.erreurs.find("warning: the head starts at 125,4, off a disk of 100 tracks"),
              std::string::npos)
        << hors.erreurs;
    EXPECT_NE(hors.sortie.find("FIFO,"), std::string::npos);
    for (const char* options : {"--defaults --tracks 125", "--defaults --start 200,15",
                                "--defaults --sectors 5 --start 125,4"}) {
        const resultat r = lancer(options);
        EXPECT_EQ(r.code, 0) << options;
        EXPECT_EQ(r.erreurs, "") << options;
    }
    EXPECT_NE(
        lancer("--defaults --sectors 4").erreurs.find("off a disk of 200 tracks of 4 sectors"),
        std::string::npos);
}

TEST(batch, limits_of_the_parameters_are_accepted_as_typed) {
    // Negative counts and times are stored as typed, as the disk form stores them.
    for (const char* options : {"--tracks -5", "--sectors -32768", "--track-time -3276",
                                "--sector-time 3276", "--start -1,40"}) {
        const resultat r = lancer(std::string("--defaults --format csv ") + options);
        EXPECT_EQ(r.code, 0) << options << r.erreurs;
    }
}

TEST(batch, help_documents_every_option_and_the_file_format) {
    const resultat r = lancer("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* mot :
         {"--defaults", "--tracks", "--sectors", "--start", "--rotation", "--scan-direction",
          "--track-time", "--sector-time", "--format", "TIME_MS TRACK SECTOR", "standard input"})
        EXPECT_NE(r.sortie.find(mot), std::string::npos) << mot;
}

} // namespace
