// The saturation rule on runs worked by hand: one cylinder of one one-sector track turning
// once a millisecond, so that a request arriving on a whole millisecond with the disk idle
// is served in exactly 1 ms.
#include <gtest/gtest.h>

#include <string>

#include "modelled/results.h"
#include "model/statistics.h"

namespace {

using model::Op;
using model::Requests;

model::Disk one_sector() {
    model::Disk d;
    d.rpm = 60000;
    return d;
}

// `count` requests `gap_ms` apart from 0, then `burst` at once at `burst_ms`, and one more
// at `last_ms`.
Requests arrivals(int count, double gap_ms, int burst = 0, double burst_ms = 0,
                  double last_ms = -1) {
    Requests rs;
    for (int i = 0; i < count; ++i)
        rs.push_back({i * gap_ms, 0, 1, Op::read});
    for (int i = 0; i < burst; ++i)
        rs.push_back({burst_ms, 0, 1, Op::read});
    if (last_ms >= 0) rs.push_back({last_ms, 0, 1, Op::read});
    return rs;
}

TEST(saturation, flagged_by_utilisation_shortfall_or_nothing) {
    const struct Case {
        const char* what;
        Requests requests;
        const char* reason;
    } cases[] = {
        // Served as they come, each in 1 ms of every 10.
        {"a light load", arrivals(50, 10), ""},
        // Every millisecond, the disk never idle: busy 100 % of the span.
        {"busy all the time", arrivals(100, 1), "saturated: busy 100.00 % of the time"},
        // 50 served as they come by 490 ms, then 40 at 495 ms, of which 5 are done by the last
        // arrival at 500 ms: 90 arrived before it in 0.5 s, 55 served, utilisation 0.15.
        {"a backlog at the last arrival", arrivals(50, 10, 40, 495, 500),
         "saturated: serves 110.00 of 180.00 a second"},
        // All at one instant: no offered rate, whatever the utilisation.
        {"all at once", arrivals(0, 0, 5, 0), ""},
    };
    for (const Case& c : cases) {
        const model::Figures f =
            model::measure(one_sector(), *model::read_policy("fcfs"), c.requests);
        EXPECT_EQ(lab::modelled::saturation(f), c.reason) << c.what;
    }
}

TEST(saturation, the_csv_carries_the_flag_and_its_reason) {
    lab::modelled::Results results;
    for (const char* policy : {"fcfs", "satf"}) {
        lab::modelled::PolicyResult r;
        r.policy = *model::read_policy(policy);
        r.name = r.policy.name();
        r.figures =
            model::measure(one_sector(), r.policy,
                           policy[0] == 'f' ? arrivals(50, 10, 40, 495, 500) : arrivals(50, 10));
        results.policies.push_back(r);
    }
    const std::string csv = lab::modelled::csv_text(results);
    const std::string header = csv.substr(0, csv.find('\n'));
    EXPECT_TRUE(header.ends_with(",head_movement,saturated,saturated_reason")) << header;
    EXPECT_NE(csv.find(",true,saturated: serves 110.00 of 180.00 a second\n"), std::string::npos)
        << csv;
    EXPECT_TRUE(csv.ends_with(",false,\n")) << csv;
}

} // namespace
