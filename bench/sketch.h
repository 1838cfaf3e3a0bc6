// A plain sketch of the modelled disk, written from docs/LAB.md's statement of the model and
// nothing else: the yardstick bench/bench_sketch.cpp holds the model's cost against, and an
// independent computation of every request's response. It knows three policies, each in the
// plainest data structure that serves it: FCFS on a queue in arrival order, C-LOOK on an
// ordered set of (cylinder, arrival), SATF scanning a vector of the pending requests.
//
// It is kept as it was first written, so that the model's cost is measured against the same
// code from one commit to the next: change the model, not this.
#pragma once

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "model/disk.h"
#include "model/request.h"

namespace sketch {

enum class Policy { fcfs, clook, satf };

// Every request's response time (its end less its arrival), by input order. The requests
// come in arrival order, as a workload gives them.
inline std::vector<double> run(const model::Disk& d, Policy policy, const model::Requests& rs) {
    const double S = d.sectors;
    const double st = 60000 / d.rpm / d.sectors;
    const uint64_t per_cylinder = uint64_t{d.heads} * d.sectors;
    const auto seek = [&](uint32_t from, uint32_t to) {
        const uint32_t n = from > to ? from - to : to - from;
        if (n == 0) return 0.0;
        const double x = n;
        if (d.seek.shape == model::Seek::Shape::linear) return d.seek.a + d.seek.b * x;
        if (x < d.seek.theta) return d.seek.a + d.seek.b * std::sqrt(x);
        return d.seek.c + d.seek.e * x;
    };
    // From t1 until the start of the sector is under the head.
    const auto latency = [&](uint32_t sector, double t1) {
        double pos = std::fmod(t1 / st + d.phase_sectors, S);
        if (pos < 0) pos += S;
        double r = sector - pos;
        if (r < 0) r += S;
        if (r > S - 1e-9) r = 0;
        return r * st;
    };
    const auto cylinder = [&](size_t i) {
        return static_cast<uint32_t>(rs[i].block / per_cylinder);
    };
    const auto sector = [&](size_t i) { return static_cast<uint32_t>(rs[i].block % d.sectors); };

    std::vector<double> response(rs.size());
    std::vector<uint32_t> fifo;                   // FCFS: pending, in arrival order
    size_t fifo_head = 0;                         //
    std::set<std::pair<uint32_t, uint32_t>> tree; // C-LOOK: (cylinder, index)
    std::vector<uint32_t> pool;                   // SATF: pending, in no order
    std::vector<double> cost;                     //
    size_t pending = 0;

    uint32_t arm = d.start_cylinder;
    double now = 0;
    size_t next = 0;
    while (next < rs.size() || pending > 0) {
        // Every request arrived by now is pending; an idle disk waits for the next one.
        if (pending == 0 && rs[next].arrival_ms > now) now = rs[next].arrival_ms;
        for (; next < rs.size() && rs[next].arrival_ms <= now; ++next, ++pending) {
            const auto i = static_cast<uint32_t>(next);
            if (policy == Policy::fcfs) fifo.push_back(i);
            if (policy == Policy::clook) tree.insert({cylinder(i), i});
            if (policy == Policy::satf) pool.push_back(i);
        }

        uint32_t chosen = 0;
        if (policy == Policy::fcfs) {
            chosen = fifo[fifo_head++];
            if (fifo_head == fifo.size()) fifo.clear(), fifo_head = 0;
        } else if (policy == Policy::clook) {
            // Upward from the arm; with nothing at or above, the lowest cylinder. Ties on a
            // cylinder go to the earliest arrival, the lowest index.
            auto it = tree.lower_bound({arm, 0});
            if (it == tree.end()) it = tree.begin();
            chosen = it->second;
            tree.erase(it);
        } else {
            // The least overhead + seek + latency; within 10^-9 ms of it, the earliest arrival.
            cost.resize(pool.size());
            double least = INFINITY;
            for (size_t k = 0; k < pool.size(); ++k) {
                const double t = d.overhead_ms + seek(arm, cylinder(pool[k]));
                cost[k] = t + latency(sector(pool[k]), now + t);
                if (cost[k] < least) least = cost[k];
            }
            size_t best = pool.size();
            for (size_t k = 0; k < pool.size(); ++k)
                if (cost[k] <= least + 1e-9 && (best == pool.size() || pool[k] < pool[best]))
                    best = k;
            chosen = pool[best];
            pool[best] = pool.back();
            pool.pop_back();
        }
        --pending;

        const model::Request& r = rs[chosen];
        const double t1 = now + d.overhead_ms + seek(arm, cylinder(chosen));
        const double t2 = t1 + latency(sector(chosen), t1) + r.sectors * st;
        response[chosen] = t2 - r.arrival_ms;
        arm = cylinder(chosen);
        now = t2;
    }
    return response;
}

} // namespace sketch
