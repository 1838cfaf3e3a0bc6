// A textbook queue's answers: the schedule step by step in cylinders, the average seek
// length, and every time in head moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "faithful/exercise.h"
#include "faithful/plan.h"
#include "faithful/numbers.h"
#include "faithful/queue.h"
#include "faithful/run.h"
#include "faithful/writers.h"

namespace {

// The plan is filled in for the caller, who needs it afterwards to print the results or change how
// they are printed. Faults are recorded with EXPECT because the function returns a value.
lab::Results run(const lab::Options& given, lab::Plan& p) {
    lab::Results r;
    EXPECT_EQ(lab::make_plan(given, p), std::nullopt);
    EXPECT_EQ(lab::run_plan(p, r), std::nullopt);
    return r;
}

// Looks a policy up by the name the engine gives it, so SSTF is asked for as "PCTR". The reference
// points into r and is good only as long as r lives.
const lab::PolicyResult& policy(const lab::Results& r, const std::string& name) {
    const auto it = std::find_if(r.policies.begin(), r.policies.end(),
                                 [&](const lab::PolicyResult& s) { return s.name == name; });
    EXPECT_NE(it, r.policies.end()) << name;
    return *it;
}

using step = lab::QueueStep;
// Stands in the last field of a step, where the index of the request served would be: the head
// moved but served nothing.
constexpr std::nullopt_t trip = std::nullopt;

// The book's nine requests from cylinder 100, moving up (its published averages: FIFO
// 55.3, SSTF 27.5, SCAN 27.8, C-SCAN 35.8, the last two for what this tool calls LOOK
// and C-LOOK).
const lab::Options book = {{"--queue", "55,58,39,18,90,160,150,38,184"},
                           {"--head", "100"},
                           {"--policies", "all"},
                           {"--steps", ""}};

TEST(queue_steps, the_books_nine_requests_give_its_average_seek_lengths) {
    lab::Plan p;
    const lab::Results r = run(book, p);
    struct expected {
        const char* name;
        int64_t movement;
        const char* average;
    };
    // FIFO moves 45 + 3 + 19 + 21 + 72 + 70 + 10 + 112 + 146 = 498 cylinders, and 498 / 9 = 55.33.
    // SCAN goes up to 199 and back down to 18, 99 + 181 = 280, where LOOK turns at 184: 84 + 166 =
    // 250.
    const expected table[] = {{"FIFO", 498, "55.33"},   {"PCTR", 248, "27.56"},
                              {"SCAN", 280, "31.11"},   {"LOOK", 250, "27.78"},
                              {"C-SCAN", 388, "43.11"}, {"C-LOOK", 322, "35.78"},
                              {"PCTP", 248, "27.56"}};
    for (const expected& e : table) {
        const lab::PolicyResult& s = policy(r, e.name);
        EXPECT_EQ(s.track_moves, e.movement) << e.name;
        // ASSERT, because the value is dereferenced on the next line.
        ASSERT_TRUE(lab::average_seek(s)) << e.name;
        EXPECT_EQ(lab::two_decimals(*lab::average_seek(s)), e.average) << e.name;
        // The steps' running total must end on the same figure as the engine's own count of moves.
        EXPECT_EQ(s.steps.back().cumulative, e.movement) << e.name;
    }
    EXPECT_EQ(policy(r, "FIFO").steps.front(), (step{100, 55, 45, 45, 0}));
}

TEST(queue_steps, trips_that_serve_nothing_are_steps_of_their_own) {
    lab::Plan p;
    const lab::Results r = run(book, p);
    // 150, 160 and 184 are served first, 84 cylinders in all; the trip to the last cylinder adds
    // 15, and the way back to 90 adds 109. Cylinder 90 is request 4, counted from 0 in the queue's
    // order.
    EXPECT_EQ(policy(r, "SCAN").steps[3], (step{184, 199, 15, 99, trip}));
    EXPECT_EQ(policy(r, "SCAN").steps[4], (step{199, 90, 109, 208, 4}));
    // Entries 3 to 5, after the three requests served on the way up: the end of the range is not
    // included.
    const std::vector<step> cscan(policy(r, "C-SCAN").steps.begin() + 3,
                                  policy(r, "C-SCAN").steps.begin() + 6);
    EXPECT_EQ(cscan, (std::vector<step>{
                         {184, 199, 15, 99, trip}, {199, 0, 199, 298, trip}, {0, 18, 18, 316, 3}}));
    // C-LOOK's jump lands on the request it serves: one step, not a trip and a step of 0.
    const std::vector<step> clook(policy(r, "C-LOOK").steps.begin() + 3,
                                  policy(r, "C-LOOK").steps.begin() + 5);
    EXPECT_EQ(clook, (std::vector<step>{{184, 18, 166, 250, 3}, {18, 38, 20, 270, 7}}));
    // Nine steps for nine requests: the jump back adds none.
    EXPECT_EQ(policy(r, "C-LOOK").steps.size(), 9u);
    // LOOK turns on its last request: no trip.
    for (const step& s : policy(r, "LOOK").steps)
        EXPECT_TRUE(s.request);
}

TEST(queue_steps, a_circular_return_that_lands_on_a_request_serves_it_in_one_step) {
    lab::Plan p;
    const lab::Results r =
        run({{"--queue", "60,0,10"}, {"--head", "50"}, {"--policies", "c-scan,c-look"}}, p);
    // Cylinder 0 is both the end of the return and request 1, so the step from 199 carries that
    // request; a trip followed by a step of length 0 would count one step too many.
    EXPECT_EQ(policy(r, "C-SCAN").steps, (std::vector<step>{{50, 60, 10, 10, 0},
                                                            {60, 199, 139, 149, trip},
                                                            {199, 0, 199, 348, 1},
                                                            {0, 10, 10, 358, 2}}));
    EXPECT_EQ(policy(r, "C-LOOK").steps,
              (std::vector<step>{{50, 60, 10, 10, 0}, {60, 0, 60, 70, 1}, {0, 10, 10, 80, 2}}));
}

TEST(queue_times, a_time_a_cylinder_gives_exact_milliseconds) {
    struct Case {
        int64_t cylinders;
        // A decimal number held as its digits and how many of them follow the point: {125, 3} is
        // 0.125 ms, and 7 cylinders at that rate take 0.875 ms.
        lab::CylinderTime t;
        // Keeps the zeros at the end: 50 cylinders at 0.1 ms give "5.0" with it and "5" without.
        bool all_decimals;
        const char* expected;
    };
    const Case cases[] = {
        {640, {6, 0}, false, "3840"},
        {3, {1, 1}, false, "0.3"}, // not 0.30000000000000004
        {322, {1, 1}, false, "32.2"},
        {50, {1, 1}, false, "5"},
        {50, {1, 1}, true, "5.0"},
        {7, {125, 3}, true, "0.875"},
        {0, {61, 1}, false, "0"},
        // The largest product: below 2^63 cylinders at a thousand seconds to the microsecond.
        {INT64_MAX, {1000000000, 3}, false, "9223372036854775807000000"},
        {1000000001, {999999999, 3}, false, "999999999999999.999"},
    };
    // The largest product is about 9.2e27 and does not fit in 64 bits. The last case is 10^18 - 1,
    // whose 18 digits must all come out, more than a double can hold.
    for (const Case& c : cases)
        EXPECT_EQ(lab::ms_text(c.cylinders, c.t, c.all_decimals), c.expected) << c.cylinders;
    EXPECT_EQ(lab::cylinder_time_text({6100, 3}), "6.1");
}

TEST(queue_times, the_time_a_cylinder_is_read_as_typed_and_refused_clearly) {
    struct Case {
        const char* text;
        std::optional<lab::CylinderTime> expected; // none: refused
    };
    // The accepted cases keep the digits as typed, without rounding: "45e-1" becomes {45, 1}. The
    // refused ones mark the bounds: zero and below, a fourth decimal, and anything above 1000000,
    // even by 0.001.
    const Case cases[] = {
        {"6", lab::CylinderTime{6, 0}},
        {"0.5", lab::CylinderTime{5, 1}},
        {"6.125", lab::CylinderTime{6125, 3}},
        {"1000000", lab::CylinderTime{1000000, 0}},
        {"0007", lab::CylinderTime{7, 0}},
        // The options' one number syntax: a sign, an exponent.
        {"+6", lab::CylinderTime{6, 0}},
        {"45e-1", lab::CylinderTime{45, 1}},
        {"0", std::nullopt},
        {"0.000", std::nullopt},
        {"-1", std::nullopt},
        {"0.0001", std::nullopt},
        {"6,1", std::nullopt},
        {"1000000.001", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        lab::Plan p;
        const auto fault = lab::make_plan(
            {{"--queue", "98,183"}, {"--head", "53"}, {"--cylinder-time", c.text}}, p);
        if (c.expected) {
            EXPECT_EQ(fault, std::nullopt) << c.text;
            EXPECT_EQ(p.ms_per_cylinder, c.expected) << c.text;
        } else {
            ASSERT_TRUE(fault) << c.text;
            // rfind with position 0 looks only at the start, so this asks that the message begin
            // with the option's name.
            EXPECT_EQ(fault->rfind("--cylinder-time: ", 0), 0u) << *fault;
        }
    }
    lab::Plan p;
    // A time a cylinder means nothing for a run that is not a queue; the refusal must say which
    // option is missing.
    const auto fault = lab::make_plan({{"--defaults", ""}, {"--cylinder-time", "6"}}, p);
    ASSERT_TRUE(fault);
    EXPECT_NE(fault->find("needs --queue"), std::string::npos) << *fault;
}

// Every figure gains its time beside its cylinders, trips and C-SCAN's return counted; the
// JSON and CSV keep their keys when no time is given.
TEST(queue_times, every_figure_of_a_queue_gains_its_milliseconds) {
    // A copy, since book is shared by the other tests and is run again without a time at the end
    // of this one.
    lab::Options timed = book;
    timed["--cylinder-time"] = "6";
    lab::Plan p;
    const lab::Results r = run(timed, p);
    const std::string table = lab::table_text(r, lab::style_of(p));
    // 498 cylinders at 6 ms make 2988 ms. The exact spacing is part of what is checked, so a
    // change of column width shows here.
    EXPECT_NE(table.find("FIFO               498        2988 ms  55 58"), std::string::npos)
        << table;
    EXPECT_NE(table.find("C-SCAN             388        2328 ms"), std::string::npos) << table;
    EXPECT_NE(
        table.find("     5        199          0        199          298         1194           "
                   "1788  -  (serves nothing)"),
        std::string::npos)
        << table;
    EXPECT_NE(table.find("Average seek length: 498 / 9 = 55.33 cylinders; 2988 ms / 9 = 332.00 ms"),
              std::string::npos);
    const auto doc = lab::json_document(r, lab::style_of(p));
    EXPECT_EQ(doc["cylinder_time_ms"], 6);
    // The strategies come in the order of the table of policies, where C-SCAN is fifth.
    const auto& cscan = doc["strategies"][4];
    EXPECT_EQ(cscan["head_movement_ms"], 2328);
    // The return from 199 to 0 serves nothing but takes its time: 199 x 6 = 1194 ms, and 298 x 6 =
    // 1788 ms since the start.
    EXPECT_EQ(cscan["steps"][4].dump(),
              R"({"from":199,"to":0,"distance":199,"cumulative":298,"request":null,)"
              R"("distance_ms":1194,"cumulative_ms":1788})");
    // One time per request served, not per step: C-SCAN has 11 steps here, two of them trips.
    EXPECT_EQ(cscan["order_ms"].size(), 9u);
    EXPECT_EQ(doc["strategies"][0]["order_ms"][0], 270); // 45 cylinders
    // The run is not made again: the format and the steps are read from the plan when the text is
    // made, so changing p is enough.
    p.output = lab::Format::json;
    EXPECT_EQ(lab::results_text(p, r), doc.dump(2) + "\n");
    p.output = lab::Format::csv;
    const std::string csv = lab::results_text(p, r);
    // The inner find stops at the end of the header, the outer one at the end of the first row:
    // the two lines are compared together.
    EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1) + 1),
              "policy,from,to,distance,cumulative,request,distance_ms,cumulative_ms\n"
              "FIFO,100,55,45,45,0,270,270\n");
    p.steps = false;
    // Without the steps the CSV goes back to one line per service, with its own header of 35
    // characters, newline included; the 36th is the F of FIFO.
    EXPECT_EQ(lab::results_text(p, r).substr(0, 36), "strategy,tick,track,sector,time_ms\nF");

    lab::Plan plain;
    const lab::Results untimed = run(book, plain);
    plain.output = lab::Format::json;
    // Searching for "_ms" covers every key and column that a time would add.
    EXPECT_EQ(lab::results_text(plain, untimed).find("_ms"), std::string::npos);
    plain.output = lab::Format::csv;
    EXPECT_EQ(lab::results_text(plain, untimed).find("_ms"), std::string::npos);
}

TEST(queue_steps, a_cylinder_named_twice_is_two_requests_in_queue_order) {
    lab::Plan p;
    const lab::Results r =
        run({{"--queue", "30,10,30"}, {"--head", "20"}, {"--policies", "fifo,pctr"}}, p);
    EXPECT_EQ(policy(r, "FIFO").steps,
              (std::vector<step>{{20, 30, 10, 10, 0}, {30, 10, 20, 30, 1}, {10, 30, 20, 50, 2}}));
    // SSTF takes the nearer 30 twice (a tie goes to the first request), then 10.
    EXPECT_EQ(policy(r, "PCTR").steps.size(), 3u);
    // A move of 0 is still a step, because it serves request 2. From 20, both 30 and 10 are 10
    // away, so the order served is requests 0, 2, 1.
    EXPECT_EQ(policy(r, "PCTR").steps[1].distance, 0);
    EXPECT_EQ(policy(r, "PCTR").steps[2], (step{30, 10, 20, 30, 1}));
}

// The steps are worked out from the service order; the engine's own move counter and the
// head's recorded path check them, on every policy, both ways, for drawn exercises.
TEST(queue_steps, the_steps_agree_with_the_heads_paths_on_drawn_exercises) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        const lab::Exercise e = lab::draw_exercise(seed, 50 + static_cast<int64_t>(seed), 12);
        lab::Plan p;
        ASSERT_EQ(lab::make_plan({{"--policies", "all"}}, p), std::nullopt);
        // The plan is first made without a queue, then turned into one by hand, since a drawn
        // exercise is already in numbers. The disk is set from the exercise too, so that its size
        // and direction match the queue.
        p.from = lab::Source::queue;
        p.queue = e.queue;
        p.head_cylinder = e.head;
        lab::set_textbook_disk(p, e.cylinders, e.direction);
        p.trace_file = "unused"; // records the paths
        lab::Results r;
        ASSERT_EQ(lab::run_plan(p, r), std::nullopt);
        for (const lab::PolicyResult& s : r.policies) {
            const std::string where = std::string(s.name) + ", seed " + std::to_string(seed);
            ASSERT_EQ(s.served, 12) << where;
            EXPECT_EQ(s.steps.back().cumulative, s.track_moves) << where;
            // The path in head moves, as the trace and the chart count them.
            std::vector<lab::PathPoint> path;
            int64_t moved = 0;
            CH_POINTS(&s.path, [&](const lab::PathPoint& m) {
                // The tick of each recorded point is replaced by the cylinders moved up to it, the
                // unit in which the service log of a queue counts.
                if (!path.empty()) moved += std::abs(m.piste - path.back().piste);
                path.push_back({moved, m.piste, m.secteur});
            });
            // Services may share a movement, as when two requests name one cylinder, but must not
            // go back: hence GE and not GT.
            int64_t previous = 0;
            for (const lab::Service& v : s.log) {
                // The path's point at that movement stands on the served cylinder.
                const auto point =
                    std::find_if(path.begin(), path.end(),
                                 [&](const lab::PathPoint& m) { return m.tick == v.tick; });
                ASSERT_NE(point, path.end()) << where;
                EXPECT_EQ(point->piste, v.track) << where;
                EXPECT_GE(v.tick, previous) << where;
                previous = v.tick;
            }
        }
    }
}

TEST(queue_steps, the_table_json_and_csv_give_the_steps) {
    lab::Plan p;
    lab::Results r = run(book, p);
    const std::string table = lab::table_text(r, p.positions, true);
    // A queue's table leaves out the figure of passes.
    EXPECT_EQ(table.find("Passes"), std::string::npos);
    EXPECT_NE(table.find("LOOK: turns at the last request (many books call this SCAN)"),
              std::string::npos);
    // The newline in the text sought makes sure no time follows the average when none was given.
    EXPECT_NE(table.find("Average seek length: 498 / 9 = 55.33\n"), std::string::npos);
    EXPECT_NE(table.find("     4        184        199         15           99  -"),
              std::string::npos)
        << table;
    const auto doc = lab::json_document(r, p.positions, true);
    EXPECT_EQ(doc["strategies"][2]["steps"][3].dump(),
              R"({"from":184,"to":199,"distance":15,"cumulative":99,"request":null})");
    // The JSON keeps the full quotient, 55.333..., where the table rounds it to two decimals.
    EXPECT_DOUBLE_EQ(doc["strategies"][0]["average_seek"].get<double>(), 498.0 / 9);
    const std::string csv = lab::csv_text(r, p.positions, true);
    EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1) + 1),
              "policy,from,to,distance,cumulative,request\nFIFO,100,55,45,45,0\n");
    // A trip leaves the request column empty, so its row ends with a comma; the JSON gives null
    // there.
    EXPECT_NE(csv.find("\nSCAN,184,199,15,99,\n"), std::string::npos);
}

TEST(queue_steps, steps_are_refused_where_there_is_no_queue) {
    // Neither run has steps to show: the first is not a queue, and the second only poses its
    // exercise.
    for (const lab::Options& o : {lab::Options{{"--defaults", ""}, {"--steps", ""}},
                                  lab::Options{{"--exercise", "4"}, {"--steps", ""}}}) {
        lab::Plan p;
        const auto fault = lab::make_plan(o, p);
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find("--steps"), std::string::npos) << *fault;
    }
    lab::Plan p;
    // With its answers, the same exercise does run its queue, so the steps are accepted.
    EXPECT_EQ(lab::make_plan({{"--exercise", "4"}, {"--answers", ""}, {"--steps", ""}}, p),
              std::nullopt);
    EXPECT_NE(lab::run_exercise(p).find("Average seek length"), std::string::npos);
}

} // namespace
