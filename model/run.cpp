#include "model/run.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "model/run_loop.h"

namespace model {

std::string check(const Disk& disk, const Requests& requests) {
    if (std::string why = check(disk); !why.empty()) return why;
    return detail::check_requests(requests, disk.blocks(), "disk");
}

namespace {

uint32_t distance(uint32_t x, uint32_t y) {
    return x > y ? x - y : y - x;
}

// Busy time and head movement counted from the first counted arrival, and snapshots of
// both at each counted service, so that whatever follows the last one drops out.
struct Window {
    double start_ms = 0;
    double busy_ms = 0;
    uint64_t movement = 0;

    void add(double from_ms, double to_ms, uint64_t cylinders) {
        if (to_ms > start_ms) busy_ms += to_ms - std::max(from_ms, start_ms);
        if (from_ms >= start_ms) movement += cylinders;
    }
};

} // namespace

Totals run(const Disk& disk, const Policy& policy, const Requests& requests, const Sink& sink,
           const RunOptions& options) {
    if (std::string why = check(disk, requests); !why.empty()) throw std::invalid_argument(why);
    if (!policy.entry) throw std::invalid_argument("no policy");
    const PolicyEntry& entry = *policy.entry;
    // A policy made in code rather than read from its text gets the same rule: a batch of
    // none would leave the disk nothing to choose from.
    if (std::string why = check(policy); !why.empty()) throw std::invalid_argument(why);
    // A closed run issues its requests as they complete: the loop a drive's runs take.
    if (options.closed) return detail::run_closed(disk, policy, requests, sink, options);

    const auto n = static_cast<uint32_t>(requests.size());
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    const auto by_time = [&](uint32_t x, uint32_t y) {
        const double ax = requests[x].arrival_ms, ay = requests[y].arrival_ms;
        return ax != ay ? ax < ay : x < y;
    };
    // Workloads and traces come in time order already.
    if (!std::is_sorted(order.begin(), order.end(), by_time))
        std::sort(order.begin(), order.end(), by_time);

    Totals totals;
    const uint64_t warmup = std::min<uint64_t>(options.warmup, n);
    Window window;
    window.start_ms = warmup < n ? requests[order[warmup]].arrival_ms : 0;
    totals.first_arrival_ms = window.start_ms;

    Candidates candidates(entry.index);
    std::deque<Pending> waiting; // for the batching policies, those outside the batch
    const uint64_t heads_sectors = uint64_t{disk.heads} * disk.sectors;
    const Rotation rotation(disk);
    uint32_t next = 0;
    const auto admit = [&](double now_ms) {
        for (; next < n && requests[order[next]].arrival_ms <= now_ms; ++next) {
            const Request& r = requests[order[next]];
            const Pending p{next,
                            static_cast<uint32_t>(r.block / heads_sectors),
                            static_cast<uint32_t>(r.block % disk.sectors),
                            r.op,
                            r.arrival_ms,
                            r.block};
            if (entry.batching == Batching::none)
                candidates.insert(p);
            else
                waiting.push_back(p);
        }
    };

    double now = 0;
    Arm arm{disk.start_cylinder, disk.start_up};
    uint32_t events = 0;
    for (;;) {
        if (options.stop && (++events & 4095) == 0 && options.stop->load(std::memory_order_relaxed))
            throw Stopped();
        admit(now);
        if (candidates.empty() && waiting.empty()) {
            if (next == n) break;
            now = requests[order[next]].arrival_ms; // idle until the next arrival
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
        const Choice choice = entry.choose(candidates, arm, now, disk, policy);

        if (!choice.serve) {
            Trip trip{now, 0, arm.cylinder, choice.via, choice.to, 0};
            const uint32_t first = distance(arm.cylinder, choice.via);
            const uint32_t second = distance(choice.via, choice.to);
            trip.cylinders = uint64_t{first} + second;
            trip.end_ms = now + disk.seek.time_ms(first) + disk.seek.time_ms(second);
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
        s.arrival_ms = r.arrival_ms;
        s.start_ms = now;
        s.cylinder = p.cylinder;
        s.sector = p.sector;
        s.sectors = r.sectors;
        s.op = r.op;
        s.seek_cylinders = distance(arm.cylinder, p.cylinder);
        s.seek_ms = disk.seek.time_ms(s.seek_cylinders);
        const double t1 = now + disk.overhead_ms + s.seek_ms;
        const Rotation::Turn turn = rotation.turn(p.sector, r.sectors, t1);
        s.latency_ms = turn.latency_ms;
        s.transfer_ms = r.sectors * rotation.sector_ms;
        s.end_ms = turn.end_ms;
        s.response_ms = s.end_ms - s.arrival_ms;
        window.add(s.start_ms, s.end_ms, s.seek_cylinders);
        if (p.rank >= warmup) {
            ++totals.served;
            totals.last_end_ms = std::max(totals.last_end_ms, s.end_ms);
            totals.busy_ms = window.busy_ms;
            totals.head_movement = window.movement;
        }
        if (sink.served) sink.served(s);
        now = s.end_ms;
        arm = {p.cylinder, choice.up};
    }
    totals.examined = candidates.examined;
    totals.span_ms = totals.served ? totals.last_end_ms - totals.first_arrival_ms : 0;
    return totals;
}

} // namespace model
