// simdisque-lab validate, and the closed loops of run, as their users run them: a
// measurement replayed on a hand-worked fixture, its figures of merit in each format, the
// empty subset, the per-request lines and the chart, the refusals, and a real drive's
// trace end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/modelled/launcher.h"

namespace {

using json = nlohmann::ordered_json;

// On the ostep disk (3 tracks of 12 sectors, 30 ms a sector, 40 ms a track, the head
// halfway through sector 6 at time 0), one request at a time, each issued NEXT_US after
// the previous one completes. Worked by hand:
//   block 0 (track 0, sector 0), issued at 0: 5.5 sectors of rotation and one of transfer,
//     done at 195 (response 195);
//   block 30 (track 2, sector 6), issued at 195 + 0: seek 80 to 275, the head at 3.667:
//     70 ms, done at 375 (180);
//   block 6 (track 0, sector 6), issued at 375 + 10: seek 80 to 465, the head at 10: 240
//     ms, done at 735 (350).
// Measured 195, 100 and 300: sorted, the simulated 180, 195, 350 stand 80, 0 and 50 ms
// from the measured 100, 195, 300.
const char* const three = "R Hit 0 1 195000 0\n"
                          "R Miss 30 1 100000.000 10000\n"
                          "W Hit 6 1 300000 0\n";

double rms_all = std::sqrt((80.0 * 80 + 0 + 50.0 * 50) / 3);

// A CSV file's lines, split at their commas (the lab's CSV quotes nothing).
std::vector<std::vector<std::string>> csv_rows(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(read_text(path));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(cell);
    }
    return rows;
}

TEST(validate, a_replay_gives_the_hand_worked_figures_of_merit) {
    write_text("three.trace", three);
    const Outcome r = run_lab("validate --disk ostep --from validate three.trace --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "command", "disk", "workload", "requests",
                                              "rms_ms", "baseline_rms_ms", "disksim_rms_ms",
                                              "cache_hits", "all", "reads", "writes"}));
    EXPECT_EQ(j["requests"], 3);
    EXPECT_NEAR(j["rms_ms"].get<double>(), rms_all, 1e-9);
    // The plain disk has no cache and no overhead: its mechanics are all of it.
    EXPECT_NEAR(j["baseline_rms_ms"].get<double>(), rms_all, 1e-9);
    EXPECT_TRUE(j["disksim_rms_ms"].is_null());
    EXPECT_EQ(j["workload"]["format"], "validate");
    EXPECT_EQ(j["workload"]["closed"], 1);
    EXPECT_EQ(j["workload"]["think"], "trace");
    const json& all = j["all"];
    EXPECT_EQ(all["requests"], 3);
    EXPECT_NEAR(all["measured"]["mean_ms"].get<double>(), 595.0 / 3, 1e-9);
    EXPECT_NEAR(all["simulated"]["mean_ms"].get<double>(), 725.0 / 3, 1e-9);
    EXPECT_NEAR(all["simulated"]["p50_ms"].get<double>(), 195, 1e-9);
    EXPECT_NEAR(all["simulated"]["p90_ms"].get<double>(), 350, 1e-9);
    EXPECT_NEAR(all["measured"]["max_ms"].get<double>(), 300, 1e-9);
    EXPECT_NEAR(j["reads"]["rms_ms"].get<double>(), std::sqrt(80.0 * 80 / 2), 1e-9);
    EXPECT_EQ(j["writes"]["requests"], 1);
    EXPECT_NEAR(j["writes"]["rms_ms"].get<double>(), 50, 1e-9);

    // The same figures in the CSV and the table.
    const Outcome csv = run_lab("validate --disk ostep --from validate three.trace --format csv");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
              "subset,requests,measured_mean_ms,measured_p50_ms,measured_p90_ms,measured_p99_ms,"
              "measured_max_ms,simulated_mean_ms,simulated_p50_ms,simulated_p90_ms,"
              "simulated_p99_ms,simulated_max_ms,rms_ms,baseline_rms_ms,disksim_rms_ms");
    EXPECT_NE(csv.out.find("\nwrites,1,300,300,300,300,300,350,350,350,350,350,50,50,\n"),
              std::string::npos)
        << csv.out;
    const Outcome table = run_lab("validate --disk ostep --from validate three.trace");
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("all       measured"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("all                     54.467"), std::string::npos) << table.out;
}

TEST(validate, the_request_lines_set_the_measured_time_beside_the_simulated_one) {
    write_text("lines.trace", three);
    const Outcome r = run_lab(
        "validate --disk ostep --from validate lines.trace --requests lines.csv --cdf lines.svg");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string csv = read_text(in_test_dir("lines.csv"));
    EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
              "request,block,arrival_ms,start_ms,end_ms,cylinder,sector,sectors,op,seek_cylinders,"
              "seek_ms,latency_ms,transfer_ms,response_ms,measured_ms,baseline_ms,cache_hit\n");
    EXPECT_EQ(occurrences(csv, "\n"), 4u);
    // The third request, issued 10 ms after the second completes.
    EXPECT_NE(csv.find("\n2,6,385,385,735,0,6,1,W,2,80,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",350,300,350,0\n"), std::string::npos) << csv;
    const std::string svg = read_text(in_test_dir("lines.svg"));
    EXPECT_TRUE(well_formed_xml(svg));
    EXPECT_EQ(occurrences(svg, "<g class=\"curve\""), 3u);
    for (const char* name : {"measured", "simulated", "mechanics alone"})
        EXPECT_NE(svg.find(std::string("data-policy=\"") + name + "\""), std::string::npos);
}

TEST(validate, an_empty_subset_is_null_empty_or_a_dash) {
    write_text("reads.trace", "R Hit 0 1 195000 0\nR Hit 30 1 180000 0\n");
    const Outcome j = run_lab("validate --disk ostep --from validate reads.trace --format json");
    ASSERT_EQ(j.status, 0) << j.err;
    EXPECT_TRUE(json::parse(j.out)["writes"].is_null());
    EXPECT_NEAR(json::parse(j.out)["rms_ms"].get<double>(), 0, 1e-9);
    const Outcome c = run_lab("validate --disk ostep --from validate reads.trace --format csv");
    EXPECT_NE(c.out.find("\nwrites,0,,,,,,,,,,,,,\n"), std::string::npos) << c.out;
    const Outcome t = run_lab("validate --disk ostep --from validate reads.trace");
    EXPECT_NE(t.out.find("writes    measured           0         \u2013         \u2013"),
              std::string::npos)
        << t.out;
    EXPECT_EQ(t.out.find("nan"), std::string::npos);
}

TEST(validate, bad_input_is_named_with_status_2_and_nothing_on_standard_output) {
    write_text("off.trace", "R Hit 0 1 1 0\nR Hit 40 1 1 0\n");
    write_text("ok.trace", "R Hit 0 1 1 0\n");
    const std::pair<const char*, const char*> cases[] = {
        {"validate --disk ostep --from validate off.trace",
         "off.trace:2: block 40 is beyond the disk's end (36 blocks)"},
        {"validate --disk ostep ok.trace", "validate: --from validate is required"},
        {"validate --disk ostep --from disksim ok.trace",
         "--from \"disksim\": validate replays a measurement"},
        {"validate --disk ostep --from validate", "validate: TRACE is required"},
        {"validate --disk ostep --from validate ok.trace --requests ok.trace",
         "ok.trace"}, // an output over its input
        {"validate --disk ostep --from validate missing.trace", "missing.trace: cannot be read"},
        {"validate --disk ostep --from validate ok.trace --format xml", "--format \"xml\""},
        {"run --disk ostep --from validate ok.trace --closed 2", "--closed: a validate trace is"},
        {"run --disk ostep --from validate ok.trace --device 0", "--device \"0\""},
        {"run --disk ostep --think 5", "--think: the wait of a closed workload"},
        {"run --disk ostep --closed 2 --arrivals poisson:5", "--arrivals: --closed replaces"},
        {"run --disk ostep --closed 0", "--closed \"0\": out of range"},
        {"run --disk ostep --closed 1 --think exp:-1", "--think \"exp:-1\""},
        {"sweep --disk ostep --rates 1,2 --out sw --closed 2", "--closed"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args);
        const Outcome r = run_lab(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST(closed, one_outstanding_waits_for_each_completion_and_its_think_time) {
    // The fixture above's requests, in a request file whose times are ignored: issued at 0,
    // at 195 + 10 and at 375 + 10, they end at 195, 375 and 735.
    write_text("closed.txt", "7 0 1 R\n3 30 1 R\n5 6 1 W\n");
    const Outcome r = run_lab("run --disk ostep --policies fcfs --closed 1 --think 10 "
                              "--requests closed.csv --format json closed.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["workload"]["closed"], 1);
    EXPECT_EQ(j["workload"]["think"], "10");
    const json& p = j["policies"][0];
    // Issued at 205, the second finds the head at sector 4: 60 ms of rotation.
    EXPECT_NEAR(p["mean_ms"].get<double>(), (195 + 170 + 350) / 3.0, 1e-9);
    // The achieved throughput: three requests in 735 ms.
    EXPECT_NEAR(p["throughput_per_s"].get<double>(), 3 / 0.735, 1e-9);
    // Each request's issue (its arrival_ms), start and end, by the CSV's column names.
    const std::vector<std::vector<std::string>> rows = csv_rows(in_test_dir("closed.csv"));
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::string> columns = {"request", "arrival_ms", "start_ms", "end_ms"};
    const std::vector<std::vector<std::string>> want = {
        {"0", "0", "0", "195"}, {"1", "205", "205", "375"}, {"2", "385", "385", "735"}};
    for (size_t i = 0; i < want.size(); ++i)
        for (size_t c = 0; c < columns.size(); ++c) {
            const auto at = std::find(rows[0].begin(), rows[0].end(), columns[c]);
            ASSERT_NE(at, rows[0].end()) << columns[c];
            EXPECT_EQ(rows[i + 1][static_cast<size_t>(at - rows[0].begin())], want[i][c])
                << "request " << i << ", " << columns[c];
        }

    // As many outstanding as there are requests, without a think time: all at 0, as the
    // open run of the same requests at time 0.
    write_text("open.txt", "0 0 1 R\n0 30 1 R\n0 6 1 W\n");
    const Outcome all = run_lab("run --disk ostep --policies fcfs,sstf --closed 3 --format csv "
                                "closed.txt");
    const Outcome open = run_lab("run --disk ostep --policies fcfs,sstf --format csv open.txt");
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, open.out);
}

TEST(closed, exponential_think_times_come_from_the_seed_and_repeat) {
    const std::string args = "run --disk hp97560 --policies fcfs,satf --closed 4 --think exp:5 "
                             "--count 2000 --format json";
    const Outcome a = run_lab(args + " --seed 3");
    const Outcome b = run_lab(args + " --seed 3 --jobs 1");
    const Outcome c = run_lab(args + " --seed 4");
    ASSERT_EQ(a.status, 0) << a.err;
    const json ja = json::parse(a.out), jb = json::parse(b.out), jc = json::parse(c.out);
    EXPECT_EQ(ja["policies"], jb["policies"]);
    EXPECT_NE(ja["policies"], jc["policies"]);
    EXPECT_EQ(ja["workload"]["think"], "exp:5");
    // Four outstanding keep the disk busier than one would, and SATF finds more to choose.
    const json& fcfs = ja["policies"][0];
    const json& satf = ja["policies"][1];
    EXPECT_GT(satf["throughput_per_s"].get<double>(), fcfs["throughput_per_s"].get<double>());
    // A request file takes --seed for its think times.
    write_text("seeded.txt", "0 0 8 R\n0 800000 8 R\n0 1600000 8 W\n");
    const Outcome f = run_lab("run --disk hp97560 --closed 1 --think exp:5 --seed 9 seeded.txt");
    EXPECT_EQ(f.status, 0) << f.err;
}

// A real drive's measurement replayed on its described drive: every request, reads and
// writes apart, a figure of merit, and DiskSim's beside it.
TEST(validate, a_real_drive_runs_its_trace_end_to_end) {
    const std::string folder = std::string(SHARED_DRIVES) + "/cheetah9LP";
    if (!std::filesystem::exists(folder + "/cheetah9LP.trace"))
        GTEST_SKIP() << "no " << folder << "/cheetah9LP.trace";
    const Outcome r = run_lab("validate --disk " + folder + "/cheetah9LP.parv --from validate " +
                              folder + "/cheetah9LP.trace --format json");
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    EXPECT_EQ(j["requests"], 10000);
    EXPECT_EQ(j["reads"]["requests"].get<int>() + j["writes"]["requests"].get<int>(), 10000);
    EXPECT_EQ(j["disksim_rms_ms"], 0.107);
    const double rms = j["rms_ms"].get<double>();
    EXPECT_TRUE(rms > 0 && std::isfinite(rms)) << rms;
    EXPECT_TRUE(std::isfinite(j["baseline_rms_ms"].get<double>()));
}

// A drive file whose overheads are 1e307 ms: its replay's squares, and the mechanics' alone
// for a head switch of 1e300, pass the largest double. Refused, as a run's are, where the
// table ran 300 digits together, the JSON held nan and the CSV inf.
TEST(validate, times_past_the_largest_double_are_refused_in_every_format) {
    const Outcome shown = run_lab("drive show --disk " + std::string(DATA_DRIVES) +
                                  "/cheetah9LP/cheetah9LP.parv --format json");
    ASSERT_EQ(shown.status, 0) << shown.err;
    json drive = json::parse(shown.out);
    for (auto& [key, value] : drive["overheads"].items())
        if (key.rfind("read_", 0) == 0 && key.find("after") != std::string::npos) value = 1e307;
    write_text("slow_overheads.json", drive.dump());
    drive = json::parse(shown.out);
    drive["head_switch_ms"] = 1e300;
    write_text("slow_switch.json", drive.dump());
    write_text("reads3.trace", "R Hit 0 8 1000 0\nR Hit 5000 8 2000 0\nR Hit 900000 8 900 0\n");
    for (const char* disk : {"slow_overheads.json", "slow_switch.json"})
        for (const char* format : {"table", "json", "csv"}) {
            SCOPED_TRACE(std::string(disk) + " " + format);
            const Outcome r = run_lab(std::string("validate --disk ") + disk +
                                      " --from validate reads3.trace --format " + format);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("overflow"), std::string::npos) << r.err;
        }
}

} // namespace

namespace {

// A described drive's open run is held to the saturation rule as the plain disk's is; a
// closed loop, busy all the time by design, is not.
TEST(closed, a_drive_overloaded_is_saturated_and_a_closed_loop_is_not) {
    const std::string parv = std::string(DATA_DRIVES) + "/cheetah9LP/cheetah9LP.parv";
    const Outcome open = run_lab("run --disk " + parv +
                                 " --arrivals poisson:300 --count 3000 --policies fcfs "
                                 "--format json");
    ASSERT_EQ(open.status, 0) << open.err;
    EXPECT_EQ(json::parse(open.out)["policies"][0]["saturated"], true);
    const Outcome closed =
        run_lab("run --disk " + parv + " --closed 8 --count 3000 --policies fcfs --format json");
    ASSERT_EQ(closed.status, 0) << closed.err;
    const json doc = json::parse(closed.out);
    const json& p = doc["policies"][0];
    EXPECT_GT(p["utilisation"].get<double>(), 0.99);
    EXPECT_EQ(p["saturated"], false);
}

} // namespace

namespace {

// Two requests always outstanding without a think time keep the disk busy from the first
// issue on: with a warm-up too, whose end the closed run learns only as it reaches it.
TEST(closed, a_warm_up_leaves_the_loop_busy_all_the_time_it_counts) {
    for (const char* warmup : {"0", "100", "999"}) {
        SCOPED_TRACE(warmup);
        const Outcome r = run_lab(std::string("run --disk hp97560 --closed 2 --count 1000 ") +
                                  "--policies fcfs,sstf --format json --warmup " + warmup);
        ASSERT_EQ(r.status, 0) << r.err;
        const json doc = json::parse(r.out);
        for (const json& p : doc["policies"])
            EXPECT_NEAR(p["utilisation"].get<double>(), 1, 1e-9) << p["name"];
    }
}

} // namespace

namespace {

// Runs simdisque-lab under an address-space limit of `kilobytes`; the sanitizers' shadow
// memory takes more than any such limit, so their builds skip.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer);
#else
constexpr bool sanitized = false;
#endif

Outcome run_lab_within(const std::string& args, long kilobytes) {
    const std::string base = in_test_dir(test_name());
    const std::string command = std::string("cd '") + TEST_DIR + "' && ulimit -v " +
                                std::to_string(kilobytes) + " && '" + SIMDISQUE_LAB + "' " + args +
                                " > '" + base + ".out' 2> '" + base + ".err'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(base + ".out"),
            read_text(base + ".err")};
}

// A described drive lays a request out sector by sector: one of 10^8 sectors held 2.4 GB,
// and past the memory the run ended in std::bad_alloc's abort, or the system's kill. It is
// refused before the run, naming the figures, in run, sweep and validate alike.
TEST(Validate, ARequestLargerThanTheMemoryIsRefusedOnADescribedDrive) {
    if (sanitized) GTEST_SKIP() << "an address-space limit and the sanitizers' shadow memory";
    const Outcome shown = run_lab("drive show --disk " + std::string(DATA_DRIVES) +
                                  "/cheetah9LP/cheetah9LP.parv --format json");
    ASSERT_EQ(shown.status, 0) << shown.err;
    // Two cylinders of 65536 surfaces of 65535 blocks: 8.6 x 10^9 blocks.
    json drive = json::parse(shown.out);
    drive["cylinders"] = 2;
    drive["surfaces"] = 65536;
    drive["block_count"] = 2ull * 65536 * 65535;
    json zone = drive["zones"][0];
    zone["first_cylinder"] = 0;
    zone["last_cylinder"] = 1;
    zone["blocks_per_track"] = 65535;
    zone["spares"] = 0;
    zone["slips"] = json::array();
    drive["zones"] = json::array({zone});
    drive["sparing"] = "none";
    write_text("wide.json", drive.dump());
    write_text("wide.trace", "R Hit 0 100000000 1000 0\n");
    const long limit = 2000000; // 2 GB
    const std::pair<std::string, std::string> cases[] = {
        {"run --disk wide.json --policies fcfs --count 2 --request-size 100000000",
         "simdisque-lab: --request-size 100000000: a described drive lays a request out sector "
         "by sector, which would hold about 2.4 GB (24 bytes a sector x 100000000 sectors)"},
        {"run --disk wide.json --policies fcfs,sstf --jobs 2 --count 2 --request-size "
         "8:0.5/100000000:0.5",
         "(24 bytes a sector x 100000000 sectors x 2 runs at once), more than the"},
        {"sweep --disk wide.json --policies fcfs --rates 1 --replications 2 --jobs 1 --count 2 "
         "--request-size 100000000 --out wide_sweep",
         "--request-size 100000000: a described drive lays a request out sector by sector"},
        {"validate --disk wide.json --from validate wide.trace",
         "simdisque-lab: request 0 (100000000 sectors): a described drive lays"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args);
        const Outcome r = run_lab_within(args, limit);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    // A request within the memory runs.
    const Outcome small = run_lab_within(
        "run --disk wide.json --policies fcfs --count 2 --request-size 1000000", limit);
    EXPECT_EQ(small.status, 0) << small.err;
}

} // namespace
