// simdisque-lab as its users run it: the outputs' formats on a hand-worked fixture, runs
// that do not depend on the threads, the sweep's statistics, the exercise, the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "tests/modelled/launcher.h"

namespace {

using ordered = nlohmann::ordered_json;

// The ostep disk (3 tracks of 12 sectors, 30 ms a sector, 40 ms a track, the head halfway
// through sector 6 at time 0) and three requests at time 0. Worked by hand for FCFS:
//   block 0 (track 0, sector 0): no seek, 5.5 sectors of rotation (165 ms), 30 ms of
//     transfer: done at 195;
//   block 30 (track 2, sector 6): seek 80 to 275, the head then at 3.667: 70 ms, done 375;
//   block 6 (track 0, sector 6): seek 80 to 455, the head at 9.667: 250 ms, done at 735.
// Two CSV lines alike, numbers within 1e-9 ms of each other (70 may come out as
// 70.00000000000001: the phase and the sector time are not exact in binary).
bool same_cells(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string p, q;
    while (std::getline(x, p, ',')) {
        if (!std::getline(y, q, ',')) return false;
        if (p == q) continue;
        char* end_p = nullptr;
        char* end_q = nullptr;
        const double u = std::strtod(p.c_str(), &end_p), v = std::strtod(q.c_str(), &end_q);
        if (*end_p || *end_q || std::fabs(u - v) > 1e-9) return false;
    }
    return !std::getline(y, q, ',');
}

const char* const three_requests = "# time block sectors op\n0 0 1 R\n0 30 1 R\n0 6 1 W\n";

TEST(formats, json_gives_the_hand_worked_figures_under_its_keys_in_order) {
    write_text("json3.txt", three_requests);
    const Outcome r = run_lab("run --disk ostep --policies fcfs --format json json3.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const ordered j = ordered::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items())
        keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"version", "command", "disk", "workload", "policies"}));
    EXPECT_EQ(j["command"],
              "simdisque-lab run --disk ostep --policies fcfs --format json json3.txt");
    EXPECT_EQ(j["disk"]["cylinders"], 3);
    EXPECT_EQ(j["disk"]["seek"], "linear:0,40");
    EXPECT_EQ(j["disk"]["phase_sectors"], 6.5);
    EXPECT_EQ(j["workload"]["file"], "json3.txt");
    const ordered& p = j["policies"][0];
    std::vector<std::string> figures;
    for (const auto& [k, v] : p.items())
        figures.push_back(k);
    EXPECT_EQ(figures,
              (std::vector<std::string>{"name",          "served",          "throughput_per_s",
                                        "utilisation",   "mean_ms",         "std_ms",
                                        "cv2",           "p50_ms",          "p90_ms",
                                        "p95_ms",        "p99_ms",          "p999_ms",
                                        "max_ms",        "mean_wait_ms",    "mean_seek_cylinders",
                                        "mean_seek_ms",  "mean_latency_ms", "mean_transfer_ms",
                                        "head_movement", "saturated",       "saturated_reason"}));
    EXPECT_EQ(p["name"], "FCFS");
    EXPECT_EQ(p["served"], 3);
    EXPECT_NEAR(p["mean_ms"].get<double>(), (195 + 375 + 735) / 3.0, 1e-9);
    EXPECT_NEAR(p["p50_ms"].get<double>(), 375, 1e-9);
    EXPECT_NEAR(p["max_ms"].get<double>(), 735, 1e-9);
    EXPECT_NEAR(p["mean_latency_ms"].get<double>(), (165 + 70 + 250) / 3.0, 1e-9);
    EXPECT_NEAR(p["mean_seek_ms"].get<double>(), 160 / 3.0, 1e-9);
    EXPECT_NEAR(p["utilisation"].get<double>(), 1, 1e-12);
    EXPECT_EQ(p["head_movement"], 4);
}

// The arm starts where a book's exercise puts it; the disk object names the start only
// when it was given, so that other runs' documents stay as they were.
TEST(formats, the_arm_starts_where_it_is_placed) {
    write_text("start3.txt", three_requests);
    struct Case {
        const char* options;
        int fcfs_movement, scan_movement;
        const char* direction; // in the disk object; null: no start named
    };
    // Four cylinders: SCAN going up from 2 runs on to 3 before it comes back for 0.
    const Case cases[] = {{"", 4, 2, nullptr},
                          {"--start-cylinder 0", 4, 2, "up"},
                          {"--start-cylinder 2", 6, 4, "up"},
                          {"--start-cylinder 2 --start-direction down", 6, 2, "down"}};
    for (const Case& c : cases) {
        const Outcome r = run_lab(std::string("run --disk ostep --cylinders 4 --policies fcfs,scan "
                                              "--format json ") +
                                  c.options + " start3.txt");
        ASSERT_EQ(r.status, 0) << r.err;
        const ordered j = ordered::parse(r.out);
        EXPECT_EQ(j["policies"][0]["head_movement"], c.fcfs_movement) << c.options;
        EXPECT_EQ(j["policies"][1]["head_movement"], c.scan_movement) << c.options;
        EXPECT_EQ(j["disk"].contains("start_cylinder"), c.direction != nullptr) << c.options;
        if (c.direction) {
            EXPECT_EQ(j["disk"]["start_direction"], c.direction) << c.options;
        }
    }
}

TEST(formats, csv_and_table_give_the_json_numbers) {
    write_text("csv3.txt", three_requests);
    const Outcome json = run_lab("run --disk ostep --policies fcfs,sstf --format json csv3.txt");
    const Outcome csv = run_lab("run --disk ostep --policies fcfs,sstf --format csv csv3.txt");
    const Outcome table = run_lab("run --disk ostep --policies fcfs,sstf csv3.txt");
    ASSERT_EQ(csv.status, 0) << csv.err;
    const ordered j = ordered::parse(json.out);
    std::istringstream lines(csv.out);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header, "policy,served,throughput_per_s,utilisation,mean_ms,std_ms,cv2,p50_ms,"
                      "p90_ms,p95_ms,p99_ms,p999_ms,max_ms,mean_wait_ms,mean_seek_cylinders,"
                      "mean_seek_ms,mean_latency_ms,mean_transfer_ms,head_movement,saturated,"
                      "saturated_reason");
    for (const ordered& p : j["policies"]) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        std::string expected = p["name"].get<std::string>();
        for (const auto& [k, v] : p.items())
            if (k != "name") expected += "," + (v.is_string() ? v.get<std::string>() : v.dump());
        EXPECT_EQ(line, expected);
    }
    // Two decimals, a decimal point, and no saturation notice on the line of a disk always
    // busy: requests all arriving at one instant have no offered rate.
    EXPECT_NE(table.out.find("435.00"), std::string::npos) << table.out;
    std::istringstream rows(table.out);
    std::string row;
    bool fcfs = false;
    while (std::getline(rows, row))
        if (row.rfind("FCFS ", 0) == 0 && row.find("735.00") != std::string::npos) {
            fcfs = true;
            EXPECT_EQ(row.find("saturated"), std::string::npos) << row;
        }
    EXPECT_TRUE(fcfs) << table.out;
}

TEST(formats, request_lines_come_policy_by_policy_in_service_order) {
    write_text("lines3.txt", three_requests);
    const Outcome r = run_lab("run --disk ostep --policies fcfs,sstf --requests lines3.csv "
                              "lines3.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> expected = {
        "policy,request,block,arrival_ms,start_ms,end_ms,cylinder,sector,sectors,op,"
        "seek_cylinders,seek_ms,latency_ms,transfer_ms,response_ms",
        "FCFS,0,0,0,0,195,0,0,1,R,0,0,165,30,195", "FCFS,1,30,0,195,375,2,6,1,R,2,80,70,30,375",
        "FCFS,2,6,0,375,735,0,6,1,W,2,80,250,30,735",
        // SSTF: block 0, then block 6 on the same track (5 sectors: 150 ms), then 30.
        "SSTF,0,0,0,0,195,0,0,1,R,0,0,165,30,195", "SSTF,2,6,0,195,375,0,6,1,W,0,0,150,30,375",
        "SSTF,1,30,0,375,735,2,6,1,R,2,80,250,30,735"};
    std::istringstream csv(read_text(in_test_dir("lines3.csv")));
    std::string line;
    for (const std::string& want : expected) {
        ASSERT_TRUE(std::getline(csv, line));
        EXPECT_TRUE(same_cells(line, want)) << line << "\nwanted " << want;
    }
    EXPECT_FALSE(std::getline(csv, line)) << line;
}

TEST(reproducible, threads_change_no_byte_of_any_output) {
    const std::string common = "run --disk hp97560 --arrivals poisson:45 --count 3000 --seed 7 "
                               "--policies all --format json";
    const Outcome one = run_lab(common + " --jobs 1 --requests one.csv --cdf one.svg");
    const Outcome many = run_lab(common + " --jobs 13 --requests many.csv --cdf many.svg");
    const Outcome again = run_lab(common + " --requests again.csv --cdf again.svg");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(many.status, 0) << many.err;
    const auto strip = [](std::string s) { // the command line names the files apart
        const size_t a = s.find("\"command\""), b = s.find('\n', a);
        return s.erase(a, b - a);
    };
    EXPECT_EQ(strip(one.out), strip(many.out));
    EXPECT_EQ(strip(one.out), strip(again.out));
    const std::string csv = read_text(in_test_dir("one.csv"));
    EXPECT_EQ(occurrences(csv, "\n"), 1 + 13 * 3000u);
    EXPECT_EQ(csv, read_text(in_test_dir("many.csv")));
    EXPECT_EQ(csv, read_text(in_test_dir("again.csv")));
    const std::string svg = read_text(in_test_dir("one.svg"));
    EXPECT_EQ(svg, read_text(in_test_dir("many.svg")));
    EXPECT_TRUE(well_formed_xml(svg));
    EXPECT_EQ(occurrences(svg, "class=\"curve\""), 13u);
}

// Every figure of a sweep's point, and every line of --per-replication, from the same runs
// made one by one with seeds S..S+K-1.
TEST(sweep, points_are_the_runs_of_seeds_s_to_s_plus_k_minus_one_with_students_intervals) {
    const std::string workload = "--disk hp97560 --count 2000 --seed 11 --policies fcfs,satf";
    const Outcome s = run_lab("sweep " + workload +
                              " --rates 20,40 --replications 3 --out pts --per-replication "
                              "pts-runs.csv --figure p99");
    ASSERT_EQ(s.status, 0) << s.err;
    // The same points run one by one, seeds 11, 12 and 13.
    std::map<std::pair<std::string, int>, std::vector<ordered>> runs;
    for (const int rate : {20, 40})
        for (const int seed : {11, 12, 13}) {
            const Outcome r =
                run_lab("run --disk hp97560 --count 2000 --policies fcfs,satf --format json "
                        "--arrivals poisson:" +
                        std::to_string(rate) + " --seed " + std::to_string(seed));
            ASSERT_EQ(r.status, 0) << r.err;
            const ordered j = ordered::parse(r.out);
            for (const ordered& p : j["policies"])
                runs[{p["name"].get<std::string>(), rate}].push_back(p);
        }
    const auto cells_of = [](const std::string& line) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        std::string cell;
        while (std::getline(in, cell, ','))
            cells.push_back(cell);
        return cells;
    };
    std::istringstream csv(read_text(in_test_dir("pts.csv")));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "policy,rate_per_s,mean_ms,mean_ci95_ms,p95_ms,p95_ci95_ms,utilisation,p50_ms,"
                    "p50_ci95_ms,p99_ms,p99_ci95_ms,p999_ms,p999_ci95_ms,max_ms,max_ci95_ms,cv2,"
                    "cv2_ci95,utilisation_ci95");
    const std::vector<std::string> keys = cells_of(line);
    constexpr double t2 = 4.302652730; // Student's t, 2 degrees of freedom, 97.5 %
    int rows = 0;
    while (std::getline(csv, line)) {
        ++rows;
        const std::vector<std::string> cells = cells_of(line);
        ASSERT_EQ(cells.size(), keys.size()) << line;
        const auto& samples = runs[{cells[0], std::stoi(cells[1])}];
        ASSERT_EQ(samples.size(), 3u) << line;
        for (size_t k = 2; k < keys.size(); ++k) {
            // "p99_ci95_ms" is the half-width of "p99_ms", "cv2_ci95" of "cv2".
            std::string figure = keys[k];
            const size_t ci = figure.find("_ci95");
            if (ci != std::string::npos) figure.erase(ci, 5);
            double x[3];
            for (int i = 0; i < 3; ++i)
                x[i] = samples[i][figure].get<double>();
            const double mean = (x[0] + x[1] + x[2]) / 3;
            double ss = 0;
            for (const double xi : x)
                ss += (xi - mean) * (xi - mean);
            const double want =
                ci == std::string::npos ? mean : t2 * std::sqrt(ss / 2) / std::sqrt(3.0);
            EXPECT_NEAR(std::stod(cells[k]), want, 1e-6 * want + 1e-12) << keys[k] << ": " << line;
        }
    }
    EXPECT_EQ(rows, 4);
    // A line per run: its own figures, exactly as the run gives them.
    std::istringstream per(read_text(in_test_dir("pts-runs.csv")));
    std::getline(per, line);
    EXPECT_EQ(line, "policy,rate_per_s,replication,seed,mean_ms,p50_ms,p95_ms,p99_ms,p999_ms,"
                    "max_ms,cv2,utilisation,saturated");
    const std::vector<std::string> run_keys = cells_of(line);
    int lines = 0;
    while (std::getline(per, line)) {
        ++lines;
        const std::vector<std::string> cells = cells_of(line);
        ASSERT_EQ(cells.size(), run_keys.size()) << line;
        const ordered& run = runs[{cells[0], std::stoi(cells[1])}].at(std::stoul(cells[2]));
        EXPECT_EQ(std::stoi(cells[3]), 11 + std::stoi(cells[2])) << line;
        for (size_t k = 4; k + 1 < run_keys.size(); ++k)
            EXPECT_EQ(std::stod(cells[k]), run[run_keys[k]].get<double>()) << run_keys[k];
        EXPECT_EQ(cells.back(), run["saturated"].get<bool>() ? "true" : "false") << line;
    }
    EXPECT_EQ(lines, 12);
    const std::string svg = read_text(in_test_dir("pts.svg"));
    EXPECT_TRUE(well_formed_xml(svg));
    EXPECT_NE(svg.find("p99 response (ms)"), std::string::npos);
    const ordered j = ordered::parse(read_text(in_test_dir("pts.json")));
    EXPECT_EQ(j["policies"].size(), 2u);
    EXPECT_EQ(j["replications"], 3);
    std::vector<std::string> json_keys = {"policy"};
    for (const auto& [k, v] : j["policies"][0]["points"][0].items())
        json_keys.push_back(k);
    EXPECT_EQ(json_keys, keys);
    EXPECT_EQ(s.err, ""); // no progress line off a terminal
}

TEST(exercise, its_printed_command_runs_to_its_answers) {
    const Outcome e = run_lab("exercise 42 --count 6 --answers --json");
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(run_lab("exercise 42 --count 6 --answers --json").out, e.out);
    const ordered j = ordered::parse(e.out);
    EXPECT_EQ(j["blocks"].size(), 6u);
    // The command it prints, run by the shell, serves the same requests at the same times.
    const std::string command = j["command"];
    const std::string lab_dir =
        std::string(SIMDISQUE_LAB).substr(0, std::string(SIMDISQUE_LAB).rfind('/'));
    const std::string shell = "cd '" + std::string(TEST_DIR) + "' && export PATH='" + lab_dir +
                              "':$PATH && " + command + " > /dev/null";
    ASSERT_EQ(std::system(shell.c_str()), 0) << shell;
    std::istringstream csv(read_text(in_test_dir("answers.csv")));
    std::string line;
    std::getline(csv, line);
    for (const ordered& a : j["answers"])
        for (const ordered& r : a["requests"]) {
            ASSERT_TRUE(std::getline(csv, line));
            EXPECT_EQ(line.substr(0, line.find(',')), a["policy"].get<std::string>());
            EXPECT_NE(line.find("," + r["end_ms"].dump() + ","), std::string::npos) << line;
            // The block beside the request's index, as the exercise names it.
            const size_t second = line.find(',', line.find(',') + 1) + 1;
            EXPECT_EQ(line.substr(second, line.find(',', second) - second), r["block"].dump())
                << line;
        }
}

// The question alone is what a student is handed: which policy each name means, and not
// the command that answers it, which comes with the answers.
TEST(exercise, the_question_alone_keeps_its_check_for_the_answers) {
    const Outcome q = run_lab("exercise 7 --count 4");
    ASSERT_EQ(q.status, 0) << q.err;
    EXPECT_NE(q.out.find("completes.\n  FCFS: first come, first served\n  SSTF: "),
              std::string::npos)
        << q.out;
    EXPECT_EQ(q.out.find("Check it with"), std::string::npos) << q.out;
    EXPECT_EQ(q.out.find("simdisque-lab"), std::string::npos) << q.out;
    const Outcome a = run_lab("exercise 7 --count 4 --answers");
    EXPECT_EQ(a.out.rfind(q.out, 0), 0u) << a.out;
    EXPECT_NE(a.out.find("\nCheck it with:\n  printf '0 18 1 R"), std::string::npos) << a.out;
    EXPECT_FALSE(ordered::parse(run_lab("exercise 7 --count 4 --json").out).contains("command"));

    // The check run's table: one head, not one heads; the turning speed to six digits, the
    // JSON keeping the double.
    write_text("check7.txt", "0 18 1 R\n");
    const Outcome table = run_lab("run --disk ostep --cylinders 3 --policies fcfs check7.txt");
    EXPECT_NE(table.out.find(" 3 cylinders, 1 head, 12 sectors, 166.667 rpm,"), std::string::npos)
        << table.out;
    const Outcome json =
        run_lab("run --disk ostep --cylinders 3 --policies fcfs --format json check7.txt");
    EXPECT_DOUBLE_EQ(ordered::parse(json.out)["disk"]["rpm"].get<double>(), 10000.0 / 60);
}

struct Refusal {
    const char* shows;
    std::string args;
    std::string input;
    std::string message; // a part of what standard error says
};

TEST(refusals, bad_input_is_named_with_status_2_and_nothing_on_standard_output) {
    write_text("good.txt", three_requests);
    const std::vector<Refusal> cases = {
        {"an unknown preset", "run --disk nope", "", "--disk \"nope\": no such preset"},
        {"a huge policy, quoted shortened", "run --policies " + std::string(100000, 'x'), "",
         "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (100000 characters) is not a policy\n"},
        {"a huge unknown option, quoted shortened", "run --" + std::string(100000, 'x'), "",
         "not expected: --xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (100002 characters)\n"},
        {"a disk without cylinders", "run --cylinders 0", "", "--cylinders"},
        {"a start off the disk", "run --disk ostep --start-cylinder 3", "",
         "--start-cylinder \"3\": out of range (0..2)"},
        {"a start direction of neither way", "run --start-direction left", "",
         "--start-direction \"left\": not up or down"},
        {"a seek curve that is neither form", "run --seek quadratic:1", "", "--seek"},
        {"an unknown policy", "run --policies fcfs,elevator", "", "--policies"},
        {"a file and a generator at once", "run --arrivals poisson:5 good.txt", "", "--arrivals"},
        {"a trace format without a file", "run --from spc", "", "--from"},
        {"a faithful request file", "run --disk ostep -", "0 10 2\n", "standard input:1"},
        {"a block beyond the disk", "run --disk ostep -", "0 36 1 R\n", "standard input:1"},
        {"an unknown format", "run --format xml", "", "--format \"xml\""},
        {"two outputs on one file", "run --requests x.out --cdf x.out", "", "x.out"},
        {"an output over the input", "run --requests good.txt good.txt", "", "is the FILE read"},
        {"an output in no directory", "run --cdf no/such/dir/x.svg", "", "no/such/dir/x.svg"},
        {"a sweep without rates", "sweep --out s", "", "--rates"},
        {"a sweep of one replication", "sweep --rates 10 --replications 1 --out s", "",
         "--replications"},
        {"a sweep of a file", "sweep --rates 10 --out s good.txt", "", "good.txt"},
        {"a negative rate", "sweep --rates 10,-5 --out s", "", "--rates"},
        {"a warm-up of every request", "run --disk ostep --warmup 3 good.txt", "",
         "--warmup 3: leaves none of the 3 requests"},
        {"an exercise without its seed", "exercise", "", "SEED"},
        {"an option of another command", "exercise 3 --disk ostep", "", "--disk"},
        // Named by the command's own rule, where the parser listed the words it did not
        // expect, the value first ("not expected: 2 --closed").
        {"a closed sweep, told why not", "sweep --rates 10 --out s --closed 2", "",
         "simdisque-lab: --closed: a sweep's rates set its arrivals; a closed workload has none\n"},
        {"run's option to validate, named", "validate --disk ostep --from validate x --count=5", "",
         "simdisque-lab: --count: not an option of validate\n"},
        {"run's option to drive show, named", "drive show --disk cheetah9lp --think 3", "",
         "simdisque-lab: --think: not an option of drive show\n"},
        {"no command", "", "", "simdisque-lab: A subcommand is required"},
        {"a misspelt command, named", "runn --count 5", "",
         "simdisque-lab: \"runn\" is not a subcommand (run, sweep, exercise"},
        {"an exercise's seed out of range, blamed on the seed", "exercise 18446744073709551616", "",
         "simdisque-lab: exercise: SEED \"18446744073709551616\": out of range"},
    };
    for (const Refusal& c : cases) {
        const Outcome r = run_lab(c.args, c.input);
        EXPECT_EQ(r.status, 2) << c.shows << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.shows;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.shows << ": " << r.err;
    }
}

TEST(refusals, a_write_that_fails_exits_1_with_its_cause) {
    const Outcome full = run_lab("run --disk ostep --count 5", "", "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("standard output"), std::string::npos) << full.err;
    // The files are complete before anything is printed: a failed one prints nothing.
    const Outcome lines = run_lab("run --disk ostep --count 5 --requests /dev/full");
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lines.out, "");
    EXPECT_NE(lines.err.find("/dev/full"), std::string::npos) << lines.err;
    for (const char* args : {"--help", "--version", "run --help"}) {
        const Outcome o = run_lab(args, "", "/dev/full");
        EXPECT_EQ(o.status, 1) << args;
        EXPECT_EQ(o.err, "simdisque-lab: standard output: write error (No space left on device)\n")
            << args;
    }
}

// A closed standard input is no empty file: the request file "-" cannot be read.
TEST(refusals, a_closed_standard_input_cannot_be_read) {
    const std::string err = in_test_dir("closed_stdin.err");
    for (const char* args : {"run -", "run --from blkparse -"}) {
        const std::string command =
            std::string("'") + SIMDISQUE_LAB + "' " + args + " <&- > /dev/null 2> '" + err + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
        EXPECT_EQ(read_text(err),
                  "simdisque-lab: standard input: cannot be read (Bad file descriptor)\n")
            << args;
    }
}

// A file cut by the file-size limit (ulimit -f) is a failed write: exit 1 naming the cause,
// and no part of it left at its name.
TEST(refusals, a_file_cut_by_the_file_size_limit_exits_1_and_leaves_no_part) {
    const std::string dir = in_test_dir("size_limit");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string command = "cd '" + dir + "' && ulimit -f 4 && '" + SIMDISQUE_LAB +
                                "' run --disk ostep --count 2000 --write-requests w.txt "
                                "--format json > out.json 2> err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_text(dir + "/err"), "simdisque-lab: w.txt: write error (File too large)\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/w.txt"));
    EXPECT_EQ(read_text(dir + "/out.json"), "");
    // A sweep's three files are written whole before any replaces its old one: one cut
    // leaves the old set as it was, not a mix of new and old.
    write_text("size_limit/sweep.csv", "old\n");
    const std::string sweep = "cd '" + dir + "' && ulimit -f 8 && '" + SIMDISQUE_LAB +
                              "' sweep --disk ostep --rates 10,20 --count 2000 --out sweep "
                              "> /dev/null 2> err";
    const int swept = std::system(sweep.c_str());
    ASSERT_TRUE(WIFEXITED(swept));
    EXPECT_EQ(WEXITSTATUS(swept), 1);
    // The limit (4 or 8 KiB, as the shell counts its blocks) lets the CSV through, not the
    // SVG.
    EXPECT_NE(read_text(dir + "/err").find(": write error (File too large)"), std::string::npos);
    EXPECT_EQ(read_text(dir + "/sweep.csv"), "old\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/sweep.json"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/sweep.svg"));
}

// The per-request lines spooled while the policies run fail as the target itself would, and
// the fault names the target, not an anonymous temporary file.
TEST(refusals, a_spool_cut_by_the_file_size_limit_names_its_target) {
    const std::string dir = in_test_dir("spool_limit");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string command = "cd '" + dir + "' && ulimit -f 100 && '" + SIMDISQUE_LAB +
                                "' run --count 5000 --requests big.csv > out.txt 2> err";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_text(dir + "/err"), "simdisque-lab: big.csv: write error (File too large)\n");
    EXPECT_EQ(read_text(dir + "/out.txt"), "");
    // Nothing is left beside the target: the spool was unlinked as it was made.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              2);
}

// "-" is the standard output for an output as for the input: the per-request lines go
// there and the report to the standard error; two outputs cannot share it.
TEST(outputs, dash_is_the_standard_output_for_an_output) {
    const Outcome o =
        run_lab("run --disk ostep --count 3 --policies fcfs --requests - --format csv");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.rfind("policy,request,block,arrival_ms,", 0), 0u) << o.out;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 4);
    EXPECT_EQ(o.err.rfind("policy,", 0), 0u) << o.err; // the report's CSV
    EXPECT_FALSE(std::filesystem::exists(in_test_dir("-")));
    const Outcome two = run_lab("run --disk ostep --count 3 --requests - --cdf -");
    EXPECT_EQ(two.status, 2);
    EXPECT_EQ(two.err, "simdisque-lab: --requests - and --cdf -: only one output can go to the "
                       "standard output\n");
}

// Linux lends memory it does not have, so a run larger than the machine is refused before
// it starts, from its own arithmetic, not left to be killed once it has taken everything.
TEST(refusals, a_run_larger_than_the_machine_is_refused_before_it_starts) {
    const char* commands[] = {
        "sweep --rates 10 --replications 100000 --count 1000000000 --jobs 2 --out big",
        "run --count 100000000000 --policies fcfs,sstf",
    };
    for (const char* args : commands) {
        const Outcome o = run_lab(args);
        EXPECT_EQ(o.status, 2) << args;
        EXPECT_EQ(o.out, "") << args;
        EXPECT_NE(o.err.find(": would hold about "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(" bytes a request x "), std::string::npos) << o.err;
    }
    EXPECT_NE(run_lab(commands[0]).err.find("x 2 points at once), more than the "),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(in_test_dir("big.csv")));
}

// --cdf keeps every policy's responses to the end: counted with the rest (it was not, and
// 5 x 10^6 requests of thirteen policies under a 600 MB address space died of
// std::bad_alloc eight seconds in).
TEST(refusals, a_run_whose_kept_responses_pass_the_memory_is_refused_before_it_starts) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit and the sanitizers' shadow memory";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "an address-space limit and the sanitizers' shadow memory";
#endif
#endif
    const std::string command = "cd '" + std::string(TEST_DIR) + "' && ulimit -v 600000 && '" +
                                SIMDISQUE_LAB +
                                "' run --count 5000000 --jobs 1 --cdf kept.svg > /dev/null 2> '" +
                                in_test_dir("kept.err") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string err = read_text(in_test_dir("kept.err"));
    EXPECT_NE(err.find("--count 5000000: would hold about "), std::string::npos) << err;
    EXPECT_NE(err.find("of RLIMIT_AS"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(in_test_dir("kept.svg")));
}

} // namespace
