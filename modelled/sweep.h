// A sweep: the run's policies over a list of arrival rates, K replications at each, and
// the means of their figures with Student's 95 % intervals.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "modelled/plan.h"
#include "modelled/student.h"

namespace lab::modelled {

// Each figure is the mean over the replications of each run's own, with its Student
// interval.
struct SweepPoint {
    double rate_per_s = 0;
    Interval mean_ms; // the runs' mean responses
    Interval p95_ms;  // their 95th percentiles
    Interval utilisation;
    Interval p50_ms, p99_ms, p999_ms, max_ms;
    Interval cv2;
    bool saturated = false; // one of its runs was (results.h's rule)
};

struct SweepCurve {
    model::Policy policy;
    std::string name;
    std::vector<SweepPoint> points; // in the order of the rates
};

// What a sweep keeps of one policy's run at one point: doubles only, so that a binding
// hands a point's figures over as one row of numbers.
struct PointFigures {
    double mean_ms = 0, p95_ms = 0, utilisation = 0;
    double p50_ms = 0, p99_ms = 0, p999_ms = 0, max_ms = 0, cv2 = 0;
    double saturated = 0; // 1 when the run was saturated, else 0
};
// Its doubles in their order, as a row of numbers holds them.
inline constexpr std::array<double PointFigures::*, 9> point_figures = {
    &PointFigures::mean_ms, &PointFigures::p95_ms, &PointFigures::utilisation,
    &PointFigures::p50_ms,  &PointFigures::p99_ms, &PointFigures::p999_ms,
    &PointFigures::max_ms,  &PointFigures::cv2,    &PointFigures::saturated};

struct Sweep {
    std::vector<SweepCurve> curves; // in the plan's order
    // Every run's figures, point after point, policy after policy within a point.
    std::vector<PointFigures> runs;
};

// A point's figures as the CSV, the JSON and a binding's frame give them, after the policy
// and the rate, in their order: mean_ms, mean_ci95_ms, p95_ms, p95_ci95_ms, utilisation, then
// p50, p99, p99.9, max and CV² each with its half-width, and utilisation_ci95.
struct SweepValue {
    const char* key;
    double value;
};
std::vector<SweepValue> sweep_values(const SweepPoint& p);

// What the load curve can draw (--figure): a point's figure with its interval, the axis's
// words; null when `name` is none of mean, p50, p95, p99, p999, max, cv2 and utilisation.
struct SweepFigure {
    const char* name; // as --figure takes it
    const char* what; // "p99 response time"
    const char* axis; // "p99 response (ms)"
    Interval SweepPoint::*of;
};
const SweepFigure* find_sweep_figure(std::string_view name);

// --per-replication: a line per run, policy by policy, rate by rate, replication by
// replication, with its seed and its own figures.
std::string per_replication_csv(const Plan& plan, const Sweep& s);

// The points of the sweep: rates times replications, point number rate * replications +
// replication.
size_t sweep_points(const Plan& plan);

// One point of the sweep, as one task runs it alone: the workload at the point's rate drawn
// with the seed + its replication, and each policy's figures in the plan's order. Throws
// model::BadInput for a point beyond the sweep.
std::vector<PointFigures> sweep_point(const Plan& plan, size_t point,
                                      const std::atomic<bool>* stop = nullptr);

// The sweep of every point's figures, point after point, policy after policy within a
// point: the means over the replications and their Student's intervals. Throws
// model::BadInput when the figures do not fit the plan's points and policies.
Sweep gather_sweep(const Plan& plan, const std::vector<PointFigures>& figures);

// Runs every (rate, replication) point on threads(plan) threads, replication i with the
// workload's seed + i; `progress` is told (points done, points in all) after each point,
// from whichever thread finished it, one call at a time. `stop`, set from another thread,
// ends it within a few thousand events of each running point with model::Stopped.
Sweep run_sweep(const Plan& plan,
                const std::function<void(size_t done, size_t total)>& progress = {},
                const std::atomic<bool>* stop = nullptr);

std::string sweep_table(const Plan& plan, const Sweep& s);
std::string sweep_csv(const Sweep& s);
std::string sweep_json(const Plan& plan, const Sweep& s);
std::string sweep_svg(const Plan& plan, const Sweep& s);

} // namespace lab::modelled
