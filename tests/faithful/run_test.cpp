#include <gtest/gtest.h>

#include <vector>

#include "faithful/run.h"

namespace {

lab::DiskRecord disk(const char* name, std::vector<lab::Service> log) {
    lab::DiskRecord d{};
    d.name = name;
    d.log = std::move(log);
    return d;
}

// The k-th service of an address answers the k-th arrival of that address, for every
// policy from the first arrival again; a service with no arrival left answers in 0.
TEST(figures, each_service_answers_the_next_arrival_of_its_address) {
    lab::RunRecord r{};
    r.requests = 5;
    // tick, track, sector: two arrivals at 3,1, one each at 3,2 and -2,0.
    r.arrived = {{0, 3, 1}, {10, -2, 0}, {20, 3, 1}, {30, 3, 2}};
    r.disks.push_back(disk("A", {{25, 3, 1}, {40, 3, 2}, {100, -2, 0}, {126, 3, 1}, {200, 3, 2}}));
    r.disks.push_back(disk("B", {{30, 3, 1}, {31, 3, 1}}));
    const lab::Results b = lab::figures(std::move(r));
    ASSERT_EQ(b.policies.size(), 2u);
    // 25, 10, 90, 106 and 0.
    EXPECT_DOUBLE_EQ(*b.policies[0].mean_response_ticks, 231.0 / 5);
    EXPECT_EQ(*b.policies[0].max_response_ticks, 106);
    // 30 and 11.
    EXPECT_DOUBLE_EQ(*b.policies[1].mean_response_ticks, 20.5);
    EXPECT_EQ(*b.policies[1].max_response_ticks, 30);
    // The log keeps its service order.
    EXPECT_EQ(b.policies[0].log[2].tick, 100);
    EXPECT_EQ(b.arrival_ticks, (std::vector<int64_t>{0, 10, 20, 30}));
}

} // namespace
