/*
 * Checks that an output file is either replaced whole or left as it was, first by calling
 * lab::FileOutput and lab::refuse_shared_files directly, then by running simdisque-batch through a
 * shell. FileOutput is driven in the order open, write, commit; open and commit give back an empty
 * optional on success and a message on failure, hence the ASSERT_FALSE around them. Tests that
 * create files do so in a folder of their own and then compare contents, messages, exit statuses
 * and the number of entries left. The shell runs send their standard error to a file in that same
 * folder, so it counts as an entry too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/output.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, named after it.
fs::path folder() {
    // There is a current test only while a test body runs, so this must be called from inside one.
    // The name leaves out the suite: two tests of the same name in different suites would share a
    // folder.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path d = fs::path(TEST_DIR) / info->name();
    // Files left by an earlier run would upset the counts of entries(); a folder that does not
    // exist yet is not an error here.
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A missing file reads as an empty string, just like an empty one; where the difference matters,
// the tests ask fs::exists or fs::file_size.
std::string read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream is a temporary, closed at the end of the statement, so
// the text is on file before the next step looks at it.
void put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Counts what stands directly in d, links included, so that a temporary left beside an output
// shows as one entry too many.
size_t entries(const fs::path& d) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(d))
        ++n;
    return n;
}

struct outcome {
    // The exit status, or -1 when the shell did not end by a normal exit; no case expects -1.
    int status;
    std::string err;
};

// Runs simdisque-batch in folder d with args and the shell redirections given, after the
// shell commands of `before` ("ulimit -f 4").
outcome batch(const fs::path& d, const std::string& args, const std::string& before = "true") {
    // `before` runs in the same shell as the program, so a limit it sets holds for the program but
    // not for the test process. The args are left unquoted so that their redirections work, and
    // relative names in them fall in d. The folder and the program path stand between single
    // quotes and so must not contain one.
    const std::string command = "cd '" + d.string() + "' && " + before +
                                " && '" SIMDISQUE_BATCH "' " + args + " 2> '" +
                                (d / "err").string() + "'";
    // std::system gives a wait status, not an exit code: it has to be taken apart with the W
    // macros.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(d / "err")};
}

TEST(file_output, a_committed_file_replaces_the_target_and_leaves_no_temporary) {
    const fs::path d = folder();
    put(d / "out.csv", "old\n");
    ::chmod((d / "out.csv").c_str(), 0640);
    lab::FileOutput f;
    ASSERT_FALSE(f.open((d / "out.csv").string()));
    EXPECT_EQ(read(d / "out.csv"), "old\n"); // nothing is seen before the commit
    EXPECT_TRUE(f.write("new "));
    EXPECT_TRUE(f.write("text\n"));
    ASSERT_FALSE(f.commit());
    EXPECT_EQ(read(d / "out.csv"), "new text\n");
    EXPECT_EQ(entries(d), 1u);
    // Zeroed first, so that a stat that fails leaves a mode of 0 and the check on the permissions
    // fails too.
    struct stat st {};
    ::stat((d / "out.csv").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the target's permissions are kept
}

TEST(file_output, a_file_not_committed_leaves_the_old_one_whole_and_nothing_beside_it) {
    const fs::path d = folder();
    put(d / "chart.svg", "the old chart\n");
    {
        // The inner scope ends the life of f before the checks: with no commit, its destructor is
        // the last chance to clear away the unfinished text.
        lab::FileOutput f;
        ASSERT_FALSE(f.open((d / "chart.svg").string()));
        f.write("half a ch");
    }
    EXPECT_EQ(read(d / "chart.svg"), "the old chart\n");
    EXPECT_EQ(entries(d), 1u);
}

TEST(file_output, a_link_is_followed_and_stays_a_link) {
    const fs::path d = folder();
    put(d / "real.csv", "old\n");
    // The link's target is relative, so it is resolved from the link's own folder and not from the
    // folder the test runs in.
    fs::create_symlink("real.csv", d / "link.csv");
    lab::FileOutput f;
    ASSERT_FALSE(f.open((d / "link.csv").string()));
    f.write("new\n");
    ASSERT_FALSE(f.commit());
    // Renaming a new file onto the link's own name would put a regular file there and leave
    // real.csv with the old text.
    EXPECT_TRUE(fs::is_symlink(d / "link.csv"));
    EXPECT_EQ(read(d / "real.csv"), "new\n");
}

TEST(file_output, a_file_in_a_folder_closed_to_new_files_is_written_in_place) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser creates files in any folder";
    const fs::path d = folder();
    put(d / "out.csv", "old\n");
    // Without the write permission no entry can be added or renamed in the folder, but the file
    // already in it can still be opened and written.
    fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
    lab::FileOutput f;
    // The result is kept rather than asserted: an ASSERT that failed here would leave the test
    // with the folder still closed, and the next run could not empty it.
    const auto opened = f.open((d / "out.csv").string());
    if (!opened) {
        f.write("new\n");
        EXPECT_FALSE(f.commit());
    }
    fs::permissions(d, fs::perms::owner_all);
    EXPECT_FALSE(opened);
    EXPECT_EQ(read(d / "out.csv"), "new\n");
    EXPECT_EQ(entries(d), 1u);
}

TEST(file_output, a_failed_write_names_its_cause) {
    lab::FileOutput f;
    ASSERT_FALSE(f.open("/dev/full")); // not a regular file: written in place
    // 65536 characters to a device that refuses every write for lack of space. The result of write
    // is ignored on purpose: the error must still come out of commit.
    f.write(std::string(1 << 16, 'x'));
    const auto e = f.commit();
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, "/dev/full: write error (No space left on device)");

    // Here the parent folder is missing, so open itself refuses, and its message gives no system
    // cause in brackets.
    lab::FileOutput g;
    const auto refused = g.open("/no/such/folder/out.svg");
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "/no/such/folder/out.svg: cannot be written");
}

TEST(shared_files, two_names_of_one_file_are_refused_and_devices_may_be_shared) {
    const fs::path d = folder();
    put(d / "in.txt", "0 50 3\n");
    fs::create_symlink("in.txt", d / "link.txt");
    const std::string in = (d / "in.txt").string();
    struct Case {
        const char* shows;
        std::vector<lab::NamedFile> inputs, outputs;
        bool refused;
    };
    // The first case has no file on disk to compare, so the two spellings of its path must be
    // recognised as one place. In the last, the same "-" means the input in one list and the
    // output in the other, which is no clash.
    const Case cases[] = {
        {"two outputs named apart, the file not there yet",
         {},
         {{"--chart", (d / "same.out").string()}, {"--trace", (d / "." / "same.out").string()}},
         true},
        {"an output over the input", {{"request file", in}}, {{"--trace", in}}, true},
        {"an output over the input through a link",
         {{"request file", in}},
         {{"--chart", (d / "link.txt").string()}},
         true},
        {"two different files",
         {{"request file", in}},
         {{"--trace", (d / "t.csv").string()}},
         false},
        {"a device twice", {}, {{"--trace", "/dev/null"}, {"--chart", "/dev/null"}}, false},
        {"standard input and output", {{"request file", "-"}}, {{"--trace", "-"}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lab::refuse_shared_files(c.inputs, c.outputs).has_value(), c.refused) << c.shows;
}

TEST(batch_output, output_that_cannot_be_written_whole_is_a_failure) {
    const fs::path d = folder();
    put(d / "in.txt", "0 50 3\n");
    put(d / "stdout.txt", "");
    struct Case {
        const char* shows;
        std::string args;
        // 1 for a write that failed, 2 for a command line refused because two of its files are the
        // same.
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"a full disk under the standard output", "--defaults > /dev/full", 1,
         "simdisque-batch: standard output: write error (No space left on device)\n"},
        {"the standard output closed", "--defaults >&-", 1,
         "simdisque-batch: standard output: write error (Bad file descriptor)\n"},
        {"the help on a full disk", "--help > /dev/full", 1,
         "simdisque-batch: standard output: write error (No space left on device)\n"},
        {"a chart on a full disk", "--defaults --chart /dev/full > /dev/null", 1,
         "simdisque-batch: /dev/full: write error (No space left on device)\n"},
        {"two outputs on one file", "--defaults --chart same.out --trace ./same.out", 2,
         "simdisque-batch: --trace ./same.out and --chart same.out are one file: one would "
         "replace the other\n"},
        {"a trace over the request file", "in.txt --trace in.txt", 2,
         "simdisque-batch: --trace: in.txt is the request file read, which it would "
         "overwrite\n"},
        {"a trace over the file the standard output goes to",
         "--defaults --trace stdout.txt > stdout.txt", 2,
         "simdisque-batch: --trace: stdout.txt is the file the standard output goes to, which "
         "it would replace\n"},
    };
    for (const Case& c : cases) {
        // The cases share one folder; each run's error file replaces that of the run before.
        const outcome o = batch(d, c.args);
        EXPECT_EQ(o.status, c.status) << c.shows;
        EXPECT_EQ(o.err, c.message) << c.shows;
    }
    // The refused trace over in.txt must not have touched it, and the refusal of same.out must
    // come before either output is created.
    EXPECT_EQ(read(d / "in.txt"), "0 50 3\n");
    EXPECT_FALSE(fs::exists(d / "same.out"));
}

// The file-size limit (ulimit -f) cuts the output: the run exits 1 naming the cause, with
// no partial file at the output's name and nothing left beside it, and what was in a file
// appended to is kept as it was.
TEST(batch_output, a_file_cut_by_the_file_size_limit_is_a_failed_write_that_leaves_no_part) {
    const fs::path d = folder();
    std::string requests;
    // One request per tick, on tracks 1 to 200 and sectors 0 to 15: i = 100 gives "100 101 4",
    // since 700 % 200 + 1 is 101 and 100 % 16 is 4.
    for (int i = 0; i < 300; ++i)
        requests += std::to_string(i) + " " + std::to_string(i * 7 % 200 + 1) + " " +
                    std::to_string(i % 16) + "\n";
    put(d / "in.txt", requests);
    struct Case {
        const char* shows;
        std::string args, output, message;
    };
    const Case cases[] = {
        {"the JSON on the standard output", "--format json > out.json", "out.json",
         "standard output: write error (File too large)"},
        {"a trace", "--trace trace.csv > /dev/null", "trace.csv",
         "trace.csv: write error (File too large)"},
        {"a chart", "--chart chart.svg > /dev/null", "chart.svg",
         "chart.svg: write error (File too large)"},
    };
    for (const Case& c : cases) {
        // The limit is set inside the command's shell, so in.txt, written by the test itself, is
        // not subject to it.
        const outcome o = batch(d, "in.txt " + c.args, "ulimit -f 4");
        EXPECT_EQ(o.status, 1) << c.shows;
        EXPECT_EQ(o.err, "simdisque-batch: " + c.message + "\n") << c.shows;
        // The shell creates out.json before the program starts, so an empty file is accepted as
        // well as none.
        EXPECT_FALSE(fs::exists(d / c.output) && fs::file_size(d / c.output) > 0) << c.shows;
        // Removed so that the count below is the same whether or not the shell had created the
        // file.
        fs::remove(d / c.output);
        EXPECT_EQ(entries(d), 2u) << c.shows; // in.txt and err
    }
    // The errors sent to the same file follow what was there, with no hole before them.
    const std::string both = "cd '" + d.string() +
                             "' && ulimit -f 4 && '" SIMDISQUE_BATCH
                             "' in.txt --format csv > out.csv 2>&1";
    // Run without batch(), which would send the errors to a file of their own. With 2>&1 both
    // streams share one file offset: emptying the file without moving that offset back would put
    // null bytes before the message.
    const int status = std::system(both.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(read(d / "out.csv"),
              "simdisque-batch: standard output: write error (File too large)\n");
    put(d / "log.json", "before\n");
    const outcome appended = batch(d, "in.txt --format json >> log.json", "ulimit -f 4");
    EXPECT_EQ(appended.status, 1);
    EXPECT_EQ(read(d / "log.json"), "before\n");
}

// A long text goes out in pieces: a piece cut by the limit takes back those written before
// it, so that the file is as it was, whether written or appended to.
TEST(batch_output, a_long_output_cut_after_its_first_pieces_leaves_none_of_them) {
    const fs::path d = folder();
    std::string requests;
    // Ten requests share each tick: i = 25 gives "2 176 9".
    for (int i = 0; i < 30000; ++i)
        requests += std::to_string(i / 10) + " " + std::to_string(i * 7 % 200 + 1) + " " +
                    std::to_string(i % 16) + "\n";
    put(d / "in.txt", requests);
    // About 2.5 MB of completion logs against a limit of 1.5 MiB.
    const outcome o = batch(d, "in.txt --clock wide > out.txt", "ulimit -f 1536");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "simdisque-batch: standard output: write error (File too large)\n");
    // The shell has created the file, so it must be there and empty; file_size throws if it is
    // missing.
    EXPECT_EQ(fs::file_size(d / "out.txt"), 0u);
    put(d / "log.txt", "before\n");
    const outcome appended = batch(d, "in.txt --clock wide >> log.txt", "ulimit -f 1536");
    EXPECT_EQ(appended.status, 1);
    EXPECT_EQ(read(d / "log.txt"), "before\n");
}

} // namespace
