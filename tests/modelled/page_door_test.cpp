// The lab page's modelled door (web/lab_modelled.h), built natively: its answers against
// what simdisque-lab itself prints and writes when run with the answer's own command, and
// the OSTEP homework's figures read off its CSV.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "web/lab_modelled.h"

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, which the byte-for-byte comparisons need. A file that
// cannot be opened reads as an empty string, not as an error.
std::string read_text(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The stream is a temporary, closed at the end of the statement, so a command started next reads
// the complete text.
void write_text(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Wraps an argument in single quotes, inside which the shell expands nothing. A quote in the text
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& s) {
    std::string r = "'";
    for (const char c : s)
        r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

// What a finished command left behind; status is its exit code, or -1 when it did not end by
// exiting, as when a signal killed it.
struct Outcome {
    int status;
    std::string out, err;
};

// Each test in a folder of its own, the current one while it runs: the door writes its
// request file there, and the command runs there.
class PageDoor : public ::testing::Test {
  protected:
    // The folder is emptied first, so that a requests.txt or requests.csv from an earlier run
    // cannot be taken for this one's. The old current directory must be noted before the move,
    // since TearDown goes back to it.
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(TEST_DIR) / "page_door" / info->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        before_ = fs::current_path();
        fs::current_path(folder_);
    }
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    void TearDown() override { fs::current_path(before_); }

    // Sends the request through the door as text, as its interface takes it, and parses the reply.
    // A reply that is not JSON makes parse throw, which fails the test.
    json ask(const json& request) {
        const std::string answer = lab::page::modelled_answer(request.dump());
        return json::parse(answer);
    }

    // simdisque-lab with these arguments (argv[0] its name), in the test's folder.
    Outcome run(const std::vector<std::string>& argv) {
        std::string command = "cd " + shell_quoted(folder_.string()) + " && " + SIMDISQUE_LAB;
        // Starts at 1 because argv[0] is only the program's name; the built binary's path stands
        // in its place.
        for (size_t i = 1; i < argv.size(); ++i)
            command += " " + shell_quoted(argv[i]);
        command += " > out.txt 2> err.txt";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(folder_ / "out.txt"),
                read_text(folder_ / "err.txt")};
    }

    // The answer's command run as typed, its request file beside it: it prints the answer's
    // results and writes its CSV, to the byte.
    void matches_the_command(const json& request, const json& answer) {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The fault is read
        // only when the check fails, which is exactly when the key exists.
        ASSERT_FALSE(answer.contains("fault")) << answer["fault"];
        const std::vector<std::string> argv = answer["command"];
        // Guards the two indexed reads below.
        ASSERT_GE(argv.size(), 2u);
        EXPECT_EQ(argv[0], "simdisque-lab");
        EXPECT_EQ(argv[1], "run");
        // Must come before the write below, which puts a file of the same name there for the
        // command to read.
        EXPECT_FALSE(fs::exists(folder_ / "requests.txt")) << "the door leaves its file behind";
        if (request.contains("requests")) {
            EXPECT_EQ(argv.back(), "requests.txt");
            write_text(folder_ / "requests.txt", request["requests"]);
        }
        const Outcome o = run(argv);
        ASSERT_EQ(o.status, 0) << o.err;
        const json printed = json::parse(o.out);
        // Comparing the dumps also checks the order of the keys and the spelling of the numbers: 1
        // and 1.0 are equal as JSON values but differ as text.
        EXPECT_EQ(answer["results"].dump(), printed.dump());
        EXPECT_EQ(answer["results"]["command"], printed["command"]);
        // The command has just written this file in the test's folder, so it can be read only
        // after run.
        EXPECT_EQ(answer["csv"].get<std::string>(), read_text(folder_ / "requests.csv"));
    }

    // folder_ is where the current test's files live; before_ is the directory to return to.
    fs::path folder_, before_;
};

// The CSV's rows, each a map from its header's names.
std::vector<std::map<std::string, std::string>> rows_of(const std::string& csv) {
    std::vector<std::map<std::string, std::string>> rows;
    std::istringstream in(csv);
    std::string line;
    std::vector<std::string> header;
    // Splits at every comma, with no notion of quoting. An empty cell in the middle is kept, but
    // one after a final comma is dropped: "a,,b" gives three cells and "a," gives one.
    const auto cells = [](const std::string& l) {
        std::vector<std::string> c;
        std::istringstream s(l);
        std::string cell;
        while (std::getline(s, cell, ','))
            c.push_back(cell);
        return c;
    };
    std::getline(in, line);
    header = cells(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> c = cells(line);
        std::map<std::string, std::string> row;
        // Bounded by both lengths, so a row shorter than the header simply lacks its last columns,
        // and at() on one of those throws.
        for (size_t i = 0; i < header.size() && i < c.size(); ++i)
            row[header[i]] = c[i];
        rows.push_back(row);
    }
    return rows;
}

TEST_F(PageDoor, an_ostep_list_on_fcfs_is_what_the_command_prints_and_writes) {
    const json request = {{"options",
                           {{"--disk", "ostep"},
                            {"--policies", "fcfs"},
                            {"--start-cylinder", "0"},
                            {"--start-direction", "up"}}},
                          {"requests", "0 10 1 R\n0 18 1 R\n"}};
    const json answer = ask(request);
    matches_the_command(request, answer);
    // 3 cylinders of 1 head and 12 sectors make the 36 blocks. The seek times are indexed by
    // distance, at 40 ms a cylinder: 0, 40, 80.
    const json& d = answer["disk"];
    EXPECT_EQ(d["cylinders"], 3);
    EXPECT_EQ(d["sectors_per_track"], 12);
    EXPECT_EQ(d["blocks"], 36);
    EXPECT_EQ(d["start_direction"], "up");
    EXPECT_EQ(d["seek_ms"], json::parse("[0, 40, 80]"));
    // With so few cylinders each distance has its own entry, so the index is the distance and no
    // separate list is given.
    EXPECT_FALSE(d.contains("seek_distances"));
}

TEST_F(PageDoor, a_generated_poisson_workload_on_hp97560_with_four_policies_is_the_commands) {
    // There is no "requests" entry, so the workload is generated; the fixed seed lets the command
    // produce the same one as the door.
    const json request = {{"options",
                           {{"--disk", "hp97560"},
                            {"--policies", "fcfs,sstf,satf,c-look"},
                            {"--seed", "7"},
                            {"--count", "300"},
                            {"--arrivals", "poisson:40"},
                            {"--request-size", "8"}}}};
    const json answer = ask(request);
    matches_the_command(request, answer);
    EXPECT_EQ(answer["command"].back(), "requests.csv");
    // One row for each request under each policy: 1200 in all.
    EXPECT_EQ(rows_of(answer["csv"]).size(), 4u * 300u);
    // Ruemmler and Wilkes's curve: 3.24 + 0.400·√d below 383 cylinders, 8.00 + 0.008·d on.
    const json& seek = answer["disk"]["seek_ms"];
    // Distances 0 to 1961. Staying put costs 0 and not the curve's constant 3.24; 383 is the first
    // distance on the straight part, 8.00 + 0.008 × 383 = 11.064.
    ASSERT_EQ(seek.size(), 1962u);
    EXPECT_EQ(seek[0], 0);
    EXPECT_NEAR(seek[1].get<double>(), 3.64, 1e-12);
    EXPECT_NEAR(seek[383].get<double>(), 11.064, 1e-12);
}

TEST_F(PageDoor, a_refusal_is_the_commands_message_and_in_french) {
    const json request = {
        {"options", {{"--disk", "ostep"}, {"--policies", "fcfs"}, {"--count", "2x"}}}};
    const json answer = ask(request);
    ASSERT_TRUE(answer.contains("fault"));
    const Outcome o = run({"simdisque-lab", "run", "--disk", "ostep", "--policies", "fcfs",
                           "--count", "2x", "--format", "json"});
    EXPECT_EQ(o.status, 2);
    // Compared whole, so the command may print nothing on standard error besides its prefix, the
    // door's message and a newline.
    EXPECT_EQ(o.err, "simdisque-lab: " + answer["fault"].get<std::string>() + "\n");
    EXPECT_EQ(answer["fault_fr"],
              "--count « 2x » : pas un nombre entier (1..18446744073709551615)");
}

TEST_F(PageDoor, the_ostep_homework_figures_come_out_of_the_csv) {
    // disk.py's -a lists on its default disk: the head starts halfway through sector 6.
    struct Case {
        const char* requests;
        // Kept as text because the CSV's cells are compared as written: 105 must not come out as
        // 105.0.
        const char *seek, *latency, *transfer, *end; // of the last request
    };
    // A sector takes 30 ms. Block 10 is 3.5 sectors from 6.5: 105 ms, then 30 of transfer, done at
    // 135. Block 11 follows directly and ends at 165. Block 18 is sector 6 of the next track: the
    // 40 ms seek ends at 175 with the head at sector 0.333, so 5.667 sectors or 170 ms remain, and
    // it ends at 375.
    const Case cases[] = {
        {"0 10 1 R\n", "0", "105", "30", "135"},
        {"0 10 1 R\n0 11 1 R\n", "0", "0", "30", "165"},
        {"0 10 1 R\n0 18 1 R\n", "40", "170", "30", "375"},
    };
    for (const Case& c : cases) {
        const json answer = ask(
            {{"options", {{"--disk", "ostep"}, {"--policies", "fcfs"}}}, {"requests", c.requests}});
        ASSERT_FALSE(answer.contains("fault")) << answer["fault"];
        const auto rows = rows_of(answer["csv"]);
        // back() on an empty vector is undefined, so the test stops here if there are no rows.
        ASSERT_FALSE(rows.empty());
        const auto& last = rows.back();
        EXPECT_EQ(last.at("seek_ms"), c.seek) << c.requests;
        EXPECT_EQ(last.at("latency_ms"), c.latency) << c.requests;
        EXPECT_EQ(last.at("transfer_ms"), c.transfer) << c.requests;
        EXPECT_EQ(last.at("end_ms"), c.end) << c.requests;
    }
}

TEST_F(PageDoor, the_page_bounds_and_its_own_options_are_refused_by_name) {
    // One request over the limit. At 8 bytes a line this is 160008 bytes, far below the 1048576
    // allowed, so it is the count that gets refused and not the size.
    std::string many;
    for (int i = 0; i < 20001; ++i)
        many += "0 1 1 R\n";
    struct Case {
        json request;
        const char* fault;
        const char* fault_fr;
    };
    // Each request breaks one rule, and both languages' messages are compared in full, including
    // the French spacing and quotation marks. Changing a limit or a wording means changing both
    // texts here.
    const Case cases[] = {
        {{{"options", {{"--count", "20001"}, {"--policies", "fcfs"}}}},
         "--count 20001: more than the 20000 requests the page plays",
         "--count 20001 : plus que les 20000 requêtes que joue la page"},
        {{{"options", {{"--disk", "ostep"}, {"--policies", "fcfs"}}}, {"requests", many}},
         "requests: more than the 20000 requests the page plays (line 20001 holds request 20001)",
         "requests : plus que les 20000 requêtes que joue la page (la ligne 20001 tient la "
         "requête 20001)"},
        {{{"options", {{"--disk", "ostep"}}}, {"requests", std::string((1 << 20) + 1, ' ')}},
         "requests: 1048577 bytes, more than the 1048576 the page reads",
         "requests : 1048577 octets, plus que les 1048576 que lit la page"},
        {{{"options", {{"--policies", "fcfs,sstf,satf,look,scan"}}}},
         "--policies \"fcfs,sstf,satf,look,scan\": 5 policies, more than the 4 the page plays",
         "--policies « fcfs,sstf,satf,look,scan » : 5 stratégies, plus que les 4 que joue la "
         "page"},
        {{{"options", {{"--disk", "dec_rz26"}}}},
         "--disk \"dec_rz26\": the page plays the plain disks: hp97560, ostep, or the geometry's "
         "fields",
         "--disk « dec_rz26 » : la page ne joue que les disques simples : hp97560, ostep, ou les "
         "champs de la géométrie"},
        {{{"options", {{"--jobs", "4"}}}},
         "--jobs: set by the page itself",
         "--jobs : fixée par la page elle-même"},
        {{{"options", {{"--disk", "ostep"}, {"--policies", "fcfs"}}},
          {"requests", "0 10 1 R\n0 99 1 R\n"}},
         "requests.txt:2: block 99 is beyond the disk (blocks 0..35)",
         "requests.txt:2 : le bloc 99 est au-delà du disque (blocs 0..35)"},
        {{{"options", {{"--policies", "fcfs,nope"}}}},
         "--policies \"fcfs,nope\": \"nope\" is not a policy",
         "--policies « fcfs,nope » : « nope » n'est pas une stratégie"},
        {{{"options", {{"--rpm", "fast"}}}},
         "--rpm \"fast\": not a decimal number",
         "--rpm « fast » : pas un nombre décimal"},
        {{{"options", {{"--arrivals", "poisson:0"}}}},
         "--arrivals \"poisson:0\": the rate must be more than 0",
         "--arrivals « poisson:0 » : le débit doit être supérieur à 0"},
        {{{"options", {{"--request-size", "0"}}}},
         "--request-size \"0\": out of range (1..4294967295)",
         "--request-size « 0 » : hors limites (1..4294967295)"},
        {{{"options", {{"--rates", "1"}}}},
         "--rates: not an option of run",
         "--rates : pas une option de run"},
        {json::parse("[1]"), "the page's request is not a JSON object",
         "la demande de la page n'est pas un objet JSON"},
    };
    for (const Case& c : cases) {
        const json answer = ask(c.request);
        // value() gives an empty string when the key is absent, so a request accepted by mistake
        // shows up as a plain mismatch.
        EXPECT_EQ(answer.value("fault", ""), c.fault);
        EXPECT_EQ(answer.value("fault_fr", ""), c.fault_fr);
    }
    // A request past any page's is not parsed.
    const json huge = json::parse(lab::page::modelled_answer(std::string(8 << 20 | 1, ' ')));
    // 8 << 20 | 1 is 8388608 + 1, one byte over. The text goes straight to the door because ask
    // would send a JSON value's dump.
    EXPECT_EQ(huge["fault"], "the page's request: 8388609 bytes, more than the 8388608 the page "
                             "sends");
    // Checked after all the refusals, among them the one for block 99, whose message names
    // requests.txt: a refused request must not leave its file behind either.
    EXPECT_FALSE(fs::exists(folder_ / "requests.txt"));
}

TEST_F(PageDoor, a_long_seek_curve_is_sampled_up_to_the_last_cylinder) {
    const json answer = ask({{"options",
                              {{"--disk", "ostep"},
                               {"--cylinders", "10000"},
                               {"--policies", "fcfs"},
                               {"--count", "2"}}}});
    ASSERT_FALSE(answer.contains("fault")) << answer["fault"];
    const json& d = answer["disk"];
    // The 10000 possible distances are cut to 4096 samples. The two arrays run in parallel:
    // seek_ms[i] is the time for seek_distances[i].
    ASSERT_EQ(d["seek_distances"].size(), 4096u);
    ASSERT_EQ(d["seek_ms"].size(), 4096u);
    EXPECT_EQ(d["seek_distances"][0], 0);
    // The last sample must be the longest seek, 9999 cylinders, which at 40 ms each takes 399960
    // ms.
    EXPECT_EQ(d["seek_distances"][4095], 9999);
    EXPECT_EQ(d["seek_ms"][4095], 399960); // 40 ms a cylinder
}

// A plain TEST without the fixture's folder, since the description takes no request and runs no
// command.
TEST(page_door, describes_the_plain_presets_and_the_modelled_policies) {
    const json d = json::parse(lab::page::modelled_describe());
    EXPECT_EQ(d["max_requests"], 20000);
    EXPECT_EQ(d["max_policies"], 4);
    std::vector<std::string> names;
    for (const json& p : d["presets"])
        names.push_back(p["name"]);
    // Checks the order as well as the names, which the fixed index 1 for ostep below relies on.
    EXPECT_EQ(names, (std::vector<std::string>{"hp97560", "ostep"}));
    const json& ostep = d["presets"][1];
    EXPECT_EQ(ostep["cylinders"], 3);
    EXPECT_EQ(ostep["heads"], 1);
    EXPECT_EQ(ostep["sectors_per_track"], 12);
    EXPECT_EQ(ostep["seek"], "linear:0,40");
    EXPECT_EQ(ostep["overhead_ms"], 0);
    EXPECT_EQ(ostep["phase_sectors"], 6.5);
    // A turn is 12 sectors of 30 ms, 360 ms, so 60000 / 360 turns a minute, about 166.67. That has
    // no exact double, hence the comparison with a small tolerance.
    EXPECT_DOUBLE_EQ(ostep["rpm"].get<double>(), 60000.0 / 360);
    const json& fcfs = d["policies"][0];
    EXPECT_EQ(fcfs["key"], "fcfs");
    // Comparing with nullptr tests for a JSON null, which is how a policy without a parameter is
    // described.
    EXPECT_EQ(fcfs["parameter"], nullptr);
    EXPECT_EQ(fcfs["colour"], "#ff7930"); // the title picture's 63, 30, 12, widened
    EXPECT_EQ(fcfs["fr"]["name"], "FIFO");
    // Without this flag the loop would pass unnoticed if bsatf were missing from the list.
    bool bsatf = false;
    for (const json& p : d["policies"])
        if (p["key"] == "bsatf") {
            bsatf = true;
            EXPECT_EQ(p["parameter"]["letter"], "W");
            EXPECT_EQ(p["fr"]["name"], "BSATF"); // the faithful program has none
        }
    EXPECT_TRUE(bsatf);
}

} // namespace
