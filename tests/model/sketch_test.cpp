// The model against bench/sketch.h, the plain sketch written from docs/LAB.md's statement
// of the model alone: every response within 10^-6 ms of the sketch's, for the three policies
// it knows, on disks whose overhead, phase and seek exercise each rule, from light load to
// past saturation. The runs stay within some twenty minutes of simulated time, where the
// sketch's position through fmod still holds the rules' 10^-9 to spare (bench/bench_sketch.cpp
// says what becomes of it hours in).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bench/sketch.h"
#include "model/run.h"
#include "model/workload.h"

namespace {

model::Disk odd_disk() {
    model::Disk d = model::find_preset("hp97560")->disk;
    d.overhead_ms = 0.35;
    d.phase_sectors = 3.25;
    d.rpm = 5400;
    return d;
}

// Eight sectors of 1.25 ms: many requests reach their sectors at one instant, and SATF's
// ties are decided by arrival.
model::Disk linear_disk() {
    model::Disk d = model::find_preset("ostep")->disk;
    d.cylinders = 200;
    d.heads = 2;
    d.sectors = 8;
    d.rpm = 6000;
    d.seek = {model::Seek::Shape::linear, 1.5, 0.1, 0, 0, 0};
    return d;
}

TEST(sketch, every_response_matches_the_plain_sketch_of_the_model) {
    struct Case {
        const char* name;
        model::Disk disk;
        double rate_per_s;
    };
    const model::Disk hp = model::find_preset("hp97560")->disk;
    const Case cases[] = {
        {"hp97560 light", hp, 20},          {"hp97560 busy", hp, 44},
        {"hp97560 saturated", hp, 70},      {"overhead and phase", odd_disk(), 40},
        {"linear seek", linear_disk(), 60},
    };
    const std::pair<const char*, sketch::Policy> policies[] = {
        {"fcfs", sketch::Policy::fcfs},
        {"c-look", sketch::Policy::clook},
        {"satf", sketch::Policy::satf},
    };
    for (const Case& c : cases) {
        model::Workload w;
        w.arrivals = {model::Arrivals::Kind::poisson, c.rate_per_s, 0, 0};
        w.count = 20000;
        w.seed = 3;
        const model::Requests rs = model::generate(w, c.disk.blocks());
        for (const auto& [name, kind] : policies) {
            std::vector<double> mine(rs.size(), -1);
            model::Sink sink;
            sink.served = [&](const model::Served& s) { mine[s.request] = s.response_ms; };
            model::run(c.disk, *model::read_policy(name), rs, sink);
            const std::vector<double> theirs = sketch::run(c.disk, kind, rs);
            size_t differ = 0, first = rs.size();
            for (size_t i = 0; i < rs.size(); ++i)
                if (!(std::fabs(mine[i] - theirs[i]) <= 1e-6) && differ++ == 0) first = i;
            EXPECT_EQ(differ, 0u) << c.name << ", " << name << ": first at request " << first;
        }
    }
}

} // namespace
