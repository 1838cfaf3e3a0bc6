// The run's event loop over any kind of disk: every run, open or closed, on the plain disk
// (model/run.cpp) or a described drive (model/drive_run.cpp), goes through it. A Server gives
// the policies their view of the disk, places a request for them, serves one and times a
// trip of the arm:
//
//   const Disk& view() const;
//   Pending pending(uint32_t rank, uint32_t index, double arrival_ms) const;
//       the request as the policies see it
//   uint32_t serve(Served& s, const Request& r, uint32_t arm_cylinder, double now_ms);
//       fills s's seek, latency, transfer and end, and its cylinder and sector where they
//       are not the place pending() gave, which s holds when it is called; returns the
//       arm's cylinder afterwards
//   double trip_ms(uint32_t from, uint32_t via, uint32_t to, double now_ms);
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>
#include <queue>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/policies.h"
#include "model/request.h"
#include "model/run.h"

namespace model::detail {

inline uint32_t arm_distance(uint32_t x, uint32_t y) {
    return x > y ? x - y : y - x;
}

inline void check_policy(const Policy& policy) {
    if (!policy.entry) throw std::invalid_argument("no policy");
    if (std::string why = check(policy); !why.empty()) throw std::invalid_argument(why);
}

// The requests a run takes on a disk or drive of `blocks` blocks (`what` names it): each
// arriving at a finite time of 0 ms or more, with a sector or more, all on the disk.
inline std::string check_requests(const Requests& requests, uint64_t blocks,
                                  const std::string& what) {
    if (requests.size() >= std::numeric_limits<uint32_t>::max())
        return "more than 4294967294 requests";
    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        const auto fault = [&](const std::string& why) {
            return "request " + std::to_string(i) + ": " + why;
        };
        if (!std::isfinite(r.arrival_ms) || r.arrival_ms < 0)
            return fault("its time is not a number of 0 ms or more");
        if (r.sectors == 0) return fault("it has no sectors");
        if (r.block >= blocks)
            return fault("block " + std::to_string(r.block) + " is beyond the " + what + "'s " +
                         std::to_string(blocks));
        if (r.sectors > blocks - r.block) return fault("it runs past the " + what + "'s end");
    }
    return {};
}

// Busy time and head movement counted from the first counted arrival.
struct LoopWindow {
    double start_ms = 0;
    double busy_ms = 0;
    uint64_t movement = 0;
    double last_from_ms = 0, last_to_ms = 0; // the last interval added

    void add(double from_ms, double to_ms, uint64_t cylinders) {
        if (to_ms > start_ms) busy_ms += to_ms - std::max(from_ms, start_ms);
        if (from_ms >= start_ms) movement += cylinders;
        last_from_ms = from_ms;
        last_to_ms = to_ms;
    }
    // A start known only once the run has gone past it (a closed run's first counted issue):
    // of what was added before, only the last interval can reach past it, the request being
    // admitted as soon as that interval ends.
    void start_at(double ms) {
        start_ms = ms;
        if (last_to_ms > ms) busy_ms += last_to_ms - std::max(last_from_ms, ms);
    }
};

// A think time drawn for a closed run must be a finite number of 0 ms or more.
inline double checked_think(double ms, uint64_t k) {
    if (!std::isfinite(ms) || ms < 0)
        throw std::invalid_argument("request " + std::to_string(k) +
                                    ": its think time is not a number of 0 ms or more");
    return ms;
}

template <class Server>
Totals run_loop(Server& server, const Policy& policy, const Requests& requests, const Sink& sink,
                const RunOptions& options) {
    check_policy(policy);
    const PolicyEntry& entry = *policy.entry;
    const auto n = static_cast<uint32_t>(requests.size());
    const bool closed = options.closed.has_value();
    if (closed && options.closed->outstanding == 0 && n > 0)
        throw std::invalid_argument("a closed run needs at least one request outstanding");

    // Open: the requests in arrival order. Closed: issued as they come due, in time order.
    std::vector<uint32_t> order;
    std::vector<double> issued; // closed: each request's issue time, by index
    struct Due {
        double at_ms;
        uint32_t index;
        bool operator>(const Due& o) const {
            return at_ms != o.at_ms ? at_ms > o.at_ms : index > o.index;
        }
    };
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> due;
    uint32_t next_issue = 0; // closed: the next request in input order not yet issued
    if (!closed) {
        order.resize(n);
        std::iota(order.begin(), order.end(), 0u);
        const auto by_time = [&](uint32_t x, uint32_t y) {
            const double ax = requests[x].arrival_ms, ay = requests[y].arrival_ms;
            return ax != ay ? ax < ay : x < y;
        };
        if (!std::is_sorted(order.begin(), order.end(), by_time))
            std::sort(order.begin(), order.end(), by_time);
    } else {
        order.reserve(n);
        issued.assign(n, 0);
        for (; next_issue < n && next_issue < options.closed->outstanding; ++next_issue)
            due.push({0, next_issue});
    }

    Totals totals;
    const uint64_t warmup = std::min<uint64_t>(options.warmup, n);
    LoopWindow window;
    if (!closed)
        window.start_ms = warmup < n ? requests[order[static_cast<size_t>(warmup)]].arrival_ms : 0;
    totals.first_arrival_ms = window.start_ms;
    // A closed run's warm-up ends at an issue time the run has yet to reach: nothing counts
    // until then.
    if (closed && warmup > 0) window.start_ms = std::numeric_limits<double>::infinity();

    Candidates candidates(entry.index);
    std::deque<Pending> waiting;
    uint32_t next = 0; // the next rank to admit
    const auto admit_one = [&](uint32_t index, double arrival_ms) {
        Pending p = server.pending(next, index, arrival_ms);
        p.op = requests[index].op;
        p.block = requests[index].block;
        if (closed && next == warmup) {
            window.start_at(arrival_ms);
            totals.first_arrival_ms = arrival_ms;
        }
        ++next;
        if (entry.batching == Batching::none)
            candidates.insert(p);
        else
            waiting.push_back(p);
    };
    const auto admit = [&](double now_ms) {
        if (!closed) {
            for (; next < n && requests[order[next]].arrival_ms <= now_ms;)
                admit_one(order[next], requests[order[next]].arrival_ms);
            return;
        }
        while (!due.empty() && due.top().at_ms <= now_ms) {
            const Due d = due.top();
            due.pop();
            order.push_back(d.index);
            issued[d.index] = d.at_ms;
            admit_one(d.index, d.at_ms);
        }
    };
    const auto next_arrival = [&]() {
        return closed ? due.top().at_ms : requests[order[next]].arrival_ms;
    };
    const auto more = [&]() { return closed ? !due.empty() : next < n; };

    double now = 0;
    Arm arm{server.view().start_cylinder, server.view().start_up};
    uint32_t events = 0;
    for (;;) {
        if (options.stop && (++events & 4095) == 0 && options.stop->load(std::memory_order_relaxed))
            throw Stopped();
        admit(now);
        if (candidates.empty() && waiting.empty()) {
            if (!more()) break;
            now = next_arrival();
            continue;
        }
        if (candidates.empty()) {
            size_t take = waiting.size();
            if (entry.batching == Batching::first)
                take = std::min<size_t>(take, static_cast<size_t>(policy.parameter));
            for (size_t i = 0; i < take; ++i) {
                candidates.insert(waiting.front());
                waiting.pop_front();
            }
        }
        totals.candidates_seen += candidates.size();
        totals.most_pending =
            std::max<uint64_t>(totals.most_pending, candidates.size() + waiting.size());
        ++totals.choices;
        const Choice choice = entry.choose(candidates, arm, now, server.view(), policy);

        if (!choice.serve) {
            Trip trip{now, 0, arm.cylinder, choice.via, choice.to, 0};
            trip.cylinders = uint64_t{arm_distance(arm.cylinder, choice.via)} +
                             arm_distance(choice.via, choice.to);
            trip.end_ms = now + server.trip_ms(arm.cylinder, choice.via, choice.to, now);
            window.add(trip.start_ms, trip.end_ms, trip.cylinders);
            ++totals.trips;
            if (sink.trip) sink.trip(trip);
            now = trip.end_ms;
            arm = {choice.to, choice.up};
            continue;
        }

        const Pending p = *choice.serve;
        candidates.erase(p);
        const uint32_t index = order[p.rank];
        const Request& r = requests[index];
        Served s;
        s.request = index;
        s.rank = p.rank;
        s.arrival_ms = p.arrival_ms;
        s.start_ms = now;
        s.cylinder = p.cylinder;
        s.sector = p.sector;
        s.sectors = r.sectors;
        s.op = r.op;
        const uint32_t before = arm.cylinder;
        const uint32_t after = server.serve(s, r, before, now);
        s.response_ms = s.end_ms - s.arrival_ms;
        window.add(s.start_ms, s.end_ms, s.seek_cylinders);
        if (p.rank >= warmup) {
            ++totals.served;
            totals.last_end_ms = std::max(totals.last_end_ms, s.end_ms);
            totals.busy_ms = window.busy_ms;
            totals.head_movement = window.movement;
        }
        if (sink.served) sink.served(s);
        if (closed && next_issue < n) {
            due.push({s.end_ms + checked_think(options.closed->think_ms
                                                   ? options.closed->think_ms(next_issue)
                                                   : 0.0,
                                               next_issue),
                      next_issue});
            ++next_issue;
        }
        now = s.end_ms;
        arm = {after, choice.up};
    }
    totals.examined = candidates.examined;
    totals.span_ms = totals.served ? totals.last_end_ms - totals.first_arrival_ms : 0;
    return totals;
}

} // namespace model::detail
