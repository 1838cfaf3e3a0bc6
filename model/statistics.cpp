#include "model/statistics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "model/drive_run.h"
#include "model/reading.h"
#include "text/number.h"

namespace model {

Tally::Tally(uint64_t warmup, size_t expected) : warmup_(warmup) {
    responses_.reserve(expected > warmup ? static_cast<size_t>(expected - warmup) : 0);
}

void Tally::offered_until(double last_arrival_ms) {
    last_arrival_ms_ = last_arrival_ms;
}

void Tally::add(const Served& s) {
    if (s.rank < warmup_) return;
    if (s.arrival_ms < last_arrival_ms_) {
        ++before_last_;
        if (s.end_ms <= last_arrival_ms_) ++done_by_last_;
    }
    if (overflowed_ == 0 && !std::isfinite(s.end_ms)) overflowed_ = uint64_t{s.request} + 1;
    responses_.push_back(s.response_ms);
    wait_ms_ += s.start_ms - s.arrival_ms;
    seek_cylinders_ += s.seek_cylinders;
    seek_ms_ += s.seek_ms;
    latency_ms_ += s.latency_ms;
    transfer_ms_ += s.transfer_ms;
}

namespace {

// The ceil(per_mille·n/1000)-th smallest, in whole numbers so that no rounding moves it,
// asked for in increasing ranks. Each is put in its place by partitioning only what lies
// above the last one asked for: the values a sort would give, in a fraction of its time (a
// sort of 3 × 10^7 responses takes seconds, which a run told to stop would wait out).
class Ranks {
  public:
    explicit Ranks(std::vector<double>& values) : values_(values), from_(values.begin()) {}

    double nearest(uint64_t per_mille) {
        const uint64_t n = values_.size();
        const uint64_t rank = std::max<uint64_t>(1, (per_mille * n + 999) / 1000);
        const auto at = values_.begin() + static_cast<std::ptrdiff_t>(rank - 1);
        std::nth_element(from_, at, values_.end());
        from_ = at;
        return *at;
    }
    double largest() const { return *std::max_element(from_, values_.end()); }

  private:
    std::vector<double>& values_;
    std::vector<double>::iterator from_;
};

// A figure that no double holds: the run's times add up past the largest one.
[[noreturn]] void refuse_overflow(const char* key) {
    throw BadInput(std::string("the run's ") + key + " overflows a double (its times add up past " +
                   text::largest_decimal + " ms)");
}

} // namespace

Figures Tally::finish(const Totals& totals) {
    Figures f;
    f.head_movement = totals.head_movement;
    const size_t n = responses_.size();
    f.served = n;
    if (n == 0) return f;
    if (totals.span_ms > 0) {
        f.throughput_per_s = static_cast<double>(n) / (totals.span_ms / 1000);
        f.utilisation = totals.busy_ms / totals.span_ms;
    }
    if (overflowed_ != 0)
        throw BadInput("request " + std::to_string(overflowed_) +
                       " ends past the largest double, " + text::largest_decimal +
                       " ms: the run's times overflow");
    const double count = static_cast<double>(n);
    double sum = 0;
    for (double r : responses_)
        sum += r;
    f.mean_ms = sum / count;
    // Past the largest double the percentiles' sort would meet what is not a number.
    if (!std::isfinite(sum)) refuse_overflow("mean_ms");
    double squares = 0;
    for (double r : responses_)
        squares += (r - f.mean_ms) * (r - f.mean_ms);
    const double variance = squares / count;
    f.std_ms = std::sqrt(variance);
    f.cv2 = f.mean_ms > 0 ? variance / (f.mean_ms * f.mean_ms) : 0;
    Ranks ranks(responses_);
    f.p50_ms = ranks.nearest(500);
    f.p90_ms = ranks.nearest(900);
    f.p95_ms = ranks.nearest(950);
    f.p99_ms = ranks.nearest(990);
    f.p999_ms = ranks.nearest(999);
    f.max_ms = ranks.largest();
    f.mean_wait_ms = wait_ms_ / count;
    f.mean_seek_cylinders = seek_cylinders_ / count;
    f.mean_seek_ms = seek_ms_ / count;
    f.mean_latency_ms = latency_ms_ / count;
    f.mean_transfer_ms = transfer_ms_ / count;
    const double span_ms = last_arrival_ms_ - totals.first_arrival_ms;
    if (span_ms > 0 && before_last_ > 0) {
        f.offered_per_s = static_cast<double>(before_last_) / (span_ms / 1000);
        f.served_in_span_per_s = static_cast<double>(done_by_last_) / (span_ms / 1000);
        f.pending_at_last_arrival = static_cast<double>(before_last_ - done_by_last_) / count;
    }
    const std::pair<const char*, double> shown[] = {
        {"throughput_per_s", f.throughput_per_s},
        {"utilisation", f.utilisation},
        {"std_ms", f.std_ms},
        {"cv2", f.cv2},
        {"mean_wait_ms", f.mean_wait_ms},
        {"mean_seek_cylinders", f.mean_seek_cylinders},
        {"mean_seek_ms", f.mean_seek_ms},
        {"mean_latency_ms", f.mean_latency_ms},
        {"mean_transfer_ms", f.mean_transfer_ms},
    };
    for (const auto& [key, value] : shown)
        if (!std::isfinite(value)) refuse_overflow(key);
    return f;
}

namespace {

template <class Machine>
Figures measure_on(const Machine& machine, const Policy& policy, const Requests& requests,
                   uint64_t warmup, const std::function<void(const Served&)>& also,
                   const std::atomic<bool>* stop) {
    Tally tally(warmup, requests.size());
    double last_arrival_ms = 0;
    for (const Request& r : requests)
        last_arrival_ms = std::max(last_arrival_ms, r.arrival_ms);
    tally.offered_until(last_arrival_ms);
    Sink sink;
    sink.served = [&](const Served& s) {
        tally.add(s);
        if (also) also(s);
    };
    RunOptions options;
    options.warmup = warmup;
    options.stop = stop;
    const Totals totals = run(machine, policy, requests, sink, options);
    return tally.finish(totals);
}

} // namespace

Figures measure(const Disk& disk, const Policy& policy, const Requests& requests, uint64_t warmup,
                const std::function<void(const Served&)>& also, const std::atomic<bool>* stop) {
    return measure_on(disk, policy, requests, warmup, also, stop);
}

Figures measure(const Drive& drive, const Policy& policy, const Requests& requests, uint64_t warmup,
                const std::function<void(const Served&)>& also, const std::atomic<bool>* stop) {
    return measure_on(drive, policy, requests, warmup, also, stop);
}

} // namespace model
