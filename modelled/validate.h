// simdisque-lab validate: a real drive's measured requests (a DiskSim validation trace)
// replayed on its described drive, one at a time as they were issued, and the simulated
// response times held against the measured ones: their summaries for every request and
// for reads and writes apart, and the figure of merit, the root mean square of the
// differences between the i-th smallest simulated and the i-th smallest measured times.
// The same figure for the drive's mechanics alone (no cache, no bus, no controller
// overheads) stands beside it, so that the cache's share shows, and DiskSim's published
// figure for the drive where it is known.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modelled/lab.h"
#include "modelled/plan.h"
#include "model/run.h"

namespace lab::modelled {

// Nearest-rank percentiles, as the run's figures take them.
struct Summary {
    double mean_ms = 0;
    double p50_ms = 0;
    double p90_ms = 0;
    double p99_ms = 0;
    double max_ms = 0;
};

// All requests, the reads or the writes; with no request (a trace without writes) its
// figures are not given: null in JSON, empty in CSV, "–" in the table.
struct Subset {
    uint64_t requests = 0;
    Summary measured;
    Summary simulated;
    double rms_ms = 0;
    double baseline_rms_ms = 0; // the mechanics alone
};

struct Validation {
    Subset all, reads, writes;
    std::optional<double> disksim_rms_ms; // DiskSim's published figure, where known
    uint64_t cache_hits = 0;              // requests the drive answered from its buffer
    // In trace order: each request's measured and simulated response, and its response on
    // the mechanics alone.
    std::vector<double> measured_ms, response_ms, baseline_ms;
    std::vector<model::Served> served; // in trace order, when asked for
};

// The root mean square of the differences between the i-th smallest of a and of b, two
// lists of one length, ascending.
double rms_between(const std::vector<double>& a, const std::vector<double>& b);

// DiskSim's published figure of merit for the drive, known by its preset's name or its
// file's (cheetah9lp, cheetah9LP.parv: 0.107 ms).
std::optional<double> disksim_figure(const Plan& plan);

// Replays the plan's trace on its disk or drive and on its mechanics alone. `served`
// keeps every request's service; `progress` is told the requests served, of both runs.
Validation validate(const Plan& plan, const Loaded& loaded, bool served = false,
                    const std::function<void(uint64_t)>& progress = {});

std::string validation_table(const Plan& plan, const Validation& v);
std::string validation_json(const Plan& plan, const Validation& v);
std::string validation_csv(const Validation& v);
// --cdf: the measured, simulated and mechanics-alone distributions on one chart.
std::string validation_cdf(const Plan& plan, const Validation& v);

// --requests: the header, and every request's line in trace order (v.served kept, the
// requests those of its replay), handed to `write` a few dozen kilobytes at a time; the
// run's columns without the policy, then measured_ms, baseline_ms and cache_hit.
const char* validation_requests_header();
void validation_requests(const Validation& v, const model::Requests& requests,
                         const std::function<void(std::string_view)>& write);

} // namespace lab::modelled
