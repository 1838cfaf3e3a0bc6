// A sweep: the run's policies over a list of arrival rates, K replications at each, and
// the means of their figures with Student's 95 % intervals.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "modelled/plan.h"
#include "modelled/student.h"

namespace lab::modelled {

struct SweepPoint {
    double rate_per_s = 0;
    Interval mean_ms;       // over the replications' mean responses
    Interval p95_ms;        // over their 95th percentiles
    double utilisation = 0; // the replications' mean
};

struct SweepCurve {
    model::Policy policy;
    std::string name;
    std::vector<SweepPoint> points; // in the order of the rates
};

struct Sweep {
    std::vector<SweepCurve> curves; // in the plan's order
};

// What a sweep keeps of one policy's run at one point.
struct PointFigures {
    double mean_ms = 0, p95_ms = 0, utilisation = 0;
};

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
