// Each policy's turn and batch rules on a disk whose blocks are its cylinders, the ties,
// SATF's exact positioning on the homework disk, and the table's names and parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/disk.h"
#include "model/run.h"
#include "model/workload.h"

namespace {

using model::Op;
using model::Requests;

// 200 cylinders of one one-sector track, a turn of 1 ms: the order is the seeks' alone.
model::Disk cylinders_only() {
    model::Disk d;
    d.cylinders = 200;
    d.rpm = 60000;
    d.seek = *model::read_seek("linear:1,0.1");
    return d;
}

// What the disk did, in order: the cylinders served, a trip written ">199" or ">199>0".
std::string path(const model::Disk& disk, const char* policy, const Requests& rs) {
    std::string out;
    model::Sink sink;
    sink.served = [&](const model::Served& s) {
        out += (out.empty() ? "" : " ") + std::to_string(s.cylinder);
    };
    sink.trip = [&](const model::Trip& t) {
        out += " >" + std::to_string(t.via);
        if (t.to != t.via) out += ">" + std::to_string(t.to);
    };
    model::run(disk, *model::read_policy(policy), rs, sink);
    return out;
}

// The arm goes up to `head` for a first request; the others arrive while it is served.
Requests queue(uint32_t head, std::vector<uint32_t> cylinders, double later_ms = 0.5) {
    Requests rs = {{0, head, 1, Op::read}};
    for (uint32_t c : cylinders)
        rs.push_back({later_ms, c, 1, Op::read});
    return rs;
}

const std::vector<uint32_t> textbook = {98, 183, 37, 122, 14, 124, 65, 67};

TEST(model_policies, each_policy_turns_by_its_own_rule) {
    struct Case {
        const char* policy;
        Requests requests;
        const char* path;
    } cases[] = {
        {"fcfs", queue(53, textbook), "53 98 183 37 122 14 124 65 67"},
        {"sstf", queue(53, textbook), "53 65 67 37 14 98 122 124 183"},
        // SCAN goes on to the end cylinder before it turns; LOOK turns at once.
        {"scan", queue(53, textbook), "53 65 67 98 122 124 183 >199 37 14"},
        {"look", queue(53, textbook), "53 65 67 98 122 124 183 37 14"},
        // C-SCAN runs to the end and back to 0 in one trip, then up again.
        {"c-scan", queue(53, textbook), "53 65 67 98 122 124 183 >199>0 14 37"},
        {"c-look", queue(53, textbook), "53 65 67 98 122 124 183 14 37"},
        // SCAN at the end cylinder with nothing ahead turns without a trip.
        {"scan", queue(199, {10, 150}), "199 150 10"},
        {"scan", queue(100, {50, 150, 120}), "100 120 150 >199 50"},
        // Going down, the trip is to cylinder 0: 150 arrives while 50 is served.
        {"scan", Requests{{0, 100, 1, Op::read}, {0.5, 50, 1, Op::read}, {30, 150, 1, Op::read}},
         "100 >199 50 >0 150"},
        // An idle arm keeps its direction: idle on 150 going up when 120 and 110 come at
        // 30 ms, it still sweeps to the end first.
        {"scan",
         Requests{{0, 100, 1, Op::read},
                  {0.5, 150, 1, Op::read},
                  {30, 120, 1, Op::read},
                  {30, 110, 1, Op::read},
                  {55, 180, 1, Op::read}},
         "100 150 >199 120 110 >0 180"},
        // V(R): from 53 going up, 70 is 17 ahead and 45 is 8 behind. V(0) is SSTF; at
        // R = 0.2 the 40 cylinders' penalty keeps the sweep; at R = 0.04 (8) it does not.
        {"sstf", queue(53, {70, 45}), "53 45 70"},
        {"vr:0", queue(53, {70, 45}), "53 45 70"},
        {"vr", queue(53, {70, 45}), "53 70 45"},
        {"vr:0.04", queue(53, {70, 45}), "53 45 70"},
        {"vr:1", queue(53, textbook), "53 65 67 98 122 124 183 37 14"},
        // V(R) takes the way the arm moved: down to 45, where 25 and 62 arrive; 25 is 20
        // ahead, 62 is 17 behind (57 with the penalty). SSTF takes 62.
        {"vr",
         Requests{{0, 53, 1, Op::read},
                  {0.5, 45, 1, Op::read},
                  {9, 25, 1, Op::read},
                  {9, 62, 1, Op::read}},
         "53 45 25 62"},
        {"sstf",
         Requests{{0, 53, 1, Op::read},
                  {0.5, 45, 1, Op::read},
                  {9, 25, 1, Op::read},
                  {9, 62, 1, Op::read}},
         "53 45 62 25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(path(cylinders_only(), c.policy, c.requests), c.path) << c.policy;
}

TEST(model_policies, arrivals_during_a_trip_are_pending_when_it_ends) {
    // 150 arrives while SCAN runs from 100 to 199 for 50: it is served on the way down.
    const Requests scan = {{0, 100, 1, Op::read}, {0.5, 50, 1, Op::read}, {20, 150, 1, Op::read}};
    EXPECT_EQ(path(cylinders_only(), "scan", scan), "100 >199 150 50");
    // C-SCAN from 183: 190 arrives on the way to 199, 20 on the way back; both wait for 0.
    const Requests cscan = {{0, 183, 1, Op::read},
                            {0.5, 40, 1, Op::read},
                            {22, 190, 1, Op::read},
                            {30, 20, 1, Op::read}};
    EXPECT_EQ(path(cylinders_only(), "c-scan", cscan), "183 >199>0 20 40 190");
}

TEST(model_policies, trips_are_plain_seeks_and_count_as_head_movement) {
    model::Disk d = cylinders_only();
    d.overhead_ms = 5;
    std::vector<model::Trip> trips;
    model::Sink sink;
    sink.trip = [&](const model::Trip& t) { trips.push_back(t); };
    const model::Totals t = model::run(d, *model::read_policy("c-scan"), queue(183, {40}), sink);
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_EQ(trips[0].cylinders, 16u + 199);
    EXPECT_NEAR(trips[0].end_ms - trips[0].start_ms, (1 + 1.6) + (1 + 19.9), 1e-9);
    EXPECT_EQ(t.head_movement, 183u + 215 + 40);
    EXPECT_EQ(t.trips, 1u);
}

TEST(model_policies, ties_go_to_the_earliest_arrival_then_input_order) {
    struct Case {
        const char* what;
        const char* policy;
        Requests requests;
        const char* order; // the input indices served after the first
    } cases[] = {
        // SSTF: 45 and 61 are both 8 from 53; 61 came first.
        {"sstf either side",
         "sstf",
         {{0, 53, 1, Op::read}, {0.3, 61, 1, Op::read}, {0.4, 45, 1, Op::read}},
         "1 2"},
        {"sstf either side, the other way",
         "sstf",
         {{0, 53, 1, Op::read}, {0.3, 45, 1, Op::read}, {0.4, 61, 1, Op::read}},
         "1 2"},
        // Three on one cylinder: by arrival, then input order for the two at 0.4.
        {"look on one cylinder",
         "look",
         {{0, 53, 1, Op::read},
          {0.4, 60, 1, Op::read},
          {0.3, 60, 1, Op::read},
          {0.4, 60, 1, Op::read}},
         "2 1 3"},
        {"c-look on one cylinder",
         "c-look",
         {{0, 53, 1, Op::read}, {0.4, 20, 1, Op::read}, {0.3, 20, 1, Op::read}},
         "2 1"},
        // V(R)'s costs tie where R·C is whole: 64 ahead costs 11, 52 behind 1 + 0.05·200.
        {"vr equal costs",
         "vr:0.05",
         {{0, 53, 1, Op::read}, {0.3, 64, 1, Op::read}, {0.4, 52, 1, Op::read}},
         "1 2"},
        {"vr equal costs, the other way",
         "vr:0.05",
         {{0, 53, 1, Op::read}, {0.3, 52, 1, Op::read}, {0.4, 64, 1, Op::read}},
         "1 2"},
    };
    for (const Case& c : cases) {
        std::string order;
        model::Sink sink;
        sink.served = [&](const model::Served& s) {
            if (s.rank == 0) return;
            order += (order.empty() ? "" : " ") + std::to_string(s.request);
        };
        model::run(cylinders_only(), *model::read_policy(c.policy), c.requests, sink);
        EXPECT_EQ(order, c.order) << c.what;
    }
}

// The batch policies: the batch is taken when the previous one is done, from the pending
// requests in arrival order, and arrivals wait for a later batch.
TEST(model_policies, batches_are_taken_in_arrival_order_and_served_in_their_own_order) {
    const Requests late_on_the_way = {{0, 53, 1, Op::read},
                                      {0.5, 80, 1, Op::read},
                                      {0.5, 30, 1, Op::read},
                                      {10, 65, 1, Op::read}};
    struct Case {
        const char* policy;
        Requests requests;
        const char* path;
    } cases[] = {
        // The first batch is 53 alone (the rest arrive during it). Then batches of 2 in
        // LOOK order, the direction carried over: {98, 183} up; {37, 122} turns down;
        // {14, 124} turns up after 14; {65, 67} turns down after 124.
        {"nscan:2", queue(53, textbook), "53 98 183 122 37 14 124 67 65"},
        {"nscan:1", queue(53, textbook), "53 98 183 37 122 14 124 65 67"},
        {"nscan:100", queue(53, textbook), "53 65 67 98 122 124 183 37 14"},
        {"fscan", queue(53, textbook), "53 65 67 98 122 124 183 37 14"},
        {"bsatf:1", queue(53, textbook), "53 98 183 37 122 14 124 65 67"},
        // 65 arrives while 80 is served: LOOK takes it on the way back; FSCAN and NSCAN
        // leave it for the next batch, after 30.
        {"look", late_on_the_way, "53 80 65 30"},
        {"fscan", late_on_the_way, "53 80 30 65"},
        {"nscan:8", late_on_the_way, "53 80 30 65"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(path(cylinders_only(), c.policy, c.requests), c.path) << c.policy;
}

// Reads and writes mixed: "r98 w183" arrive at `later_ms`, after a read of `head` at 0; the
// path marks the writes ("53 w183").
Requests mixed(uint32_t head, const char* ops, double later_ms = 0.5) {
    Requests rs = {{0, head, 1, Op::read}};
    for (const char* at = ops; *at;) {
        const Op op = *at == 'w' ? Op::write : Op::read;
        char* end = nullptr;
        const unsigned long block = std::strtoul(at + 1, &end, 10);
        rs.push_back({later_ms, block, 1, op});
        at = *end ? end + 1 : end;
    }
    return rs;
}

std::string ops_path(const char* policy, const Requests& rs) {
    std::string out;
    model::Sink sink;
    sink.served = [&](const model::Served& s) {
        out += (out.empty() ? "" : " ") + std::string(s.op == Op::write ? "w" : "") +
               std::to_string(s.cylinder);
    };
    model::run(cylinders_only(), *model::read_policy(policy), rs, sink);
    return out;
}

// EDF: C-LOOK from 53 takes 183 (ends at 23 ms) and 190 before 10, which came first, at 0.5
// ms: at 23 ms it has waited 22.5 ms, past a limit of 20. A limit of 0 is FCFS.
// DEADLINE looks at deadlines only between batches: 53, 183 and 190 are one batch of reads
// in block order, whatever the read expiry.
TEST(model_policies, edf_takes_the_late_request_at_once_deadline_at_the_batch_end) {
    const Requests rs = {{0, 53, 1, Op::read},
                         {0.5, 10, 1, Op::read},
                         {0.6, 183, 1, Op::read},
                         {0.7, 190, 1, Op::read}};
    EXPECT_EQ(path(cylinders_only(), "edf", rs), "53 183 190 10");
    EXPECT_EQ(path(cylinders_only(), "edf:20", rs), "53 183 10 190");
    EXPECT_EQ(path(cylinders_only(), "edf:0", rs), "53 10 183 190");
    EXPECT_EQ(path(cylinders_only(), "deadline:20", rs), "53 183 190 10");
    EXPECT_EQ(path(cylinders_only(), "deadline:0", rs), "53 183 190 10");
}

// Linux's deadline scheduler (block/mq-deadline.c), worked by hand on a disk whose blocks
// are its cylinders; each service takes about 3 ms a cylinder step or less.
TEST(model_policies, deadline_batches_by_block_reads_first_writes_after_two_passes) {
    struct Case {
        const char* what;
        const char* policy;
        Requests requests;
        const char* path;
    } cases[] = {
        // Reads continue upward from 53; with none beyond 98 a new batch starts at the read
        // FIFO's head, 37 (14 came after it), then 14. The writes, alone at last, start from
        // their own last block (none yet: 0), so at 10, not at their FIFO head 183.
        {"reads in block order, then the FIFO head; writes from their own place", "deadline",
         mixed(53, "r98 w183 r37 w122 r14 w124 r65 w67 w10"),
         "53 65 98 37 14 w10 w67 w122 w124 w183"},
        // Batches [53 100], [20] and [10] are reads; the last two started while the write
        // waited, so the next batch is the write although 5 is still to read.
        {"writes go after being passed over twice", "deadline", mixed(53, "r100 w150 r20 r10 r5"),
         "53 100 20 10 w150 5"},
        // Sixteen reads from 0 make a batch (0 and 1..15, done at 46 ms); the next starts at
        // 150, the FIFO head, when it has expired (read expiry 10 ms), and at 16 otherwise.
        {"a batch is sixteen", "deadline",
         mixed(0, "r150 r1 r2 r3 r4 r5 r6 r7 r8 r9 r10 r11 r12 r13 r14 r15 r16 r17 r18 r19 r20"),
         "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 150"},
        {"an expired head starts the batch", "deadline:10",
         mixed(0, "r150 r1 r2 r3 r4 r5 r6 r7 r8 r9 r10 r11 r12 r13 r14 r15 r16 r17 r18 r19 r20"),
         "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 150 16 17 18 19 20"},
        // The writes' batch starts at 8 ms: w150 has waited 7.5 ms, past a write expiry of 5.
        {"writes in block order", "deadline", mixed(53, "w150 w10 w120"), "53 w10 w120 w150"},
        {"an expired write heads its batch", "deadline:500/5", mixed(53, "w150 w10 w120"),
         "53 w150 w10 w120"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ops_path(c.policy, c.requests), c.path) << c.what;
}

// The input indices in service order.
std::string order(const model::Disk& disk, const char* policy, const Requests& rs) {
    std::string out;
    model::Sink sink;
    sink.served = [&](const model::Served& s) {
        out += (out.empty() ? "" : " ") + std::to_string(s.request);
    };
    model::run(disk, *model::read_policy(policy), rs, sink);
    return out;
}

Requests at_zero(std::initializer_list<uint64_t> blocks) {
    Requests rs;
    for (uint64_t b : blocks)
        rs.push_back({0, b, 1, Op::read});
    return rs;
}

// On the homework disk (12 sectors of 30 ms, the head at 6.5 at 0, 40 ms a track), from
// track 0 at 0: block 6 is 345 ms away, block 20 (track 1, sector 8) 40 + 5, block 33
// (track 2, sector 9) 80 + 355. SATF takes 20; at 75 ms (head at 9 on track 1) block 6
// is 40 + 230 away and block 33 40 + 320: 6, then 33. SSTF goes by tracks alone.
TEST(model_policies, satf_takes_the_least_positioning_time_counting_the_rotation) {
    const model::Disk& o = model::find_preset("ostep")->disk;
    EXPECT_EQ(order(o, "satf", at_zero({6, 20, 33})), "1 0 2");
    EXPECT_EQ(order(o, "sstf", at_zero({6, 20, 33})), "0 1 2");
    // BSATF:2 takes {6, 33} first, where 6 is nearer, then 20 alone.
    EXPECT_EQ(order(o, "bsatf:2", at_zero({6, 33, 20})), "0 1 2");
}

// Block 6 (track 0), 18 (track 1) and 30 (track 2) all start sector 6: reached at 345 ms
// whichever the seek, so their positioning times are equal and arrival order decides.
TEST(model_policies, satf_counts_positioning_times_within_a_nanosecond_as_tied) {
    const model::Disk& o = model::find_preset("ostep")->disk;
    std::vector<uint64_t> blocks = {6, 18, 30};
    do {
        for (const char* p : {"satf", "bsatf:3", "asatf:0"}) {
            const Requests rs = at_zero({blocks[0], blocks[1], blocks[2]});
            std::vector<uint32_t> served;
            model::Sink sink;
            sink.served = [&](const model::Served& s) {
                if (served.empty()) {
                    EXPECT_NEAR(s.end_ms - s.start_ms, 345 + 30, 1e-9);
                }
                served.push_back(s.request);
            };
            model::run(o, *model::read_policy(p), rs, sink);
            ASSERT_FALSE(served.empty());
            EXPECT_EQ(served[0], 0u)
                << p << " on " << blocks[0] << "," << blocks[1] << "," << blocks[2];
        }
    } while (std::next_permutation(blocks.begin(), blocks.end()));
}

// Block 0 holds the disk until 195 ms, the head then at sector 1. Another request for
// block 0 has waited 194 ms (330 ms away), one for block 2 has waited 5 (30 ms away).
TEST(model_policies, aged_satf_weighs_the_wait_against_the_positioning_time) {
    const model::Disk& o = model::find_preset("ostep")->disk;
    const Requests rs = {{0, 0, 1, Op::read}, {1, 0, 1, Op::read}, {190, 2, 1, Op::read}};
    struct Case {
        const char* policy;
        const char* order;
    } cases[] = {
        {"satf", "0 2 1"},
        {"asatf:0", "0 2 1"},
        {"asatf", "0 2 1"},   // 330 − 9.7 against 30 − 0.25
        {"asatf:2", "0 1 2"}, // 330 − 388 against 30 − 10
    };
    for (const Case& c : cases)
        EXPECT_EQ(order(o, c.policy, rs), c.order) << c.policy;
}

// SATF and aged SATF as first written: every candidate costed, in two passes.
template <bool aged>
model::Choice every_cost(model::Candidates& c, const model::Arm& arm, double now_ms,
                         const model::Disk& disk, const model::Policy& policy) {
    const double w = aged ? policy.parameter : 0;
    const auto cost = [&](const model::Pending& p) {
        return model::positioning_ms(disk, arm.cylinder, p, now_ms) - w * (now_ms - p.arrival_ms);
    };
    double best = 1e300;
    for (const model::Pending& p : c)
        best = std::min(best, cost(p));
    const model::Pending* chosen = nullptr;
    for (const model::Pending& p : c)
        if (cost(p) <= best + 1e-9 && (!chosen || p.rank < chosen->rank)) chosen = &p;
    return {chosen, 0, 0,
            chosen->cylinder == arm.cylinder ? arm.up : chosen->cylinder > arm.cylinder};
}

// The searches that stop once no candidate left can win choose what costing every one chose,
// served request by served request, on seek curves whose long part starts below the short
// part's end, with an overhead, on the homework disk, light and far past saturation.
TEST(model_policies, bounded_searches_choose_as_costing_every_candidate) {
    model::Disk stepped = model::find_preset("hp97560")->disk;
    stepped.seek = *model::read_seek("curve:5,2,1,0.001,100.5");
    model::Disk overhead = model::find_preset("hp97560")->disk;
    overhead.overhead_ms = 0.7;
    const struct Case {
        const char* what;
        model::Disk disk;
        double rate_per_s;
    } cases[] = {
        {"hp97560 at 40/s", model::find_preset("hp97560")->disk, 40},
        {"hp97560 at 150/s", model::find_preset("hp97560")->disk, 150},
        {"a stepped seek at 60/s", stepped, 60},
        {"an overhead at 90/s", overhead, 90},
        {"the homework disk", model::find_preset("ostep")->disk, 4},
    };
    for (const Case& c : cases) {
        model::Workload w;
        w.arrivals = {model::Arrivals::Kind::poisson, c.rate_per_s, 0, 0};
        w.count = 3000;
        w.seed = 5;
        const Requests rs = model::generate(w, c.disk.blocks());
        for (const char* text : {"satf", "asatf", "asatf:0", "asatf:3", "bsatf:5"}) {
            const model::Policy searched = *model::read_policy(text);
            model::PolicyEntry entry = *searched.entry;
            const bool aged = std::string(entry.name) == "ASATF";
            entry.choose = aged ? &every_cost<true> : &every_cost<false>;
            const model::Policy costed{&entry, searched.parameter};
            std::vector<model::Served> got, want;
            model::Sink to_got, to_want;
            to_got.served = [&](const model::Served& s) { got.push_back(s); };
            to_want.served = [&](const model::Served& s) { want.push_back(s); };
            const model::Totals t = model::run(c.disk, searched, rs, to_got);
            model::run(c.disk, costed, rs, to_want);
            ASSERT_EQ(got.size(), want.size());
            size_t same = 0;
            while (same < got.size() && got[same].request == want[same].request &&
                   got[same].end_ms == want[same].end_ms)
                ++same;
            EXPECT_EQ(same, got.size()) << c.what << ", " << text;
            EXPECT_LE(t.examined, t.candidates_seen) << c.what << ", " << text;
        }
    }
}

// FCFS keeps its candidates in a plain queue: it serves as it did from the indexed sets,
// request by request, whatever arrives at once or in bursts.
TEST(model_policies, fcfs_from_its_queue_serves_as_from_the_indexed_sets) {
    const model::Disk& disk = model::find_preset("hp97560")->disk;
    model::Workload w;
    w.arrivals = {model::Arrivals::Kind::onoff, 200, 50, 200};
    w.count = 5000;
    w.seed = 8;
    Requests rs = model::generate(w, disk.blocks());
    for (size_t i = 0; i < 40; ++i)
        rs.push_back({rs.back().arrival_ms, i * 1000, 8, Op::read}); // ties at the end
    const model::Policy queued = *model::read_policy("fcfs");
    ASSERT_EQ(queued.entry->index, model::Index::arrival);
    model::PolicyEntry indexed = *queued.entry;
    indexed.index = model::Index::cylinder_arrival;
    std::vector<model::Served> a, b;
    model::Sink to_a, to_b;
    to_a.served = [&](const model::Served& s) { a.push_back(s); };
    to_b.served = [&](const model::Served& s) { b.push_back(s); };
    model::run(disk, queued, rs, to_a);
    model::run(disk, model::Policy{&indexed, 0}, rs, to_b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_TRUE(a[i].request == b[i].request && a[i].end_ms == b[i].end_ms) << i;
}

TEST(model_policies, names_print_with_their_parameter_and_read_in_any_case) {
    struct Case {
        const char* text;
        const char* name; // null: refused
    } cases[] = {
        {"fcfs", "FCFS"},
        {"FIFO", "FCFS"},
        {"pctr", "SSTF"},
        {"Sptf", "SATF"},
        {"pctp", "SATF"},
        {"cscan", "C-SCAN"},
        {"clook", "C-LOOK"},
        {"c-look", "C-LOOK"},
        {"bsatf", "BSATF:4"},
        {"bsatf:3", "BSATF:3"},
        {"nscan", "NSCAN:8"},
        {"asatf", "ASATF:0.05"},
        {"vr", "VR:0.2"},
        {"VR:0.20", "VR:0.2"},
        {"vr:1e-1", "VR:0.1"},
        {"deadline", "DEADLINE:500/5000"},
        {"deadline:20", "DEADLINE:20/5000"},
        {"DEADLINE:100/2e3", "DEADLINE:100/2000"},
        {"edf", "EDF:500"},
        {"edf:50", "EDF:50"},
        {"deadline:1/", nullptr},
        {"deadline:/1", nullptr},
        {"deadline:1/-2", nullptr},
        {"deadline:1/2/3", nullptr},
        {"vr:1/2", nullptr},
        {"fscan", "FSCAN"},
        {"bsatf:0", nullptr},
        {"bsatf:2.5", nullptr},
        {"nscan:-1", nullptr},
        {"vr:-0.1", nullptr},
        {"vr:x", nullptr},
        {"vr:", nullptr},
        {"fcfs:2", nullptr},
        {"elevator", nullptr},
        {"", nullptr},
        {"deadline:inf", nullptr},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto p = model::read_policy(c.text, &why);
        if (!c.name) {
            EXPECT_FALSE(p) << c.text;
            EXPECT_NE(why, "") << c.text;
            continue;
        }
        ASSERT_TRUE(p) << c.text << ": " << why;
        EXPECT_EQ(p->name(), c.name);
    }
}

TEST(model_policies, all_is_every_entry_with_its_default_and_lists_may_repeat_one) {
    const auto all = model::read_policies("all");
    ASSERT_TRUE(all);
    std::string names;
    for (const model::Policy& p : *all)
        names += p.name() + " ";
    EXPECT_EQ(names, "FCFS SSTF SCAN LOOK C-SCAN C-LOOK SATF BSATF:4 NSCAN:8 FSCAN ASATF:0.05 "
                     "VR:0.2 DEADLINE:500/5000 ");
    const auto three = model::read_policies("vr:0,vr:0.2,VR:1");
    ASSERT_TRUE(three);
    ASSERT_EQ(three->size(), 3u);
    EXPECT_EQ((*three)[2].name(), "VR:1");
    std::string why;
    EXPECT_FALSE(model::read_policies("fcfs,,sstf", &why));
    EXPECT_NE(why, "");
    // Every colour is its own.
    const auto table = model::policy_table();
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
            EXPECT_FALSE(table[i].colour.r == table[j].colour.r &&
                         table[i].colour.g == table[j].colour.g &&
                         table[i].colour.b == table[j].colour.b)
                << table[i].name << " " << table[j].name;
}

} // namespace

// A long bad policy or seek text is quoted by its start and its length, so that the
// message stays a line long whatever was typed.
TEST(model_policies, long_bad_texts_are_quoted_shortened) {
    const std::string xs(100000, 'x');
    struct Case {
        std::string text, said;
    };
    const Case policies[] = {
        {xs, "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (100000 characters) is not a policy"},
        {"vr:" + xs,
         "VR:R takes a number of 0 or more, not \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" "
         "(100000 characters)"},
        {"fcfs:" + xs, "FCFS takes no parameter, not \"fcfs:xxxxxxxxxxxxxxxxxxxxxxxxxxx...\" "
                       "(100005 characters)"},
    };
    for (const Case& c : policies) {
        std::string why;
        EXPECT_FALSE(model::read_policy(c.text, &why));
        EXPECT_EQ(why, c.said);
    }
    std::string why;
    EXPECT_FALSE(model::read_seek("linear:1," + xs, &why));
    EXPECT_EQ(why, "the seek's numbers are decimals of 0 or more, not "
                   "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (100000 characters) in "
                   "\"linear:1,xxxxxxxxxxxxxxxxxxxxxxx...\" (100009 characters)");
}
