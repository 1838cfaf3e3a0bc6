// Runs on the homework disk worked by hand, request by request, and the run's own rules:
// time order with ties in input order, the idle arm, the totals, refused requests.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "model/run.h"

namespace {

using model::Op;
using model::Request;
using model::Served;

const model::Disk& ostep() {
    return model::find_preset("ostep")->disk;
}

model::Policy policy(const char* text) {
    return *model::read_policy(text);
}

std::vector<Served> served(const model::Disk& disk, const char* p, const model::Requests& rs,
                           model::Totals* totals = nullptr) {
    std::vector<Served> out;
    model::Sink sink;
    sink.served = [&](const Served& s) { out.push_back(s); };
    const model::Totals t = model::run(disk, policy(p), rs, sink);
    if (totals) *totals = t;
    return out;
}

// Blocks as the homework numbers its sectors, all there at t = 0, one sector each.
model::Requests homework(std::initializer_list<uint64_t> blocks) {
    model::Requests rs;
    for (uint64_t b : blocks)
        rs.push_back({0, b, 1, Op::read});
    return rs;
}

struct Step {
    uint32_t request;
    double seek_ms, latency_ms, transfer_ms, end_ms;
};

// To the last digit: on the homework disk every step is a whole number of ms, and the
// rotation on the sector grid adds them up exactly (345, not 345.00000000000006).
void expect_steps(const std::vector<Served>& got, const std::vector<Step>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].request, want[i].request) << "step " << i;
        EXPECT_EQ(got[i].seek_ms, want[i].seek_ms) << "step " << i;
        EXPECT_EQ(got[i].latency_ms, want[i].latency_ms) << "step " << i;
        EXPECT_EQ(got[i].transfer_ms, want[i].transfer_ms) << "step " << i;
        EXPECT_EQ(got[i].end_ms, want[i].end_ms) << "step " << i;
    }
}

model::Disk ten_ms_a_track() {
    model::Disk d = ostep();
    d.seek.b = 10;
    return d;
}

TEST(model_run, the_homework_answers_come_out_request_by_request) {
    struct Case {
        const char* what;
        const char* policy;
        model::Requests requests;
        std::vector<Step> steps;
        model::Disk disk = ostep();
    } cases[] = {
        // Sector 0 is 5.5 sectors on from the head's 6.5.
        {"one request", "fcfs", homework({0}), {{0, 0, 165, 30, 195}}},
        // Sector 6 was just missed: 11.5 sectors round.
        {"a near miss", "fcfs", homework({6}), {{0, 0, 345, 30, 375}}},
        // Two tracks out (80), then from 10 2/3 round to 6 (220), and back for 8.
        {"FIFO over three",
         "fifo",
         homework({7, 30, 8}),
         {{0, 0, 15, 30, 45}, {1, 80, 220, 30, 375}, {2, 80, 310, 30, 795}}},
        // 8 follows 7 at once, its start under the head at 45; then out to 30.
        {"SSTF over three",
         "sstf",
         homework({7, 30, 8}),
         {{0, 0, 15, 30, 45}, {2, 0, 0, 30, 75}, {1, 80, 190, 30, 375}}},
        // simdisque-lab exercise 7 --count 4 --answers, as docs/LAB.md works it.
        {"exercise 7, FCFS",
         "fcfs",
         homework({18, 15, 34, 21}),
         {{0, 10, 335, 30, 375},
          {1, 0, 240, 30, 645},
          {2, 10, 170, 30, 855},
          {3, 10, 290, 30, 1185}},
         ten_ms_a_track()},
        {"exercise 7, SATF",
         "satf",
         homework({18, 15, 34, 21}),
         {{3, 10, 65, 30, 105}, {1, 0, 150, 30, 285}, {0, 0, 60, 30, 375}, {2, 10, 80, 30, 495}},
         ten_ms_a_track()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_steps(served(c.disk, c.policy, c.requests), c.steps);
    }
}

TEST(model_run, requests_are_taken_by_time_with_ties_in_input_order) {
    // Input order 0..3; by time 1 (at 0), then 2 and 3 tied at 10 in input order, then 0.
    const model::Requests rs = {
        {500, 0, 1, Op::read}, {0, 1, 1, Op::write}, {10, 2, 1, Op::read}, {10, 3, 1, Op::read}};
    const std::vector<Served> s = served(ostep(), "fcfs", rs);
    ASSERT_EQ(s.size(), 4u);
    const uint32_t order[] = {1, 2, 3, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s[i].request, order[i]);
        EXPECT_EQ(s[i].rank, i);
    }
    EXPECT_EQ(s[0].op, Op::write);
}

TEST(model_run, an_idle_disk_waits_for_the_next_arrival_with_its_arm_where_it_was) {
    // The arm goes out to track 2 for block 30, then idles there until t = 1000; the
    // platter has turned on: at 1000 it is at 39 5/6, so sector 0 is 8 1/6 sectors on.
    const model::Requests rs = {{0, 30, 1, Op::read}, {1000, 24, 1, Op::read}};
    model::Totals t;
    const std::vector<Served> s = served(ostep(), "fcfs", rs, &t);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s[0].end_ms, 80 + 265 + 30, 1e-9);
    EXPECT_EQ(s[1].start_ms, 1000);
    EXPECT_EQ(s[1].seek_cylinders, 0u);
    EXPECT_NEAR(s[1].latency_ms, 245, 1e-9);
    EXPECT_NEAR(s[1].response_ms, 275, 1e-9);
    EXPECT_EQ(t.served, 2u);
    EXPECT_NEAR(t.span_ms, 1275, 1e-9);
    EXPECT_NEAR(t.busy_ms, 375 + 275, 1e-9);
    EXPECT_EQ(t.head_movement, 2u);
}

TEST(model_run, the_controller_overhead_comes_before_every_seek_even_of_no_cylinder) {
    model::Disk d = ostep();
    d.overhead_ms = 10; // the head is then at 6.5 + 1/3: sector 7 is 2/3 of a sector on
    const std::vector<Served> s = served(d, "fcfs", homework({7}));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].seek_ms, 0);
    EXPECT_NEAR(s[0].latency_ms, 5, 1e-9);
    EXPECT_NEAR(s[0].end_ms, 45, 1e-9);
}

TEST(model_run, requests_that_do_not_fit_the_disk_are_refused_by_index) {
    struct Case {
        const char* what;
        Request request;
    } cases[] = {
        {"a block beyond the disk", {0, 36, 1, Op::read}},
        {"past the disk's end", {0, 35, 2, Op::read}},
        {"no sectors", {0, 0, 0, Op::read}},
        {"a negative time", {-1, 0, 1, Op::read}},
        {"a time that is no number", {std::nan(""), 0, 1, Op::read}},
    };
    for (const Case& c : cases) {
        const model::Requests rs = {{0, 0, 1, Op::read}, c.request};
        const std::string why = model::check(ostep(), rs);
        EXPECT_NE(why.find("request 1"), std::string::npos) << c.what << ": " << why;
        EXPECT_THROW(model::run(ostep(), policy("fcfs"), rs), std::invalid_argument) << c.what;
    }
    EXPECT_EQ(model::check(ostep(), {{0, 35, 1, Op::read}}), "");
}

// Back to back, a request that starts where the last one ended finds its first sector
// under the head, whatever rounding the sector times carry, on the track or past its end.
TEST(model_run, a_request_that_follows_on_from_the_last_pays_no_latency) {
    const model::Disk& hp = model::find_preset("hp97560")->disk;
    struct Case {
        const char* what;
        uint64_t first, sectors, next;
    } cases[] = {
        {"on one track", 0, 8, 8},
        {"onto the next head", 64, 16, 80},
        {"onto the next cylinder", 1368 - 4, 8, 1368 + 4},
    };
    for (const Case& c : cases) {
        const model::Requests rs = {{0, c.first, static_cast<uint32_t>(c.sectors), Op::read},
                                    {0, c.next, 8, Op::read}};
        const std::vector<Served> s = served(hp, "fcfs", rs);
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[1].start_ms, s[0].end_ms) << c.what;
        if (s[1].seek_cylinders == 0)
            EXPECT_LT(s[1].latency_ms, 1e-9) << c.what;
        else // the seek to the next cylinder costs most of a turn
            EXPECT_GT(s[1].latency_ms, 10) << c.what;
    }
}

// A read starting where the one before it ended, pending behind it on its cylinder, finds
// its sector under the head, an hour, ten and a hundred into a run, in an open run and in a
// closed one: the end of a transfer is a start of the sector grid, not a large time taken
// back through fmod (which lost a turn on 88 of these 1000 an hour in).
TEST(model_run, back_to_back_reads_hours_into_a_run_find_their_sector_under_the_head) {
    const model::Disk& hp = model::find_preset("hp97560")->disk;
    for (const double hours : {1.0, 10.0, 100.0}) {
        size_t lost_open = 0, lost_closed = 0;
        for (int i = 0; i < 1000; ++i) {
            const double t0 = hours * 3.6e6 + i * 37.123;
            // The second arrives while the first is served.
            const model::Requests rs = {{t0, 100000, 8, Op::read},
                                        {t0 + 0.001, 100008, 8, Op::read}};
            for (const char* p : {"fcfs", "c-look", "satf"}) {
                const std::vector<Served> s = served(hp, p, rs);
                if (s[1].request != 1 || s[1].latency_ms != 0) ++lost_open;
            }
            // Closed: one before them, then a think time of t0 before the first.
            const model::Requests three = {{0, 5000, 8, Op::read}, rs[0], rs[1]};
            model::RunOptions o;
            o.closed = model::RunOptions::Closed{1, [&](uint64_t k) { return k == 1 ? t0 : 0.0; }};
            std::vector<Served> c;
            model::Sink sink;
            sink.served = [&](const Served& x) { c.push_back(x); };
            model::run(hp, policy("fcfs"), three, sink, o);
            if (c[2].start_ms != c[1].end_ms || c[2].latency_ms != 0) ++lost_closed;
        }
        EXPECT_EQ(lost_open, 0u) << hours << " h";
        EXPECT_EQ(lost_closed, 0u) << hours << " h";
    }
}

// Two requests whose sectors come under the head at one instant cost SATF the same to the
// last digit, hours into a run as at its start, and the earlier in input order goes first:
// a cost computed as overhead + seek + latency, each rounded, parts them by more than the
// 10^-9 ms of a tie once a time's last digit is worth 10^-9 ms.
TEST(model_run, satf_ties_two_sectors_reached_at_one_instant_hours_into_a_run) {
    const model::Disk& hp = model::find_preset("hp97560")->disk;
    const model::Rotation rotation(hp);
    const uint64_t per_cylinder = uint64_t{hp.heads} * hp.sectors;
    size_t wrong = 0;
    for (const double hours : {0.0, 4.0, 40.0}) {
        for (int i = 0; i < 500; ++i) {
            const double t0 = hours * 3.6e6 + i * 37.123;
            // Seeks of 20 and 10 cylinders end by t0 + 5.1 ms; the first sector to start
            // after that is reached by both at its start.
            const auto sector =
                static_cast<uint32_t>(std::ceil(rotation.position(t0 + 5.1))) % hp.sectors;
            const model::Requests rs = {{t0, 20 * per_cylinder + sector, 8, Op::read},
                                        {t0, 10 * per_cylinder + sector, 8, Op::read}};
            const std::vector<Served> s = served(hp, "satf", rs);
            if (s[0].request != 0) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(model_run, a_policy_made_with_a_parameter_out_of_range_is_refused) {
    model::Policy p = policy("nscan");
    p.parameter = 0;
    EXPECT_THROW(model::run(ostep(), p, homework({1})), std::invalid_argument);
    p = policy("vr");
    p.parameter = -1;
    EXPECT_THROW(model::run(ostep(), p, homework({1})), std::invalid_argument);
}

TEST(model_run, no_requests_make_an_empty_run) {
    const model::Totals t = model::run(ostep(), policy("satf"), {});
    EXPECT_EQ(t.served, 0u);
    EXPECT_EQ(t.span_ms, 0);
}

} // namespace
