/*
 * Checks that a program's option descriptions, the help and manual texts made from them, and the
 * plans built from typed options agree. A small fixture pins the exact bytes of both texts in two
 * layouts, while the batch runner's own description is compared with what its planner does and
 * with its Markdown page. The real manual pages are also written to disk and run through groff.
 * The tests share just the constant fixture, which the grouped test copies before changing, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/programs.h"
#include "faithful/plan.h"

namespace {

// A small program, to show how the tags and the layouts come out.
constexpr lab::OptionDescription fixture_options[] = {
    {"FILE", "", "input; \"{default}\" reads standard input", "-", "Input"},
    {"--quiet", "", "say nothing", "", "Output"},
    {"--rate", "R", "requests a second (default {default})", "40", "Load"},
    {"--mode", "up|down", "the first sweep", "up", "Load", ".B up\nor\n.BR down ."},
    {"--help", "", "this help", "", "Output", "", "-h"},
};
const lab::ProgramDescription fixture = {.name = "demo-tool",
                                         .section = 1,
                                         .date = "2026-12-24",
                                         .manual_title = "User Commands",
                                         .layout = lab::HelpLayout::columns,
                                         .help_before = "Usage: demo-tool [OPTIONS] [FILE]\n\n",
                                         .help_after = "The end.\n",
                                         .options = fixture_options,
                                         .manual_before = ".SH NAME\ndemo\\-tool \\- a demo\n",
                                         .manual_options_note = "",
                                         .manual_after = ".SH SEE ALSO\nnothing\n"};

TEST(options, the_help_and_the_manual_page_come_from_one_description) {
    // The column layout sorts by kind, FILE under Positionals and the dashed names under Options,
    // and prints no group names. A default shows just where the text holds {default}: --mode has
    // the default "up", yet its line doesn't mention it.
    EXPECT_EQ(lab::help_text(fixture), "Usage: demo-tool [OPTIONS] [FILE]\n\n"
                                       "Positionals:\n"
                                       "  FILE                        input; \"-\" reads standard "
                                       "input\n\n"
                                       "Options:\n"
                                       "  --quiet                     say nothing\n"
                                       "  --rate R                    requests a second (default "
                                       "40)\n"
                                       "  --mode up|down              the first sweep\n"
                                       "  -h,--help                   this help\n\n"
                                       "The end.\n");
    // The manual has its own text for --mode, which replaces "the first sweep"; the other entries
    // reuse the help text, with the default's hyphen escaped as \-.
    EXPECT_EQ(lab::manual_page(fixture, "2.0"),
              ".TH DEMO-TOOL 1 2026-12-24 \"simdisque 2.0\" \"User Commands\"\n"
              ".SH NAME\ndemo\\-tool \\- a demo\n"
              ".SH OPTIONS\n"
              ".TP\n.I FILE\ninput; \"\\-\" reads standard input\n"
              ".TP\n.B \\-\\-quiet\nsay nothing\n"
              ".TP\n.BI \\-\\-rate \" R\"\nrequests a second (default 40)\n"
              ".TP\n.B \\-\\-mode up\\fR|\\fPdown\n.B up\nor\n.BR down .\n"
              ".TP\n.BR \\-h \", \" \\-\\-help\nthis help\n"
              ".SH SEE ALSO\nnothing\n");
}

TEST(options, a_grouped_program_shows_its_groups_in_the_help_and_the_manual) {
    lab::ProgramDescription grouped = fixture;
    grouped.grouped = true;
    grouped.layout = lab::HelpLayout::hanging;
    grouped.help_before = "";
    grouped.help_after = "";
    // A heading is printed whenever the group changes from one option to the next, so Output comes
    // twice, and sorting or merging groups would break this. Text starts at column 10; "--mode
    // up|down" is 14 characters long and gets a single space instead.
    EXPECT_EQ(lab::help_text(grouped), "Input:\n"
                                       "FILE      input; \"-\" reads standard input\n"
                                       "Output:\n"
                                       "--quiet   say nothing\n"
                                       "Load:\n"
                                       "--rate R  requests a second (default 40)\n"
                                       "--mode up|down the first sweep\n"
                                       "Output:\n"
                                       "-h,--help this help\n");
    const std::string page = lab::manual_page(grouped, "2.0");
    EXPECT_NE(page.find(".SS Load\n.TP\n.BI \\-\\-rate"), std::string::npos) << page;
}

// What a run does when an option is left out is what its description says: each
// documented default, typed, gives the very plan that leaving it out gives.
TEST(options, the_batch_runners_documented_defaults_are_the_plans_own) {
    lab::Plan without;
    // make_plan returns something that tests false on success and otherwise holds the message,
    // hence ASSERT_FALSE here and *fault below.
    ASSERT_FALSE(lab::make_plan({}, without));
    for (const lab::OptionDescription& o : lab::batch_program.options) {
        const std::string name(o.name);
        if (o.default_value.empty()) continue;
        lab::Options given = {{name, std::string(o.default_value)}};
        // Options of the other modes are checked in their own mode.
        if (name == "--max-ms") given["--clock"] = "wide";
        // These two are tried with a queue of one request and a head position given as well.
        if (name == "--cylinders" || name == "--direction") {
            given["--queue"] = "1";
            given["--head"] = "0";
        }
        if (name == "--size") given["--exercise"] = "1";
        // The base keeps the companion options and loses just the one under test. For --size,
        // typed is {--size, --exercise 1} and base is {--exercise 1}, so a difference between the
        // plans can come from --size alone.
        lab::Options base = given;
        base.erase(name);
        lab::Plan expected, typed;
        ASSERT_FALSE(lab::make_plan(base, expected)) << name;
        const auto fault = lab::make_plan(given, typed);
        ASSERT_FALSE(fault) << name << ": " << *fault;
        EXPECT_TRUE(typed == expected) << name << " " << o.default_value;
    }
    EXPECT_TRUE(without.disk == lab::DiskSettings{});
}

// The pages the build writes are well-formed for man: groff finds nothing to warn about.
TEST(options, the_manual_pages_render_without_a_warning) {
    for (const lab::ProgramDescription* p : lab::programs()) {
        const std::string path =
            std::string(TEST_DIR) + "/" + std::string(p->name) + "." + std::to_string(p->section);
        // The stream is a temporary, destroyed at the end of this statement, so the page is
        // flushed and closed before groff opens it.
        std::ofstream(path, std::ios::binary) << lab::manual_page(*p, "1.0.0");
        // -z drops the formatted page and 2>&1 sends the diagnostics into the pipe, so whatever is
        // read back is a complaint.
        const std::string command = "groff -man -ww -z '" + path + "' 2>&1";
        std::FILE* out = ::popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string warnings;
        char buffer[256];
        // Reading to the end before pclose keeps groff from blocking on a full pipe; a line over
        // 255 characters comes in pieces that join up again.
        while (std::fgets(buffer, sizeof buffer, out))
            warnings += buffer;
        // A groff that can't be found shows here, as the shell's non-zero status, since popen
        // itself still succeeds.
        EXPECT_EQ(::pclose(out), 0);
        EXPECT_EQ(warnings, "") << p->name;
    }
}

} // namespace

namespace {

// docs/BATCH.md lists the options as --help does, and cannot drift from it.
TEST(options, the_batch_runners_doc_lists_the_options_of_its_help) {
    std::ifstream f(std::string(DOCS_DIR) + "/BATCH.md", std::ios::binary);
    const std::string doc{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    const std::string help = lab::help_text(lab::batch_program);
    const size_t first = help.find("Positionals:\n");
    // The + 1 keeps the newline that ends the last option's line and leaves out the blank line
    // after it.
    const size_t last = help.find("\n\n", help.find("Options:\n")) + 1;
    ASSERT_NE(first, std::string::npos);
    const std::string options = help.substr(first, last - first);
    // Both fences are part of the search, so an extra, missing or reordered line in the block
    // fails the test.
    EXPECT_NE(doc.find("```\n" + options + "```\n"), std::string::npos)
        << "docs/BATCH.md should list, in a block of its own:\n"
        << options;
}

} // namespace
