#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faithful/plan.h"

namespace {

template <class T> std::vector<std::string> names(const lab::Plan& p) {
    std::vector<std::string> v;
    for (const politique_de<T>* q : lab::policy_entries<T>(p))
        v.push_back(q->nom);
    return v;
}

// Everything a run needs is decided once, in the plan; a front end without a command line
// reads it there.
TEST(plan, a_textbook_queue_decides_its_disk_clock_and_numbering_once) {
    lab::Plan p;
    ASSERT_FALSE(lab::make_plan(
        {{"--queue", "98,183"}, {"--head", "53"}, {"--direction", "down"}, {"--format", "json"}},
        p));
    EXPECT_EQ(p.from, lab::Source::queue);
    EXPECT_EQ(p.ticks, lab::Clock::wide);
    EXPECT_EQ(p.positions, lab::Numbering::cylinders);
    EXPECT_EQ(p.output, lab::Format::json);
    EXPECT_TRUE(p.file_order);
    EXPECT_EQ(p.queue, (std::vector<int64_t>{98, 183}));
    // Cylinders 0..199 on tracks 1..200, the head on cylinder 53, one sector, one-tick moves.
    EXPECT_TRUE(p.disk == (lab::DiskSettings{200, 1, 54, 0, 1, -1, 0, 0}));
    EXPECT_FALSE(p.stop_tick); // a queue runs to its end
    EXPECT_EQ(lab::shown_position(p.positions, 54), 53);
}

TEST(plan, the_policies_are_the_same_entries_on_either_clock) {
    struct Case {
        const char* shows;
        lab::Options given;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"the program's three by default", {}, {"FIFO", "PCTR", "SCAN"}},
        {"the order given, aliases and any case",
         {{"--policies", "Look,fcfs,C-SCAN"}},
         {"LOOK", "FIFO", "C-SCAN"}},
        {"all of the table",
         {{"--policies", "ALL"}},
         {"FIFO", "PCTR", "SCAN", "LOOK", "C-SCAN", "C-LOOK", "PCTP"}},
    };
    for (const Case& c : cases) {
        lab::Plan p;
        ASSERT_FALSE(lab::make_plan(c.given, p)) << c.shows;
        EXPECT_EQ(names<int16_t>(p), c.expected) << c.shows;
        EXPECT_EQ(names<int64_t>(p), c.expected) << c.shows;
    }
}

// An exercise prints its --queue line only with --answers: the refusal of its paths says so.
TEST(plan, an_exercise_refuses_paths_and_points_to_the_queue_line_of_its_answers) {
    for (const char* path : {"--trace", "--chart"}) {
        lab::Plan p;
        const auto fault = lab::make_plan({{"--exercise", "7"}, {path, "out"}}, p);
        ASSERT_TRUE(fault) << path;
        EXPECT_EQ(*fault, "--trace and --chart show a run; --exercise only poses one (run the "
                          "--queue command line it prints with --answers)");
    }
}

TEST(plan, the_wide_clock_stops_after_an_hour_unless_told) {
    lab::Plan p;
    ASSERT_FALSE(lab::make_plan({{"--clock", "wide"}}, p));
    EXPECT_EQ(p.stop_tick, 36000000);
    ASSERT_FALSE(lab::make_plan({{"--clock", "wide"}, {"--max-ms", "12.5"}}, p));
    EXPECT_EQ(p.stop_tick, 125);
    ASSERT_FALSE(lab::make_plan({}, p));
    EXPECT_FALSE(p.stop_tick); // the faithful clock has its pass limit instead
}

} // namespace
