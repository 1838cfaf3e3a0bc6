// One policy on one modelled disk over a list of requests, event by event: the disk
// chooses when it becomes free or when a request reaches it idle, and time jumps from
// one such instant to the next, so that a run costs what its requests cost, not what its
// simulated hours do.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "model/disk.h"
#include "model/policies.h"
#include "model/request.h"

namespace model {

// One served request, as it happened.
struct Served {
    uint32_t request = 0; // its index in input order
    uint32_t rank = 0;    // its place in arrival order (ties in input order)
    double arrival_ms = 0;
    double start_ms = 0; // the disk takes it: overhead, seek, latency and transfer follow
    double end_ms = 0;
    uint32_t cylinder = 0;
    uint32_t sector = 0;
    uint32_t sectors = 0;
    Op op = Op::read;
    uint32_t seek_cylinders = 0;
    double seek_ms = 0; // the seek alone, the overhead apart
    double latency_ms = 0;
    double transfer_ms = 0;
    double response_ms = 0; // end − arrival
    bool cache_hit = false; // a described drive's, answered from its buffer
};

// A move of the arm that serves nothing: SCAN's run to the end cylinder, C-SCAN's return.
struct Trip {
    double start_ms = 0;
    double end_ms = 0;
    uint32_t from = 0, via = 0, to = 0;
    uint64_t cylinders = 0;
};

// Told each served request and each trip as it happens, in time order. Either may be
// empty.
struct Sink {
    std::function<void(const Served&)> served;
    std::function<void(const Trip&)> trip;
};

struct RunOptions {
    // The first `warmup` arrivals are served but left out of the totals, which then
    // count from the arrival of the first request after them.
    uint64_t warmup = 0;

    // A closed loop, in place of the requests' arrival times (which it ignores): the first
    // `outstanding` requests in input order are issued at 0, and each completion issues the
    // next one in input order think_ms(k) after it, k that next request's index. A served
    // request's arrival_ms is then its issue time. A validation trace is outstanding 1 and
    // think_ms(k) the pause the trace gives after request k − 1.
    struct Closed {
        uint32_t outstanding = 1;
        std::function<double(uint64_t next_index)> think_ms;
    };
    std::optional<Closed> closed;

    // Set from another thread (a caller told to stop, as Python is by Ctrl-C), it ends the
    // run within a few thousand events with Stopped; null: the run goes to its end.
    const std::atomic<bool>* stop = nullptr;
};

// What a run told to stop throws: it has no figures.
struct Stopped : std::runtime_error {
    Stopped() : std::runtime_error("the run was stopped") {}
};

// The run's totals over the requests it counts (all of them without a warm-up).
struct Totals {
    uint64_t served = 0;
    double first_arrival_ms = 0;
    double last_end_ms = 0;     // the last completion of a counted request
    double span_ms = 0;         // from the first arrival to the last completion
    double busy_ms = 0;         // serving or on a trip, within the span
    uint64_t head_movement = 0; // cylinders, trips included, up to the last service
    uint64_t trips = 0;
    // The candidates the policy chose among, summed over its choices, and the most at
    // once: a sweep costs a logarithm of them, SATF and its kin all of them.
    uint64_t candidates_seen = 0;
    uint64_t examined = 0; // the candidates whose cost SATF and its kin computed
    uint64_t choices = 0;
    uint64_t most_pending = 0;
};

// An empty text when the requests fit the disk and can be run; otherwise what is wrong,
// naming the first request at fault by its index in input order.
std::string check(const Disk& disk, const Requests& requests);

// Runs the policy; throws std::invalid_argument with check()'s text when the disk or the
// requests cannot be run. Memory: four bytes a request, and the pending ones.
Totals run(const Disk& disk, const Policy& policy, const Requests& requests, const Sink& sink = {},
           const RunOptions& options = {});

} // namespace model
