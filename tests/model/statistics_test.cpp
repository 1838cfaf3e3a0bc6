// A run's figures worked by hand: the homework's three requests, percentiles by nearest
// rank, and the warm-up left out of every figure but not out of the run.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/statistics.h"

namespace {

using model::Op;

const model::Disk& ostep() {
    return model::find_preset("ostep")->disk;
}

TEST(model_statistics, the_homework_fifo_run_gives_its_figures) {
    // Requests 7, 30, 8 at 0: they end at 45, 375 and 795 (seeks 0, 80, 80; latencies
    // 15, 220, 310; transfers of 30), waiting 0, 45 and 375.
    const model::Requests rs = {{0, 7, 1, Op::read}, {0, 30, 1, Op::read}, {0, 8, 1, Op::read}};
    const model::Figures f = model::measure(ostep(), *model::read_policy("fcfs"), rs);
    EXPECT_EQ(f.served, 3u);
    EXPECT_NEAR(f.throughput_per_s, 3 / 0.795, 1e-9);
    EXPECT_NEAR(f.utilisation, 1, 1e-12);
    EXPECT_NEAR(f.mean_ms, 405, 1e-9);
    EXPECT_NEAR(f.std_ms, std::sqrt(94200.0), 1e-9); // (360² + 30² + 390²) / 3
    EXPECT_NEAR(f.cv2, 94200.0 / (405.0 * 405), 1e-12);
    EXPECT_NEAR(f.p50_ms, 375, 1e-9);
    EXPECT_NEAR(f.p90_ms, 795, 1e-9);
    EXPECT_NEAR(f.max_ms, 795, 1e-9);
    EXPECT_NEAR(f.mean_wait_ms, 140, 1e-9);
    EXPECT_NEAR(f.mean_seek_cylinders, 4.0 / 3, 1e-12);
    EXPECT_NEAR(f.mean_seek_ms, 160.0 / 3, 1e-9);
    EXPECT_NEAR(f.mean_latency_ms, 545.0 / 3, 1e-9);
    EXPECT_NEAR(f.mean_transfer_ms, 30, 1e-9);
    EXPECT_EQ(f.head_movement, 4u);
}

TEST(model_statistics, percentiles_are_the_nearest_rank_of_ceil_p_n) {
    struct Case {
        uint32_t n; // responses 1, 2, ..., n ms
        double p50, p90, p95, p99, p999;
    } cases[] = {
        {1, 1, 1, 1, 1, 1},
        {3, 2, 3, 3, 3, 3},
        {10, 5, 9, 10, 10, 10},
        {20, 10, 18, 19, 20, 20},
        {1000, 500, 900, 950, 990, 999}, // 0.999·1000 is exactly 999, no rounding past it
        {1001, 501, 901, 951, 991, 1000},
    };
    for (const Case& c : cases) {
        model::Tally t(0, c.n);
        // Added out of order: the tally sorts.
        for (uint32_t i = 0; i < c.n; ++i) {
            model::Served s;
            s.rank = i;
            s.response_ms = (i * 7919u) % c.n + 1;
            t.add(s);
        }
        const model::Figures f = t.finish(model::Totals{});
        EXPECT_EQ(f.p50_ms, c.p50) << c.n;
        EXPECT_EQ(f.p90_ms, c.p90) << c.n;
        EXPECT_EQ(f.p95_ms, c.p95) << c.n;
        EXPECT_EQ(f.p99_ms, c.p99) << c.n;
        EXPECT_EQ(f.p999_ms, c.p999) << c.n;
        EXPECT_EQ(f.max_ms, c.n) << c.n;
    }
}

TEST(model_statistics, the_warmup_is_served_but_left_out_of_every_figure) {
    // Block 30 at 0 ends at 375 with 2 tracks of seek; block 24 at 1000 is served from the
    // arm's track 2 at once: 245 ms of latency and 30 of transfer.
    const model::Requests rs = {{0, 30, 1, Op::read}, {1000, 24, 1, Op::read}};
    std::vector<uint32_t> seen;
    const model::Figures f =
        model::measure(ostep(), *model::read_policy("fcfs"), rs, 1,
                       [&](const model::Served& s) { seen.push_back(s.request); });
    EXPECT_EQ(seen.size(), 2u); // both are served and streamed
    EXPECT_EQ(f.served, 1u);
    EXPECT_NEAR(f.mean_ms, 275, 1e-9);
    EXPECT_NEAR(f.throughput_per_s, 1 / 0.275, 1e-9);
    EXPECT_NEAR(f.utilisation, 1, 1e-12);
    EXPECT_EQ(f.mean_seek_cylinders, 0);
    EXPECT_EQ(f.head_movement, 0u);
    EXPECT_NEAR(f.mean_latency_ms, 245, 1e-9);

    // When the warm-up's service runs into the window, the part in it counts as busy:
    // block 0 at 0 holds the disk until 195; block 7 at 10 then waits for 6 sectors.
    const model::Requests overlap = {{0, 0, 1, Op::read}, {10, 7, 1, Op::read}};
    model::RunOptions o;
    o.warmup = 1;
    const model::Totals t = model::run(ostep(), *model::read_policy("fcfs"), overlap, {}, o);
    EXPECT_EQ(t.first_arrival_ms, 10);
    EXPECT_NEAR(t.last_end_ms, 195 + 180 + 30, 1e-9);
    EXPECT_NEAR(t.busy_ms, 185 + 210, 1e-9);

    // A warm-up longer than the run leaves nothing to count.
    const model::Figures none = model::measure(ostep(), *model::read_policy("fcfs"), rs, 5);
    EXPECT_EQ(none.served, 0u);
    EXPECT_EQ(none.throughput_per_s, 0);
    EXPECT_EQ(none.head_movement, 0u);
}

} // namespace
