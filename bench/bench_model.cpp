// The modelled disk's run, policy by policy: 10^6 requests of 8 sectors on hp97560,
// Poisson at 36 requests a second (about 80 % of what FCFS can serve). Reported per
// policy: the time a request costs, the candidates a choice looked at, the mean queue
// (Little: throughput × mean wait), and the heap a run holds at its peak beyond its
// input, per request, with and without a tally of its figures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "model/statistics.h"
#include "model/workload.h"

namespace {

// Live and peak heap bytes, counted by the replaced global allocation functions below.
size_t live_bytes = 0;
size_t peak_bytes = 0;

} // namespace

// GCC follows these into its callers and takes the header before each block for an
// access out of bounds, and free() of a pointer from new for a mismatch: both are this
// allocator's own layout.
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
    void* p = std::malloc(size + sizeof(max_align_t));
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = size;
    live_bytes += size;
    if (live_bytes > peak_bytes) peak_bytes = live_bytes;
    return static_cast<char*>(p) + sizeof(max_align_t);
}

void operator delete(void* p) noexcept {
    if (!p) return;
    char* block = static_cast<char*>(p) - sizeof(max_align_t);
    live_bytes -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

namespace {

constexpr uint64_t request_count = 1000000;

const model::Requests& requests() {
    static const model::Requests rs = [] {
        model::Workload w;
        w.arrivals = {model::Arrivals::Kind::poisson, 36, 0, 0};
        w.count = request_count;
        w.seed = 1;
        return model::generate(w, model::find_preset("hp97560")->disk.blocks());
    }();
    return rs;
}

void run_policy(benchmark::State& state, model::Policy policy) {
    const model::Disk& disk = model::find_preset("hp97560")->disk;
    const model::Requests& rs = requests();
    model::Totals totals;
    size_t bare_bytes = 0, tally_bytes = 0;
    for (auto _ : state) {
        const size_t before = live_bytes;
        peak_bytes = live_bytes;
        totals = model::run(disk, policy, rs);
        bare_bytes = peak_bytes - before;
        benchmark::DoNotOptimize(totals);
    }
    // Once more with the figures, after the timed loop, for their memory and the queue.
    const size_t before = live_bytes;
    peak_bytes = live_bytes;
    const model::Figures f = model::measure(disk, policy, rs);
    tally_bytes = peak_bytes - before;

    const double n = static_cast<double>(rs.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * rs.size()));
    state.counters["ns_per_request"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["candidates"] =
        static_cast<double>(totals.candidates_seen) / static_cast<double>(totals.choices);
    state.counters["examined"] =
        static_cast<double>(totals.examined) / static_cast<double>(totals.choices);
    state.counters["mean_queue"] = f.throughput_per_s / 1000 * f.mean_wait_ms;
    state.counters["utilisation"] = f.utilisation;
    state.counters["mean_ms"] = f.mean_ms;
    state.counters["bytes_per_request"] = static_cast<double>(bare_bytes) / n;
    state.counters["with_tally"] = static_cast<double>(tally_bytes) / n;
}

// SATF's search against its queue as the load grows: 10^5 requests at a rate, the mean
// candidates a choice had and the mean it computed the cost of (the rest bounded out).
void satf_search(benchmark::State& state, double rate_per_s) {
    const model::Disk& disk = model::find_preset("hp97560")->disk;
    model::Workload w;
    w.arrivals = {model::Arrivals::Kind::poisson, rate_per_s, 0, 0};
    w.count = 100000;
    w.seed = 1;
    const model::Requests rs = model::generate(w, disk.blocks());
    model::Totals totals;
    for (auto _ : state)
        totals = model::run(disk, *model::read_policy("satf"), rs);
    const auto choices = static_cast<double>(totals.choices);
    state.counters["candidates"] = static_cast<double>(totals.candidates_seen) / choices;
    state.counters["examined"] = static_cast<double>(totals.examined) / choices;
    state.counters["examined_share"] =
        static_cast<double>(totals.examined) / static_cast<double>(totals.candidates_seen);
}

} // namespace

int main(int argc, char** argv) {
    for (const double rate : {60.0, 80.0, 120.0, 200.0})
        benchmark::RegisterBenchmark(("model/satf-search/" + std::to_string(int(rate))).c_str(),
                                     satf_search, rate)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    for (const model::Policy& p : model::all_policies())
        benchmark::RegisterBenchmark(("model/" + p.name()).c_str(), run_policy, p)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
