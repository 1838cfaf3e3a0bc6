// The plain disk's closed runs: the first requests issued at 0, each completion issuing the
// next in input order a think time after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/disk.h"
#include "model/policies.h"
#include "model/run.h"
#include "model/workload.h"

namespace {

model::Policy policy(const char* text) {
    return *model::read_policy(text);
}

TEST(closed_run, is_the_open_run_of_its_issue_times) {
    // A closed run on the preset, then the same requests arriving when the closed run
    // issued them: every service the same.
    const model::Disk& disk = model::find_preset("hp97560")->disk;
    model::Workload w;
    w.count = 2000;
    w.seed = 3;
    w.arrivals.rate_per_s = 50;
    model::Requests rs = model::generate(w, disk.blocks());
    for (const char* p : {"fcfs", "sstf", "satf"}) {
        SCOPED_TRACE(p);
        model::RunOptions o;
        o.closed = model::RunOptions::Closed{
            4, [](uint64_t k) { return static_cast<double>(k % 7) * 1.5; }};
        std::vector<model::Served> closed(rs.size()), open(rs.size());
        model::Sink a;
        a.served = [&](const model::Served& s) { closed[s.request] = s; };
        const model::Totals t = model::run(disk, policy(p), rs, a, o);
        EXPECT_EQ(t.served, rs.size());
        model::Requests issued = rs;
        for (size_t i = 0; i < rs.size(); ++i)
            issued[i].arrival_ms = closed[i].arrival_ms;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(issued[i].arrival_ms, 0);
        // Each request after the first four is issued a think time after a completion.
        std::vector<double> ends;
        for (const auto& s : closed)
            ends.push_back(s.end_ms);
        std::sort(ends.begin(), ends.end());
        for (size_t k = 4; k < rs.size(); ++k)
            EXPECT_DOUBLE_EQ(issued[k].arrival_ms, ends[k - 4] + static_cast<double>(k % 7) * 1.5);
        model::Sink b;
        b.served = [&](const model::Served& s) { open[s.request] = s; };
        model::run(disk, policy(p), issued, b);
        for (size_t i = 0; i < rs.size(); ++i)
            ASSERT_NEAR(open[i].end_ms, closed[i].end_ms, 1e-9) << i;
    }
}

} // namespace

namespace {

TEST(closed_run, every_policy_serves_every_request_once) {
    const model::Disk& disk = model::find_preset("hp97560")->disk;
    model::Workload w;
    w.count = 1500;
    w.seed = 5;
    w.arrivals.rate_per_s = 100; // the times are ignored
    const model::Requests rs = model::generate(w, disk.blocks());
    for (const model::Policy& p : model::all_policies()) {
        SCOPED_TRACE(p.name());
        model::RunOptions o;
        o.closed = model::RunOptions::Closed{3, [](uint64_t) { return 2.0; }};
        std::vector<int> seen(rs.size());
        model::Sink sink;
        sink.served = [&](const model::Served& s) { ++seen[s.request]; };
        EXPECT_EQ(model::run(disk, p, rs, sink, o).served, rs.size());
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(rs.size()));
    }
}

} // namespace
