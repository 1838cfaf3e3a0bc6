// The figures of one policy's run: throughput and utilisation over the span from the
// first arrival to the last completion, the response time's moments and percentiles, and
// the means of its parts.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/drive.h"
#include "model/run.h"

namespace model {

struct Figures {
    uint64_t served = 0;
    double throughput_per_s = 0; // served per second of the span
    double utilisation = 0;      // the busy fraction of the span, trips included
    double mean_ms = 0;          // response time: its mean,
    double std_ms = 0;           // population standard deviation,
    double cv2 = 0;              // squared coefficient of variation,
    double p50_ms = 0;           // percentiles by nearest rank (the ceil(p·n)-th smallest)
    double p90_ms = 0;
    double p95_ms = 0;
    double p99_ms = 0;
    double p999_ms = 0;
    double max_ms = 0;
    double mean_wait_ms = 0;        // arrival to the start of service
    double mean_seek_cylinders = 0; // the requests' own seeks, trips apart
    double mean_seek_ms = 0;        // the seek alone, the overhead apart
    double mean_latency_ms = 0;
    double mean_transfer_ms = 0;
    uint64_t head_movement = 0; // cylinders up to the last service, trips included
    // The load it was offered, for a run whose arrivals are spread in time (all 0 when they
    // came at one instant, or the run was closed): over the span from the first counted
    // arrival to the last, the requests that arrived before the last per second, those of
    // them served within the span per second, and those still pending at the last arrival
    // as a share of every counted request.
    double offered_per_s = 0;
    double served_in_span_per_s = 0;
    double pending_at_last_arrival = 0;
};

// Gathers the served requests of one run and makes its figures; the first `warmup`
// arrivals are left out, as the run's totals leave them out. Holds eight bytes a request.
class Tally {
  public:
    explicit Tally(uint64_t warmup = 0, size_t expected = 0);
    // For a run with an arrival process: the last arrival of all, which the offered load's
    // figures are taken up to. Call before the first add(); without it they stay 0.
    void offered_until(double last_arrival_ms);
    void add(const Served& s);
    // Reorders what it holds: call once. Throws BadInput when the run's times or a figure
    // overflow a double, naming the request or the figure.
    Figures finish(const Totals& totals);

  private:
    uint64_t warmup_;
    double last_arrival_ms_ = -1; // none: not an open run
    uint64_t before_last_ = 0, done_by_last_ = 0;
    uint64_t overflowed_ = 0; // the first counted request ending at no finite time, from 1
    std::vector<double> responses_;
    double wait_ms_ = 0, seek_cylinders_ = 0, seek_ms_ = 0, latency_ms_ = 0, transfer_ms_ = 0;
};

// Runs the policy and makes its figures; `also` sees every served request as it is
// served (a CSV writer streaming them), and may be empty; `stop`, as RunOptions::stop.
Figures measure(const Disk& disk, const Policy& policy, const Requests& requests,
                uint64_t warmup = 0, const std::function<void(const Served&)>& also = {},
                const std::atomic<bool>* stop = nullptr);
// The same on a described drive.
Figures measure(const Drive& drive, const Policy& policy, const Requests& requests,
                uint64_t warmup = 0, const std::function<void(const Served&)>& also = {},
                const std::atomic<bool>* stop = nullptr);

} // namespace model
