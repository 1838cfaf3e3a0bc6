#include <gtest/gtest.h>

#include "tests/batch/lanceur.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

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
        {"1.5 125 4\n", "standard input:1: time \"1.5\" is not a whole number; --clock wide "
                        "takes times with one decimal"},
        {"0 125 -\n", "standard input:1: sector \"-\" is not a whole number"},
        {"0 32768 4\n", "standard input:1: track 32768 does not fit 16 bits"},
        {"0 1 99999999999999999999999\n", "standard input:1: sector 99999999999999999999999"},
        {"3277 125 4\n", "standard input:1: time 3277 ms is 32770 ticks, which does not fit 16 "
                         "bits (-3276..3276 ms); --clock wide takes times past 3276 ms"},
        {"1e3 125 4\n", "standard input:1: time \"1e3\" is not a whole number\n"},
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
        {"--defaults --track-time 3277", "--track-time: 3277 ms is out of range (-3276..3276 ms: "
                                         "ten times it is stored in 16 bits; "
                                         "--clock wide takes more)"},
        {"--defaults --track-time 2.9",
         "--track-time: \"2.9\" is not a whole number of milliseconds (--clock wide takes one "
         "decimal)"},
        {"--defaults --sector-time -3277", "--sector-time: -3277 ms is out of range"},
        {"--defaults --tracks 32768", "--tracks: 32768 is out of range (-32768..32767)"},
        {"--defaults --format xml", "--format: \"xml\" is not one of table, json, csv"},
        {"--defaults --tracks abc", "--tracks: \"abc\" is not a whole number"},
        {"--defaults --no-such-option", "--no-such-option"},
        // The parser's refusals name the program, as every other refusal does.
        {"--defaults --no-such-option",
         "simdisque-batch: The following argument was not expected: --no-such-option\n"},
        {"--defaults /no/such/file.txt", "--defaults and FILE exclude each other"},
        {"/no/such/file.txt", "/no/such/file.txt: cannot be read"},
        // One number syntax for every option: decimal with an optional sign and exponent,
        // nothing else; a whole-number option refuses a fraction however it is written.
        {"--defaults --tracks 0x0", "--tracks: \"0x0\" is not a whole number"},
        {"--defaults --tracks ' 0'", "--tracks: \" 0\" is not a whole number"},
        {"--defaults --tracks '16 '", "--tracks: \"16 \" is not a whole number"},
        {"--defaults --sectors 0X0", "--sectors: \"0X0\" is not a whole number"},
        {"--defaults --sectors ' 0'", "--sectors: \" 0\" is not a whole number"},
        {"--defaults --tracks 0x10", "--tracks: \"0x10\" is not a whole number"},
        {"--defaults --tracks 1.5e0", "--tracks: \"1.5e0\" is not a whole number"},
        {"--defaults --tracks 1e-1", "--tracks: \"1e-1\" is not a whole number"},
        {"--defaults --tracks 1e20", "--tracks: 1e20 is out of range (-32768..32767)"},
        {"--defaults --tracks 0x1p4", "--tracks: \"0x1p4\" is not a whole number"},
        {"--defaults --tracks ''", "--tracks: \"\" is not a whole number"},
        {"--defaults --rotation 0x1", "--rotation: must be 1 or -1, not \"0x1\""},
        {"--defaults --track-time 0x4", "--track-time: \"0x4\" is not a whole number"},
        {"--defaults --track-time 1.5", "--track-time: \"1.5\" is not a whole number"},
        {"--defaults --start 0x7d,4", "--start: expected T,S"},
        {"--defaults --start '125, 4'", "--start: expected T,S"},
        // A value that is missing, or is the next option, is named as such.
        {"--head --queue 1,2", "--head needs a value (H), not the option --queue"},
        {"--queue 1,2 --head", "--head needs a value (H)"},
        {"/dev/zero", "/dev/zero:1: line longer than 65536 characters"},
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

TEST(batch, a_number_written_with_a_sign_or_an_exponent_runs_as_its_plain_form) {
    struct cas {
        const char* ecrit;
        const char* simple;
    };
    const cas table[] = {
        {"--defaults --tracks +200 --sectors 1.6e1", "--defaults --tracks 200 --sectors 16"},
        {"--defaults --clock wide --track-time 45e-1 --max-ms 1e5",
         "--defaults --clock wide --track-time 4.5 --max-ms 100000"},
        {"--queue 9.8e1,183,+37 --head 5.3e1 --cylinders 2e2",
         "--queue 98,183,37 --head 53 --cylinders 200"},
        {"--exercise 7e0 --size +5", "--exercise 7 --size 5"},
    };
    for (const auto& c : table) {
        const resultat ecrit = lancer(c.ecrit), simple = lancer(c.simple);
        EXPECT_EQ(ecrit.code, 0) << c.ecrit << ": " << ecrit.erreurs;
        EXPECT_EQ(ecrit.sortie, simple.sortie) << c.ecrit;
    }
}

TEST(batch, help_documents_every_option_and_the_file_format) {
    const resultat r = lancer("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* mot : {"--defaults",     "--tracks",
                            "--sectors",      "--start",
                            "--rotation",     "--scan-direction",
                            "--track-time",   "--sector-time",
                            "--format",       "TIME_MS TRACK SECTOR",
                            "standard input", "--policies",
                            "--clock",        "--max-ms",
                            "--order",        "--queue",
                            "--head",         "--cylinders",
                            "--direction",    "--previous",
                            "--exercise",     "--size",
                            "--answers",      "98,183,37,122,14,124,65,67",
                            "FIFO    640",    "PCTR    236"})
        EXPECT_NE(r.sortie.find(mot), std::string::npos) << mot;
}

const std::string file_200 = "--queue 98,183,37,122,14,124,65,67 --head 53 --cylinders 200";

struct politique_attendue {
    const char* nom;
    int mouvement;
    std::vector<int> ordre;
};

// Head movement and service order per policy, as JSON gives them.
std::vector<politique_attendue> politiques_de(const nlohmann::json& j) {
    std::vector<politique_attendue> v;
    for (const auto& s : j["strategies"])
        v.push_back({nullptr, s["head_movement"].get<int>(), s["order"].get<std::vector<int>>()});
    return v;
}

TEST(batch, the_200_cylinder_textbook_queue_in_both_directions) {
    // FCFS 640 and SSTF 236 are the textbook's. SCAN and C-SCAN go on to the end cylinder
    // (199 or 0) before they turn or return; LOOK turns at the last request; the circular
    // ones count their return trip (to cylinder 0, or to the farthest request). With one
    // sector, PCTP's positioning time is PCTR's seek.
    //   up:   SCAN 146 + 185, LOOK 130 + 169, C-SCAN 146 + 199 + 37, C-LOOK 130 + 169 + 23
    //   down: SCAN 53 + 183, LOOK 39 + 169, C-SCAN 53 + 199 + 134, C-LOOK 39 + 169 + 118
    const std::vector<int> fcfs = {98, 183, 37, 122, 14, 124, 65, 67};
    const std::vector<int> sstf = {65, 67, 37, 14, 98, 122, 124, 183};
    const std::vector<int> haut = {65, 67, 98, 122, 124, 183};
    const std::vector<int> bas = {37, 14};
    const auto puis = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<int> haut_inverse(haut.rbegin(), haut.rend());
    const std::vector<int> bas_inverse(bas.rbegin(), bas.rend());
    struct cas {
        const char* sens;
        std::vector<politique_attendue> attendu;
    };
    const cas table[] = {
        {"--direction up",
         {{"FIFO", 640, fcfs},
          {"PCTR", 236, sstf},
          {"SCAN", 331, puis(haut, bas)},
          {"LOOK", 299, puis(haut, bas)},
          {"C-SCAN", 382, puis(haut, bas_inverse)},
          {"C-LOOK", 322, puis(haut, bas_inverse)},
          {"PCTP", 236, sstf}}},
        {"--direction down",
         {{"FIFO", 640, fcfs},
          {"PCTR", 236, sstf},
          {"SCAN", 236, puis(bas, haut)},
          {"LOOK", 208, puis(bas, haut)},
          {"C-SCAN", 386, puis(bas, haut_inverse)},
          {"C-LOOK", 326, puis(bas, haut_inverse)},
          {"PCTP", 236, sstf}}},
    };
    for (const auto& c : table) {
        const nlohmann::json j = json_de(file_200 + " --policies all " + c.sens);
        const auto obtenu = politiques_de(j);
        ASSERT_EQ(obtenu.size(), c.attendu.size()) << c.sens;
        for (size_t i = 0; i < obtenu.size(); ++i) {
            EXPECT_EQ(j["strategies"][i]["name"], c.attendu[i].nom) << c.sens;
            EXPECT_EQ(obtenu[i].mouvement, c.attendu[i].mouvement)
                << c.sens << " " << c.attendu[i].nom;
            EXPECT_EQ(obtenu[i].ordre, c.attendu[i].ordre) << c.sens << " " << c.attendu[i].nom;
            EXPECT_EQ(j["strategies"][i]["unserved"], 0);
        }
    }
    // The table shows the same figures, the order in cylinders.
    const resultat r = lancer(file_200);
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_NE(r.sortie.find("FIFO               640  98 183 37 122 14 124 65 67\n"),
              std::string::npos)
        << r.sortie;
    EXPECT_NE(r.sortie.find("PCTR               236  65 67 37 14 98 122 124 183\n"),
              std::string::npos);
}

TEST(batch, the_5000_cylinder_exercise_gives_the_published_answers) {
    // The head serves 2150, the previous request was at 1805: it is moving up. The
    // textbook's answers: FCFS 13011, SSTF 7586, SCAN 7492, LOOK 7424, C-SCAN 9917 (the
    // return trip counted), C-LOOK 9137.
    const nlohmann::json j =
        json_de("--queue 2069,1212,2296,2800,544,1618,356,1523,4965,3681 --head 2150 "
                "--previous 1805 --cylinders 5000 --policies fcfs,sstf,scan,look,cscan,clook");
    std::vector<int> mouvements;
    for (const auto& s : j["strategies"])
        mouvements.push_back(s["head_movement"]);
    EXPECT_EQ(mouvements, (std::vector<int>{13011, 7586, 7492, 7424, 9917, 9137}));
    EXPECT_EQ(j["strategies"][4]["order"],
              (std::vector<int>{2296, 2800, 3681, 4965, 356, 544, 1212, 1523, 1618, 2069}));
}

TEST(batch, the_previous_request_sets_the_direction_as_the_direction_option_does) {
    const auto scan = [](const std::string& options) {
        return json_de(file_200 + " --policies scan " + options)["strategies"][0]["head_movement"];
    };
    EXPECT_EQ(scan(""), 331); // up is the default
    EXPECT_EQ(scan("--previous 40"), 331);
    EXPECT_EQ(scan("--previous 60"), 236);
    EXPECT_EQ(scan("--previous 0"), 331);
    EXPECT_EQ(scan("--previous 199"), 236);
}

TEST(batch, a_queue_counts_its_times_in_head_moves_and_its_positions_in_cylinders) {
    // Cylinders 0 and N-1 are the disk's end tracks; a service's time is the movement made
    // when it is served, in the log, the CSV and the response times alike.
    const nlohmann::json j = json_de("--queue 0,9,0 --head 5 --cylinders 10 --policies fifo");
    const auto& s = j["strategies"][0];
    EXPECT_EQ(s["order"], (std::vector<int>{0, 9, 0}));
    EXPECT_EQ(s["head_movement"], 5 + 9 + 9);
    EXPECT_EQ(s["sector_moves"], 0);
    EXPECT_EQ(s["log"], nlohmann::json::parse("[[5, 0, 0], [14, 9, 0], [23, 0, 0]]"));
    EXPECT_EQ(s["tempsdernier"], 23);
    EXPECT_EQ(s["mean_response"], (5 + 14 + 23) / 3.0);
    EXPECT_EQ(s["max_response"], 23);
    EXPECT_EQ(j["temps"], 23);
    const resultat csv =
        lancer("--queue 0,9,0 --head 5 --cylinders 10 --policies fifo --format csv");
    EXPECT_EQ(csv.sortie, "strategy,tick,track,sector\nFIFO,5,0,0\nFIFO,14,9,0\nFIFO,23,0,0\n");
    // The sweeping policies spend a pass on each service; the figures still count moves.
    const nlohmann::json look =
        json_de("--queue 55,58,39,18,90,160,150,38,184 --head 100 --policies look");
    EXPECT_EQ(look["strategies"][0]["tempsdernier"], 250);
    EXPECT_EQ(look["strategies"][0]["max_response"], 250);
}

// A queue always ends: on a disk wider than an hour of one-tick moves it runs to its end,
// exercise answers too; --max-ms still cuts it short when given.
TEST(batch, a_queue_on_a_wide_disk_runs_to_its_end) {
    const std::string file = "--queue 99999999,0 --head 50000000 --cylinders 100000000 ";
    const nlohmann::json j = json_de(file + "--policies fifo,look");
    EXPECT_EQ(j["strategies"][0]["head_movement"], 49999999 + 99999999);
    EXPECT_EQ(j["strategies"][0]["unserved"], 0);
    EXPECT_EQ(j["strategies"][1]["head_movement"], 49999999 + 99999999);
    const nlohmann::json coupee = json_de(file + "--policies fifo --max-ms 1000");
    EXPECT_EQ(coupee["temps"], 10000);
    EXPECT_EQ(coupee["strategies"][0]["unserved"], 2);
    const nlohmann::json exercice =
        json_de("--exercise 3 --cylinders 2000000000 --size 20 --answers");
    for (const auto& s : exercice["answers"]["strategies"])
        EXPECT_EQ(s["unserved"], 0) << s["name"];
}

// A queue too long for the command line comes from a file, or standard input, in any
// mix of commas, blanks and line ends, and runs exactly as the same queue typed.
TEST(batch, a_queue_file_runs_as_the_same_queue_typed) {
    const std::string texte = "98, 183\n37 122\t14,124\r\n\n65,67\n";
    const std::string chemin = ecrire("file_queue.txt", texte);
    const resultat tapee = lancer("--queue 98,183,37,122,14,124,65,67 --head 53 --format csv");
    const resultat lue = lancer("--queue-file '" + chemin + "' --head 53 --format csv");
    const resultat entree = lancer("--queue-file - --head 53 --format csv", texte);
    ASSERT_EQ(tapee.code, 0) << tapee.erreurs;
    EXPECT_EQ(lue.code, 0) << lue.erreurs;
    EXPECT_EQ(lue.sortie, tapee.sortie);
    EXPECT_EQ(entree.code, 0) << entree.erreurs;
    EXPECT_EQ(entree.sortie, tapee.sortie);
}

TEST(batch, bad_queue_files_exit_2_naming_the_entry_and_line) {
    struct cas {
        const char* montre;
        std::string texte, options, faute;
    };
    const std::string long_mot(100000, '7');
    const cas table[] = {
        {"a cylinder off the disk", "1,2\n300\n", "",
         "cylinder 300 (entry 3, line 2) is outside the disk's cylinders 0..199"},
        {"an empty entry between commas", "1,,2", "", "\"\" (entry 2, line 1) is not a whole"},
        {"a trailing comma", "1,2,\n", "", "\"\" (entry 3, line 2) is not a whole"},
        {"another separator", "1;2", "", "\"1;2\" (entry 1, line 1) is not a whole"},
        {"a huge number, quoted shortened", long_mot, "", "outside the disk's cylinders"},
        {"no separator at all, as /dev/zero", std::string(1 << 20, '\0'), "",
         "\"\\x00\\x00\\x00\\x00"},
        {"control bytes, written out", "1 \x1b[2J", "", "\"\\x1b[2J\" (entry 2, line 1)"},
        {"no cylinder at all", " \n\n", "", "holds no cylinder"},
        {"both queues", "1", "--queue 1", "--queue and --queue-file exclude each other"},
        {"no head", "1", "NOHEAD", "--queue-file needs --head"},
        {"a disk option", "1", "--tracks 9", "--queue-file sets the disk itself: --tracks"},
    };
    for (const cas& c : table) {
        const std::string chemin = ecrire("bad_queue.txt", c.texte);
        const std::string options = c.options == "NOHEAD" ? "" : "--head 5 " + c.options;
        const resultat r = lancer("--queue-file '" + chemin + "' " + options);
        EXPECT_EQ(r.code, 2) << c.montre;
        EXPECT_NE(r.erreurs.find(c.faute), std::string::npos) << c.montre << ": " << r.erreurs;
        EXPECT_LT(r.erreurs.size(), 300u) << c.montre;
        EXPECT_EQ(r.sortie, "") << c.montre;
    }
    const resultat absent = lancer("--queue-file '" + dans_dossier("no_such_queue") + "' --head 5");
    EXPECT_EQ(absent.code, 2);
    EXPECT_NE(absent.erreurs.find("cannot read (No such file or directory)"), std::string::npos);
    const std::string chemin = ecrire("overwritten_queue.txt", "1,2");
    const resultat ecrase =
        lancer("--queue-file '" + chemin + "' --head 5 --trace '" + chemin + "'");
    EXPECT_EQ(ecrase.code, 2);
    EXPECT_NE(ecrase.erreurs.find("is the queue file read, which it would overwrite"),
              std::string::npos);
    EXPECT_EQ(lire(chemin), "1,2");
}

TEST(batch, bad_queues_and_lab_options_exit_2_naming_the_fault) {
    struct cas {
        const char* options;
        const char* faute;
    };
    const cas table[] = {
        {"--queue 98,183 --head 53 --cylinders 100",
         "--queue: cylinder 183 (entry 2) is outside the disk's cylinders 0..99"},
        {"--queue 98,-1 --head 53", "--queue: cylinder -1 (entry 2) is outside"},
        {"--queue 98 --head 200", "--head: 200 is not a cylinder of the disk (0..199)"},
        {"--queue 98 --head -1", "--head: -1 is not a cylinder"},
        {"--queue 98 --head 0x10", "--head: 0x10 is not a cylinder"},
        {"--queue 98", "--queue needs --head"},
        {"--queue 98,,183 --head 53", "--queue: \"98,,183\" is not a comma-separated list"},
        {"--queue '98, 183' --head 53", "is not a comma-separated list"},
        {"--queue 98,183, --head 53", "is not a comma-separated list"},
        {"--queue '98;183' --head 53", "is not a comma-separated list"},
        {"--queue 9.5 --head 53", "is not a comma-separated list"},
        {"--queue 0x62 --head 53", "is not a comma-separated list"},
        {"--queue '' --head 53", "is not a comma-separated list"},
        {"--queue 98 --head 53 --cylinders 0", "--cylinders: 0 is out of range"},
        {"--queue 98 --head 53 --direction left", "--direction: \"left\" is not one of up, down"},
        {"--queue 98 --head 53 --previous 53", "--previous: 53 is the head's own cylinder"},
        {"--queue 98 --head 53 --previous 200", "--previous: 200 is not a cylinder"},
        {"--queue 98 --head 53 --previous 1 --direction up", "exclude each other"},
        {"--queue 98 --head 53 --tracks 300", "--queue sets the disk itself: --tracks"},
        {"--queue 98 --head 53 --track-time 1", "--queue sets the disk itself: --track-time"},
        {"--queue 98 --head 53 --defaults", "--queue sets the disk itself: --defaults"},
        {"--queue 98 --head 53 some.txt", "--queue sets the disk itself: a request file"},
        {"--queue 98 --head 53 --clock faithful", "--queue runs on the wide clock"},
        {"--queue 98 --head 53 --order entry", "--queue keeps the queue's order"},
        {"--queue 98 --head 53 --exercise 1", "--queue and --exercise exclude each other"},
        {"--defaults --head 53", "--head needs --queue"},
        {"--defaults --direction up", "--direction needs --queue"},
        {"--defaults --cylinders 200", "--cylinders needs --queue or --exercise"},
        {"--defaults --answers", "--answers needs --exercise"},
        {"--defaults --policies fifo,elevator", "--policies: \"elevator\" is not a policy"},
        {"--defaults --policies fifo,fcfs", "--policies: FIFO is listed twice"},
        {"--defaults --policies satf,sptf", "--policies: PCTP is listed twice"},
        {"--defaults --policies all,fifo", "--policies: \"all\" stands alone"},
        {"--defaults --policies fifo,All", "--policies: \"all\" stands alone"},
        {"--defaults --policies fifo,", "--policies: \"\" is not a policy"},
        {"--defaults --clock fast", "--clock: \"fast\" is not one of faithful, wide"},
        {"--defaults --order random", "--order: \"random\" is not one of entry, file"},
        {"--defaults --max-ms 100", "--max-ms needs the wide clock"},
        {"--defaults --clock wide --max-ms 0", "--max-ms: 0 ms is out of range"},
        {"--defaults --clock wide --max-ms 1e-2", "--max-ms: \"1e-2\" is not a number"},
        {"--defaults --clock wide --max-ms 1e19", "--max-ms: 1e19 ms is out of range"},
        {"--defaults --clock wide --track-time 0.25", "--track-time: \"0.25\" is not a number"},
        {"--defaults --clock wide --sector-time -1", "--sector-time: -1 ms is out of range"},
        {"--defaults --clock wide --tracks 0", "--tracks: 0 is out of range (1..2147483647)"},
        {"--defaults --clock wide --tracks 2147483648", "--tracks: 2147483648 is out of range"},
        {"--defaults --clock wide --tracks 0x10", "--tracks: \"0x10\" is not a whole number"},
        {"--exercise -1", "--exercise: -1 is out of range"},
        {"--exercise x", "--exercise: \"x\" is not a whole number"},
        {"--exercise 1 --size 0", "--size: 0 is out of range"},
        {"--exercise 1 --cylinders 5 --size 5", "--size: 5 is out of range (1..4"},
        {"--exercise 1 --size 10001", "--size: 10001 is out of range (1..199"},
        {"--exercise 1 --cylinders 1", "--cylinders: 1 is out of range (2..2147483647)"},
        {"--exercise 1 --format csv", "--exercise prints a table or JSON"},
        {"--exercise 1 --head 3", "--head needs --queue"},
        {"--defaults --handout h.html", "--handout prints an exercise: it needs --exercise"},
        {"--exercise 1 --handout ''", "--handout: needs a file name"},
        {"--exercise 1 --handout /no/such/folder/h.html", "/no/such/folder/h.html: cannot be"},
        {"--exercise 1 --cylinders 1000 --size 201 --handout h.html",
         "--handout: a handout holds at most 200 requests, and the exercise has 201 (--size 200 "
         "or fewer)"},
        {"--queue 1 --head 2 --cylinder-time 6,5", "--cylinder-time: \"6,5\" is not a number"},
    };
    for (const auto& c : table) {
        const resultat r = lancer(c.options);
        EXPECT_EQ(r.code, 2) << c.options;
        EXPECT_EQ(r.sortie, "") << c.options;
        EXPECT_NE(r.erreurs.find(c.faute), std::string::npos) << c.options << ": " << r.erreurs;
    }
}

// A long typed value is quoted by its start and its length: the message stays a line long
// however much was typed (the command line takes 128 KiB an argument).
TEST(batch, long_typed_values_are_quoted_shortened) {
    std::string ones;
    for (int i = 0; i < 30000; ++i)
        ones += "1,";
    const std::string nines(100000, '9');
    struct cas {
        std::string options, faute;
    };
    const cas table[] = {
        {"--head 0 --queue " + ones + "x",
         "--queue: \"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,... (60001 characters)\" is not a "
         "comma-separated list of whole numbers (entry 30001 is \"x\")"},
        {"--head 0 --queue 1,2," + nines,
         "--queue: cylinder 99999999999999999999999999999999... (100000 characters) (entry 3) "
         "is outside"},
        {"--head " + nines + " --queue 1", "--head: 9999"},
        {"--defaults --clock wide --tracks x" + nines, "--tracks: \"x9999"},
        {"--defaults --clock wide --max-ms " + nines, "--max-ms: 9999"},
        {"--defaults --policies " + nines, "--policies: \"9999"},
        {"--defaults --start 1," + nines, "--start: expected T,S"},
        {"--defaults --" + nines, "not expected: --999999999999999999999999999999... (100002"},
    };
    for (const cas& c : table) {
        const resultat r = lancer(c.options);
        EXPECT_EQ(r.code, 2) << c.faute;
        EXPECT_NE(r.erreurs.find(c.faute), std::string::npos) << r.erreurs.substr(0, 300);
        EXPECT_LT(r.erreurs.size(), 400u) << c.faute;
    }
}

TEST(batch, policies_run_in_the_order_given_under_their_output_names) {
    const nlohmann::json j = json_de("--defaults --policies scan,FCFS,sstf");
    ASSERT_EQ(j["strategies"].size(), 3u);
    EXPECT_EQ(j["strategies"][0]["name"], "SCAN");
    EXPECT_EQ(j["strategies"][1]["name"], "FIFO");
    EXPECT_EQ(j["strategies"][2]["name"], "PCTR");
    // The same disks as in the default order: SCAN's figures do not depend on its place.
    EXPECT_EQ(j["strategies"][0]["tempsdernier"], 8656);
    EXPECT_EQ(j["strategies"][1]["tempsdernier"], 23436);
    const nlohmann::json seul = json_de("--defaults --policies pctr");
    ASSERT_EQ(seul["strategies"].size(), 1u);
    EXPECT_EQ(seul["temps"], 7008); // the run ends with its only disk
    std::vector<std::string> noms;
    const nlohmann::json tous = json_de("--defaults --policies all");
    for (const auto& s : tous["strategies"])
        noms.push_back(s["name"]);
    EXPECT_EQ(noms, (std::vector<std::string>{"FIFO", "PCTR", "SCAN", "LOOK", "C-SCAN", "C-LOOK",
                                              "PCTP"}));
    // "all" in any case, as the names.
    EXPECT_EQ(json_de("--defaults --policies ALL")["strategies"], tous["strategies"]);
    noms.clear();
    const nlohmann::json alias = json_de("--defaults --policies clook,CSCAN,sptf,Look");
    for (const auto& s : alias["strategies"])
        noms.push_back(s["name"]);
    EXPECT_EQ(noms, (std::vector<std::string>{"C-LOOK", "C-SCAN", "PCTP", "LOOK"}));
}

TEST(batch, every_strategy_has_the_same_fields_in_every_mode) {
    const std::vector<std::string> champs = {
        "name",          "tempsdernier", "served",        "unserved", "track_moves", "sector_moves",
        "mean_response", "max_response", "head_movement", "order",    "log"};
    for (const std::string& options :
         {std::string("--defaults"), std::string("--defaults --clock wide"), file_200}) {
        const resultat r = lancer(options + " --format json");
        const auto j = nlohmann::ordered_json::parse(r.sortie);
        EXPECT_EQ(j.size(), 2u) << options; // temps and strategies, as before
        for (const auto& s : j["strategies"]) {
            std::vector<std::string> cles;
            for (const auto& [cle, valeur] : s.items())
                cles.push_back(cle);
            EXPECT_EQ(cles, champs) << options;
        }
    }
    // Off a queue, the order is in tracks and the head movement is the track moves.
    const nlohmann::json j = json_de("--defaults --policies fifo");
    EXPECT_EQ(j["strategies"][0]["head_movement"], 555);
    EXPECT_EQ(j["strategies"][0]["order"],
              (std::vector<int>{85, 145, 90, 180, 95, 150, 100, 175, 130}));
}

TEST(batch, the_wide_clock_gives_the_faithful_figures_on_a_run_that_fits_16_bits) {
    for (const char* options : {"--defaults", "--defaults --start 100,0 --scan-direction -1",
                                "--defaults --rotation -1 --track-time 2 --sector-time 3"}) {
        const resultat fidele = lancer(std::string(options) + " --format json");
        const resultat large = lancer(std::string(options) + " --format json --clock wide");
        ASSERT_EQ(large.code, 0) << large.erreurs;
        EXPECT_EQ(fidele.sortie, large.sortie) << options;
    }
    const std::string fichier = "0 130 2\n7 60 7\n7 61 3\n";
    EXPECT_EQ(lancer("--format csv", fichier).sortie,
              lancer("--format csv --clock wide", fichier).sortie);
}

TEST(batch, the_wide_clock_reads_tenths_of_ms_and_runs_past_the_faithful_end) {
    // 0.5 ms is 5 ticks: the track move 41 ticks after 0 becomes 6 ticks apart.
    EXPECT_EQ(logs(json_de("--clock wide --track-time 0.5 --policies fifo", "0 126 4\n"))[0],
              (std::vector<std::vector<int>>{{5, 126, 4}}));
    // Arrival at 12.5 ms is tick 125; the head is already there.
    EXPECT_EQ(logs(json_de("--clock wide --policies fifo", "12.5 125 4\n"))[0],
              (std::vector<std::vector<int>>{{125, 125, 4}}));
    // Past 3200 ms and past 16 bits of tracks.
    const nlohmann::json j =
        json_de("--clock wide --tracks 100000 --start 99000,0 --track-time 0 --sector-time 0 "
                "--policies fifo",
                "5000 99990 0\n");
    EXPECT_EQ(j["strategies"][0]["log"][0][1], 99990);
    EXPECT_GT(j["strategies"][0]["log"][0][0].get<int64_t>(), 50000);
    EXPECT_EQ(j["strategies"][0]["unserved"], 0);
}

TEST(batch, the_table_says_why_requests_went_unserved) {
    struct cas {
        const char* options;
        const char* requetes;
        std::vector<std::string> lignes;
    };
    const cas table[] = {
        {"",
         "0 130 2\n3200 125 4\n",
         {"The run stopped at the 32000-pass limit.\n",
          "Warning: FIFO left 1 of 2 requests unserved: 1 never arrived",
          "Warning: SCAN left 1 of 2 requests unserved: 1 never arrived"}},
        {"",
         "0 500 7\n1 125 4\n",
         {"Warning: FIFO left 2 of 2 requests unserved: 1 unreachable (off the disk), 1 still "
          "pending when the run stopped at the 32000-pass limit.\n",
          "Warning: PCTR left 1 of 2 requests unserved: 1 unreachable (off the disk).\n"}},
        {"--clock wide --max-ms 100",
         "0 500 7\n200 125 4\n",
         {"The run stopped at the time limit, 100,0 ms of simulated time (--max-ms).\n",
          "Warning: FIFO left 2 of 2 requests unserved: 1 never arrived (timed at or after the "
          "run's end), 1 unreachable (off the disk).\n"}},
        {"--clock wide --max-ms 2",
         "0 180 0\n",
         {"Warning: SCAN left 1 of 1 requests unserved: 1 still pending when the run stopped "
          "at the time limit.\n"}},
    };
    for (const auto& c : table) {
        const resultat r = lancer(c.options, c.requetes);
        ASSERT_EQ(r.code, 0) << r.erreurs;
        for (const std::string& ligne : c.lignes)
            EXPECT_NE(r.sortie.find(ligne), std::string::npos) << ligne << "\n" << r.sortie;
    }
    const resultat complet = lancer("--defaults");
    EXPECT_EQ(complet.sortie.find("Warning"), std::string::npos);
    EXPECT_EQ(complet.sortie.find("stopped"), std::string::npos);
}

TEST(batch, which_policies_stay_on_a_request_off_the_disk) {
    // The off-disk request comes first; (140, 2) arrives 1 ms later. Served counts, in the
    // order of --policies all: FIFO, PCTR, SCAN, LOOK, C-SCAN, C-LOOK, PCTP.
    struct cas {
        const char* requetes;
        std::vector<int> servies;
    };
    const cas table[] = {
        // 275 tracks from the head, more than the disk's 200: PCTR never chooses it.
        {"0 400 2\n1 140 2\n", {0, 1, 1, 1, 1, 1, 1}},
        // 125 tracks away: PCTR takes it and waits on track 200 for good.
        {"0 250 2\n1 140 2\n", {0, 0, 1, 1, 1, 1, 1}},
        // A sector the disk does not have, on one of its tracks: SCAN stays on that track.
        {"0 130 20\n1 140 2\n", {0, 0, 0, 1, 1, 1, 1}},
        // Track 0: FIFO's head goes there and serves it, as in the program.
        {"0 0 2\n1 140 2\n", {2, 0, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : table) {
        const nlohmann::json j = json_de("--policies all", c.requetes);
        std::vector<int> servies;
        for (const auto& s : j["strategies"])
            servies.push_back(s["served"]);
        EXPECT_EQ(servies, c.servies) << c.requetes;
    }
}

TEST(batch, equal_times_keep_the_file_order_or_the_entry_screen_order) {
    const std::string fichier = "0 130 2\n1 125 6\n1 125 8\n1 125 10\n";
    // The entry screen lists A, B, C typed at one time as C, A, B.
    EXPECT_EQ(json_de("--policies fifo", fichier)["strategies"][0]["order"],
              (std::vector<int>{130, 125, 125, 125}));
    const auto entree = logs(json_de("--policies fifo", fichier))[0];
    const auto dossier = logs(json_de("--policies fifo --order file", fichier))[0];
    ASSERT_EQ(entree.size(), 4u);
    ASSERT_EQ(dossier.size(), 4u);
    std::vector<int> secteurs_entree, secteurs_fichier;
    for (size_t i = 1; i < 4; ++i) {
        secteurs_entree.push_back(entree[i][2]);
        secteurs_fichier.push_back(dossier[i][2]);
    }
    EXPECT_EQ(secteurs_entree, (std::vector<int>{10, 6, 8}));
    EXPECT_EQ(secteurs_fichier, (std::vector<int>{6, 8, 10}));
}

// One language a run: the table and the steps in English name PCTR SSTF and PCTP SATF and
// write decimal points; French, the default, is as it always was; the JSON and CSV are the
// same bytes in either.
TEST(batch, the_table_and_the_steps_are_written_in_the_runs_language) {
    const resultat fr = lancer("--defaults");
    const resultat en = lancer("--defaults --lang en");
    ASSERT_EQ(en.code, 0) << en.erreurs;
    EXPECT_EQ(fr.sortie.rfind("Passes (temps): 23437\n", 0), 0u);
    EXPECT_NE(fr.sortie.find("\nPCTR         700,7 ms       9"), std::string::npos) << fr.sortie;
    EXPECT_EQ(en.sortie.rfind("Passes: 23437\n", 0), 0u);
    EXPECT_NE(en.sortie.find("\nSSTF         700.7 ms       9"), std::string::npos) << en.sortie;
    EXPECT_NE(en.sortie.find("\nSSTF completion log\n"), std::string::npos);
    EXPECT_EQ(en.sortie.find("PCTR"), std::string::npos);
    EXPECT_EQ(en.sortie.find(','), std::string::npos);

    const std::string queue = "--queue 98,183,37,122,14,124,65,67 --head 53 --policies all --steps";
    const resultat steps = lancer(queue + " --lang en");
    EXPECT_NE(steps.sortie.find("\nSATF               236  65 67"), std::string::npos)
        << steps.sortie;
    EXPECT_NE(steps.sortie.find("\nSSTF: the nearest request next\n"), std::string::npos);
    EXPECT_EQ(steps.sortie.find("PCT"), std::string::npos) << steps.sortie;
    for (const std::string& args : {std::string("--defaults"), queue})
        for (const char* format : {" --format json", " --format csv"})
            EXPECT_EQ(lancer(args + format + " --lang en").sortie, lancer(args + format).sortie)
                << args << format;
}

TEST(batch, the_language_comes_from_the_option_then_the_environment) {
    struct cas {
        const char* environnement;
        const char* args;
        int code;
        const char* attendu; // the start of the output, or of the message
    };
    const cas cases[] = {
        {"SIMDISQUE_LANG=en", "--defaults", 0, "Passes: "},
        {"SIMDISQUE_LANG=en", "--defaults --lang fr", 0, "Passes (temps): "},
        {"SIMDISQUE_LANG=fr", "--defaults --lang en", 0, "Passes: "},
        {"SIMDISQUE_LANG=", "--defaults", 0, "Passes (temps): "},
        {"SIMDISQUE_LANG=EN", "--defaults", 2,
         "simdisque-batch: SIMDISQUE_LANG: unknown language \"EN\""},
        {"SIMDISQUE_LANG=EN", "--defaults --lang en", 0, "Passes: "},
        {"SIMDISQUE_LANG=fr", "--defaults --lang de", 2,
         "simdisque-batch: --lang: \"de\" is not one of fr, en"},
    };
    const std::string out = dans_dossier("langue.out"), err = dans_dossier("langue.err");
    for (const cas& c : cases) {
        const std::string commande = std::string("env ") + c.environnement + " '" +
                                     SIMDISQUE_BATCH + "' " + c.args + " > '" + out + "' 2> '" +
                                     err + "'";
        const int statut = std::system(commande.c_str());
        ASSERT_TRUE(WIFEXITED(statut));
        EXPECT_EQ(WEXITSTATUS(statut), c.code) << c.environnement << " " << c.args;
        const std::string texte = lire(c.code == 0 ? out : err);
        EXPECT_EQ(texte.rfind(c.attendu, 0), 0u) << c.environnement << " " << c.args << texte;
        if (c.code != 0) {
            EXPECT_EQ(lire(out), "");
        }
    }
}

TEST(batch, an_exercise_is_the_same_for_a_seed_on_every_machine) {
    const resultat r = lancer("--exercise 1");
    ASSERT_EQ(r.code, 0) << r.erreurs;
    // SplitMix64 from seed 1, drawn uniformly by rejection: head, direction, queue.
    EXPECT_NE(r.sortie.find("a disk of 200 cylinders, 0..199; the head is on cylinder 65, "
                            "moving down.\nRequests, in arrival order: 190, 35, 161, 48, 45, "
                            "133, 120, 150.\n"),
              std::string::npos)
        << r.sortie;
    EXPECT_EQ(lancer("--exercise 1").sortie, r.sortie);
    EXPECT_NE(lancer("--exercise 2").sortie, r.sortie);

    // The question alone names the variant each policy is, and not the command that
    // answers it; the answers are the posed command's own output.
    EXPECT_NE(r.sortie.find("service order:\n  FIFO (FCFS): the requests in arrival order\n"
                            "  PCTR (SSTF): the nearest request next\n"
                            "  SCAN: sweeps on to the end cylinder before it turns\n"),
              std::string::npos)
        << r.sortie;
    EXPECT_EQ(r.sortie.find("simdisque-batch"), std::string::npos) << r.sortie;
    const std::string commande = "--queue 190,35,161,48,45,133,120,150 --head 65 --cylinders 200 "
                                 "--direction down";
    const resultat reponses = lancer("--exercise 1 --answers");
    EXPECT_EQ(reponses.sortie.rfind(r.sortie, 0), 0u) << reponses.sortie;
    EXPECT_NE(reponses.sortie.find("\nPosed by:\n  simdisque-batch " + commande + "\n"),
              std::string::npos);
    EXPECT_NE(reponses.sortie.find("Answers:\n" + lancer(commande).sortie), std::string::npos)
        << reponses.sortie;

    // JSON, with the chosen policies carried into the command.
    const resultat j = lancer("--exercise 7 --cylinders 5000 --size 12 --answers --policies "
                              "sstf,scan --format json");
    ASSERT_EQ(j.code, 0) << j.erreurs;
    const nlohmann::json doc = nlohmann::json::parse(j.sortie);
    const auto file = doc["queue"].get<std::vector<int64_t>>();
    ASSERT_EQ(file.size(), 12u);
    std::vector<int64_t> tries = file;
    std::sort(tries.begin(), tries.end());
    EXPECT_EQ(std::adjacent_find(tries.begin(), tries.end()), tries.end()); // distinct
    for (const int64_t c : file) {
        EXPECT_GE(c, 0);
        EXPECT_LT(c, 5000);
        EXPECT_NE(c, doc["head"].get<int64_t>());
    }
    EXPECT_EQ(doc["policies"][0]["variant"], "PCTR (SSTF): the nearest request next");
    EXPECT_FALSE(json_de("--exercise 7").contains("command"));
    std::string commande_json = doc["command"];
    ASSERT_EQ(commande_json.rfind("simdisque-batch ", 0), 0u);
    EXPECT_NE(commande_json.find(" --policies pctr,scan"), std::string::npos) << commande_json;
    const nlohmann::json posee = json_de(commande_json.substr(16));
    EXPECT_EQ(posee, doc["answers"]);
}

// Every console block of docs/BATCH.md: "$ simdisque-batch ARGS", then its output.
TEST(batch, the_documented_commands_print_what_the_documentation_shows) {
    std::istringstream doc(lire(std::string(DOSSIER_DOCS) + "/BATCH.md"));
    std::string ligne;
    int blocs = 0;
    while (std::getline(doc, ligne)) {
        if (ligne != "```console") continue;
        std::string commande;
        ASSERT_TRUE(std::getline(doc, commande));
        const std::string invite = "$ simdisque-batch ";
        ASSERT_EQ(commande.rfind(invite, 0), 0u) << commande;
        std::string attendu;
        while (std::getline(doc, ligne) && ligne != "```")
            attendu += ligne + "\n";
        const std::string base = std::string(DOSSIER_ESSAIS) + "/doc" + std::to_string(++blocs);
        const std::string appel = "cd '" + std::string(DOSSIER_DOCS) + "' && '" + SIMDISQUE_BATCH +
                                  "' " + commande.substr(invite.size()) + " < /dev/null > '" +
                                  base + ".out' 2> '" + base + ".err'";
        EXPECT_EQ(std::system(appel.c_str()), 0) << commande << "\n" << lire(base + ".err");
        EXPECT_EQ(lire(base + ".out"), attendu) << commande;
    }
    EXPECT_GT(blocs, 0);
}

} // namespace

namespace {

TEST(batch, version_as_the_program_gives_it) {
    const resultat r = lancer("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.sortie.starts_with("simdisque-batch ")) << r.sortie;
    EXPECT_EQ(r.sortie.back(), '\n');
}

TEST(batch, a_closed_standard_input_is_no_empty_file) {
    const std::string err = dans_dossier("stdin_ferme.err");
    for (const auto& [args, faute] :
         {std::pair{"-", "standard input: read error"},
          std::pair{"--queue-file - --head 5", "--queue-file: standard input: cannot read"}}) {
        const std::string commande =
            std::string("'") + SIMDISQUE_BATCH + "' " + args + " <&- > /dev/null 2> '" + err + "'";
        const int statut = std::system(commande.c_str());
        ASSERT_TRUE(WIFEXITED(statut));
        EXPECT_EQ(WEXITSTATUS(statut), 2) << args;
        EXPECT_NE(lire(err).find(faute), std::string::npos) << lire(err);
    }
}

// Response times summed past 64 bits: the mean stays the true one, positive.
TEST(batch, response_times_summing_past_64_bits_keep_a_true_mean) {
    const resultat r = lancer("--defaults --clock wide --tracks 2147483647 --sectors 2147483647 "
                              "--track-time 214748364.7 --sector-time 214748364.7 --max-ms "
                              "922337203685477580.7 --policies fifo --format csv");
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(r.sortie.find(",-"), std::string::npos) << r.sortie;
}

} // namespace

namespace {

// A run that can no longer change anything until its next arrival or its end costs one
// round of it: FIFO chasing track 250 of a 200-track disk, PCTR held at track 200 for it,
// the sweeps with nothing they may serve. The figures after ten hours of it are those the
// run made tick by tick gave (stated here); the widest limit ends at once, its chart too.
TEST(batch, a_chase_off_the_disk_is_carried_to_the_next_arrival_and_to_the_limit) {
    const nlohmann::json j =
        json_de("--clock wide --max-ms 36001000 --policies all", "0 250 2\n36000000 140 2\n");
    EXPECT_EQ(j["temps"], 360010000);
    struct attendu {
        const char* nom;
        int served;
        int64_t tempsdernier, track_moves, sector_moves;
    };
    const attendu table[] = {
        {"FIFO", 0, 0, 0, 0},
        {"PCTR", 0, 0, 0, 0},
        {"SCAN", 1, 360008485, 8780691, 14},
        {"LOOK", 1, 360000769, 15, 14},
        {"C-SCAN", 1, 360000769, 15, 14},
        {"C-LOOK", 1, 360000769, 15, 14},
        {"PCTP", 1, 360000768, 15, 14},
    };
    ASSERT_EQ(j["strategies"].size(), std::size(table));
    for (size_t i = 0; i < std::size(table); ++i) {
        const nlohmann::json& s = j["strategies"][i];
        EXPECT_EQ(s["name"], table[i].nom);
        EXPECT_EQ(s["served"], table[i].served) << table[i].nom;
        EXPECT_EQ(s["tempsdernier"], table[i].tempsdernier) << table[i].nom;
        EXPECT_EQ(s["track_moves"], table[i].track_moves) << table[i].nom;
        EXPECT_EQ(s["sector_moves"], table[i].sector_moves) << table[i].nom;
    }
    const std::string graphique = std::string(DOSSIER_ESSAIS) + "/chasse.svg";
    const resultat r = lancer(
        "--clock wide --max-ms 922337203685477580.7 --policies all --chart '" + graphique + "'",
        "0 250 2\n");
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_NE(r.sortie.find("Passes (temps): 9223372036854775807\n"), std::string::npos)
        << r.sortie;
    EXPECT_NE(lire(graphique).find("data-policy=\"FIFO\""), std::string::npos);
}

} // namespace
