// The modelled disk against queueing and probability theory, on generated workloads:
// FCFS's mean seek distance on uniform blocks, Pollaczek–Khinchine's mean wait for FCFS
// under Poisson arrivals, and SATF's advantage over FCFS at every load.
#include <gtest/gtest.h>

#include <vector>

#include "model/statistics.h"
#include "model/workload.h"

namespace {

using model::Arrivals;

const model::Disk& hp97560() {
    return model::find_preset("hp97560")->disk;
}

model::Requests poisson(double rate_per_s, uint64_t count, uint32_t sectors, uint64_t seed) {
    model::Workload w;
    w.arrivals = {Arrivals::Kind::poisson, rate_per_s, 0, 0};
    w.request_sectors = sectors;
    w.count = count;
    w.seed = seed;
    return model::generate(w, hp97560().blocks());
}

// Two independent uniform cylinders of 0..C-1 lie (C² − 1)/(3C) apart on average: 654.0
// for the 1962 cylinders. 200000 seeks of standard deviation about C/√18 give a standard
// error near 1 cylinder; the tolerance is 0.5 %, about 3 of them.
TEST(model_theory, fcfs_on_uniform_blocks_seeks_a_third_of_the_disk_on_average) {
    const double c = hp97560().cylinders;
    const double expected = (c * c - 1) / (3 * c);
    const model::Figures f =
        model::measure(hp97560(), *model::read_policy("fcfs"), poisson(30, 200000, 1, 7));
    EXPECT_NEAR(f.mean_seek_cylinders, expected, expected * 0.005);
}

// M/G/1: Wq = λE[S²] / (2(1 − ρ)), ρ = λE[S], with E[S] and E[S²] those of the run's own
// services. FCFS serves in arrival order and the services are nearly independent (a seek
// depends on the cylinder before it only through the arm's position, itself uniform).
TEST(model_theory, fcfs_under_poisson_arrivals_meets_pollaczek_khinchine) {
    struct Case {
        double rate_per_s;
        double tolerance; // relative; the runs come within 1 % (0.5 % at 36/s)
    } cases[] = {{10, 0.03}, {25, 0.03}, {36, 0.03}};
    for (const Case& c : cases) {
        const model::Requests rs = poisson(c.rate_per_s, 400000, 8, 11);
        double s1 = 0, s2 = 0;
        uint64_t n = 0;
        const model::Figures f = model::measure(hp97560(), *model::read_policy("fcfs"), rs, 0,
                                                [&](const model::Served& s) {
                                                    const double service = s.end_ms - s.start_ms;
                                                    s1 += service;
                                                    s2 += service * service;
                                                    ++n;
                                                });
        const double lambda = c.rate_per_s / 1000; // per ms
        const double es = s1 / static_cast<double>(n), es2 = s2 / static_cast<double>(n);
        const double rho = lambda * es;
        const double wq = lambda * es2 / (2 * (1 - rho));
        EXPECT_NEAR(f.mean_wait_ms, wq, wq * c.tolerance)
            << c.rate_per_s << "/s, rho " << rho << ", E[S] " << es;
    }
}

TEST(model_theory, satf_responds_faster_than_fcfs_at_every_load) {
    for (double rate : {5.0, 10.0, 20.0, 30.0, 36.0, 40.0, 44.0}) {
        const model::Requests rs = poisson(rate, 20000, 8, 3);
        const model::Figures fcfs = model::measure(hp97560(), *model::read_policy("fcfs"), rs);
        const model::Figures satf = model::measure(hp97560(), *model::read_policy("satf"), rs);
        EXPECT_LT(satf.mean_ms, fcfs.mean_ms) << rate << "/s";
    }
}

} // namespace
