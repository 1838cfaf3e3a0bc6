// simdisque-lab drive show, run as its users run it: the drive file it writes reads back
// to the same drive, with the same figures and per-request lines as the preset it came
// from; its table; its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

const std::string lab = SIMDISQUE_LAB;
const std::string dir = TEST_DIR;

struct Ran {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test's own files: CTest runs the cases side by side.
std::string own(const std::string& name) {
    return dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." + name;
}

Ran run(const std::string& args) {
    const std::string out = own("out"), err = own("err");
    const int raw = std::system((lab + " " + args + " >" + out + " 2>" + err).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(drive_show, its_drive_file_gives_the_presets_figures_and_request_lines) {
    const std::string file = own("c9.json");
    const Ran shown = run("drive show --disk cheetah9lp --format json");
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.err, "");
    std::ofstream(file, std::ios::binary) << shown.out;
    const Ran again = run("drive show --disk " + file + " --format json");
    EXPECT_EQ(again.out, shown.out);

    const std::string common =
        " --count 400 --arrivals poisson:60 --reads 0.7 --policies fcfs,satf";
    const Ran preset = run("run --disk cheetah9lp --requests " + own("a.csv") + common);
    const Ran json = run("run --disk " + file + " --requests " + own("b.csv") + common);
    ASSERT_EQ(preset.status, 0) << preset.err;
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, preset.out);
    EXPECT_EQ(slurp(own("b.csv")), slurp(own("a.csv")));
}

TEST(drive_show, the_table_has_every_part_of_the_drive) {
    const Ran r = run("drive show --disk hp_c2247a");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* part :
         {"name                              hp_c2247a\n",
          "rpm                               5400\n", "bus_write_block_ms                0.18686\n",
          "zones: 8\n",
          "     8      1794-2050            56      30      0             9             19      "
          "65      3        0\n",
          "  kind                              hplplus10\n",
          "  first_ten_ms                      [2.89, 3.68, 3.81, 3.98, 4.27, 4.65, 4.52, 4.65, "
          "4.82, 4.99]\n",
          "  minimum_seek_delay_ms             0.6\n", "  segment_blocks                    256\n"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    // A seek table: its size and a few of its points.
    const Ran c = run("drive show --disk cheetah9lp");
    EXPECT_NE(c.out.find("  table_ms                          106 points, cylinders (distance) "
                         "and ms:\n    1  0.831\n    2  1.003\n"),
              std::string::npos);
    EXPECT_NE(c.out.find("    ...\n"), std::string::npos);
    const Ran plain = run("drive show --disk hp97560");
    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("seek                              curve:3.24,0.4,8,0.008,383\n"),
              std::string::npos);
}

TEST(drive_show, bad_input_is_refused_with_status_2_and_a_diskspecs_warns) {
    struct Case {
        std::string args, message;
    };
    const std::string bad = own("bad.parv");
    std::ofstream(bad) << "disksim_bus B {\n a = 1\n b = 2 }\n";
    // A drive file that reads but that no run takes: shown, its JSON was a drive file that
    // --disk refused.
    const Ran c9 = run("drive show --disk cheetah9lp --format json");
    std::string no_blocks = c9.out;
    const std::string first_zone = "\"blocks_per_track\": 254";
    ASSERT_NE(no_blocks.find(first_zone), std::string::npos);
    no_blocks.replace(no_blocks.find(first_zone), first_zone.size(), "\"blocks_per_track\": 0");
    const std::string empty = own("no_blocks.json");
    std::ofstream(empty) << no_blocks;
    const Case cases[] = {
        {"drive show --disk cheetah9lp --format xml",
         "simdisque-lab: --format \"xml\": table or json\n"},
        {"drive show --disk hp97560 --format json",
         "simdisque-lab: --disk hp97560: a plain disk, which has no drive file (--format table "
         "shows its fields)\n"},
        {"drive show", "simdisque-lab: drive show: --disk is required, the drive shown\n"},
        {"drive show --disk " + dir + "/none.parv",
         "simdisque-lab: " + dir + "/none.parv: cannot be opened\n"},
        {"drive show --disk " + bad,
         "simdisque-lab: " + bad +
             ":3: expected ',' or '}' after the value of \"a\", found \"b\"\n"},
        {"drive show --disk " + empty,
         "simdisque-lab: --disk " + empty + ": zone 1 has no blocks a track\n"},
        {"drive show --disk " + empty + " --format json",
         "simdisque-lab: --disk " + empty + ": zone 1 has no blocks a track\n"},
        {"run --disk " + empty,
         "simdisque-lab: --disk " + empty + ": zone 1 has no blocks a track\n"},
    };
    for (const Case& c : cases) {
        const Ran r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, c.message) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    const Ran r =
        run(std::string("drive show --disk ") + TEST_DRIVES + "/st41601n/st41601n.diskspecs");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, std::string("simdisque-lab: ") + TEST_DRIVES +
                         "/st41601n/st41601n.diskspecs: a .diskspecs holds the disk alone: any "
                         "cost of the bus it hangs on is not known (read its .parv for it)\n");
    EXPECT_NE(r.out.find("bus_read_block_ms                 null\n"), std::string::npos);
}

} // namespace
