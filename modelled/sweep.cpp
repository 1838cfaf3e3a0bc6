/*
 * Runs a plan's policies at a list of arrival rates, several seeded runs at each, and writes the
 * averaged results as a table, CSV, JSON or an SVG chart. run_sweep checks memory, then lets
 * threads take point numbers from a shared counter; sweep_point computes one point, and its
 * figures land in a flat array at a place fixed by the point number. Once all threads have joined,
 * gather_sweep folds that array into one curve per policy, with an interval for each figure. The
 * writers read the finished Sweep together with the plan, so both must belong to the same sweep.
 */
#include "modelled/sweep.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "modelled/charts.h"
#include "modelled/lab.h"
#include "modelled/memory.h"
#include "modelled/numbers.h"
#include "modelled/results.h"
#include "model/reading.h"
#include "model/statistics.h"
#include "model/workload.h"
#include "text/number.h"

namespace lab::modelled {

namespace {

// The workload line with the rate as what is swept: "arrivals poisson:RATE".
std::string swept_workload_line(const Plan& plan) {
    // The line is written for the plan's own workload first, then the arrivals text is searched
    // for in it and replaced, so the two must spell the arrivals alike. If the text is not found,
    // or has no colon, the line keeps its original rate.
    std::string line = workload_line(plan, plan.workload.count);
    const std::string arrivals = model::arrivals_text(plan.workload.arrivals);
    const size_t colon = arrivals.find(':');
    // Whatever follows the first comma after the colon is kept behind RATE, so that only the rate
    // is blanked out. With no comma, nothing is appended.
    const size_t comma = arrivals.find(',', colon);
    std::string swept = arrivals.substr(0, colon) + ":RATE" +
                        (comma == std::string::npos ? "" : arrivals.substr(comma));
    const size_t at = line.find(arrivals);
    if (colon != std::string::npos && at != std::string::npos)
        line.replace(at, arrivals.size(), swept);
    const size_t requests = line.find(" requests");
    // The 9 is the length of " requests", so the words go in right after it: the count is that of
    // one run, not of the whole sweep.
    if (requests != std::string::npos) line.insert(requests + 9, " a run");
    return line;
}

} // namespace

size_t sweep_points(const Plan& plan) {
    return plan.rates_per_s.size() * plan.replications;
}

std::vector<PointFigures> sweep_point(const Plan& plan, size_t point,
                                      const std::atomic<bool>* stop) {
    const size_t k = plan.replications;
    // This check also covers a plan with 0 replications: it has no points, so any number is
    // refused here, before the division and the remainder by k below.
    if (point >= sweep_points(plan))
        throw model::BadInput("sweep: point " + std::to_string(point) + " is not in the sweep");
    if (plan.drive)
        check_sector_memory("--request-size " + model::sizes_text(plan.workload),
                            plan.workload.request_sectors, 1, "points");
    // A copy, because the plan is shared by the threads of run_sweep and must stay as it is. With
    // 3 replications, point 7 is rate 7 / 3 = 2 and replication 7 % 3 = 1, so it runs the third
    // rate with the seed + 1. The seeds repeat from rate to rate.
    model::Workload w = plan.workload;
    w.arrivals.rate_per_s = plan.rates_per_s[point / k];
    w.seed = plan.workload.seed + point % k;
    // Drawn once, before the loop over the policies: they are all measured on the same requests,
    // so their differences at a point do not come from different draws.
    const model::Requests requests = model::generate(w, capacity_blocks(plan));
    std::vector<PointFigures> out;
    out.reserve(plan.policies.size());
    for (const model::Policy& policy : plan.policies) {
        const model::Figures f =
            plan.drive ? model::measure(*plan.drive, policy, requests, plan.warmup, {}, stop)
                       : model::measure(plan.disk, policy, requests, plan.warmup, {}, stop);
        // The values are matched to PointFigures by position, and they are all doubles: a swapped
        // pair would still compile and end up under the wrong name. The order must follow the
        // struct's declaration, where p95 and utilisation come before p50.
        out.push_back({f.mean_ms, f.p95_ms, f.utilisation, f.p50_ms, f.p99_ms, f.p999_ms, f.max_ms,
                       f.cv2, saturation(f).empty() ? 0.0 : 1.0});
    }
    return out;
}

Sweep gather_sweep(const Plan& plan, const std::vector<PointFigures>& figures) {
    const size_t rates = plan.rates_per_s.size(), k = plan.replications;
    const size_t policies = plan.policies.size();
    // The loops below index the flat list without further checks, so its length has to be exactly
    // points times policies.
    if (figures.size() != sweep_points(plan) * policies)
        throw model::BadInput("sweep: the points do not fit the sweep's rates, replications "
                              "and policies");
    Sweep s;
    for (size_t p = 0; p < policies; ++p) {
        SweepCurve c{plan.policies[p], plan.policies[p].name(), {}};
        for (size_t r = 0; r < rates; ++r) {
            std::vector<PointFigures> runs;
            // Collects one policy's runs at one rate, which lie a whole point apart in the list.
            // With 2 policies and 3 replications, rate 1, replication 2 and policy 1 give (1 * 3 +
            // 2) * 2 + 1 = 11.
            for (size_t i = 0; i < k; ++i)
                runs.push_back(figures[((r * k) + i) * policies + p]);
            // Takes one member of PointFigures across the replications and reduces it to an
            // interval; the pointer to member lets the eight figures share this code and its
            // overflow check.
            const auto over = [&](double PointFigures::*figure) {
                std::vector<double> values;
                for (const PointFigures& x : runs)
                    values.push_back(x.*figure);
                const Interval i = interval95(values);
                // Runs' figures that each hold in a double may sum past the largest one.
                if (!std::isfinite(i.mean) || !std::isfinite(i.half_width))
                    throw model::BadInput("sweep: the " + plan.policies[p].name() +
                                          " runs' figures at " + shortest(plan.rates_per_s[r]) +
                                          " a second add up past the largest double, " +
                                          text::largest_decimal);
                return i;
            };
            SweepPoint point;
            point.rate_per_s = plan.rates_per_s[r];
            point.mean_ms = over(&PointFigures::mean_ms);
            point.p95_ms = over(&PointFigures::p95_ms);
            point.utilisation = over(&PointFigures::utilisation);
            point.p50_ms = over(&PointFigures::p50_ms);
            point.p99_ms = over(&PointFigures::p99_ms);
            point.p999_ms = over(&PointFigures::p999_ms);
            point.max_ms = over(&PointFigures::max_ms);
            point.cv2 = over(&PointFigures::cv2);
            // One saturated run is enough to mark the point, even when the other replications were
            // not.
            for (const PointFigures& x : runs)
                point.saturated = point.saturated || x.saturated != 0;
            c.points.push_back(point);
        }
        s.curves.push_back(std::move(c));
    }
    // The single runs are kept beside the averages, in the order they came in: per_replication_csv
    // reads them back with the same index formula.
    s.runs = figures;
    return s;
}

Sweep run_sweep(const Plan& plan, const std::function<void(size_t, size_t)>& progress,
                const std::atomic<bool>* stop) {
    // The checks come before the big allocation and before any thread starts, so a plan that is
    // refused costs no work. The memory for requests is counted once for each point that can run
    // at the same time, which is the smaller of the threads and the points.
    check_warmup(plan, plan.workload.count);
    const size_t policies = plan.policies.size();
    const size_t total = sweep_points(plan);
    // Each point running holds its requests, their responses for the percentiles and the
    // run's own four bytes a request.
    check_memory("--count " + std::to_string(plan.workload.count), plan.workload.count,
                 sizeof(model::Request) + sizeof(double) + sizeof(uint32_t),
                 std::min<uint64_t>(threads(plan), total), "points");
    if (plan.drive)
        check_sector_memory("--request-size " + model::sizes_text(plan.workload),
                            plan.workload.request_sectors, std::min<uint64_t>(threads(plan), total),
                            "points");
    // Every run's figures, kept for the curves, and the sweep's copy of them.
    check_table_memory("--rates and --replications: the sweep's figures", total,
                       2 * policies * sizeof(PointFigures), "point");
    // Sized in full up front, so that each point has its own range of slots. The threads write to
    // separate ranges without a lock, and the order in which points finish does not affect the
    // result.
    std::vector<PointFigures> figures(total * policies);
    std::atomic<size_t> next{0};
    std::mutex told;
    size_t done = 0;
    std::exception_ptr error;
    // The body of each thread. The atomic next++ hands a point number to one thread only, and a
    // thread leaves when the number it gets is past the end.
    const auto work = [&] {
        for (size_t point = next++; point < total; point = next++) {
            try {
                const std::vector<PointFigures> one = sweep_point(plan, point, stop);
                std::copy(one.begin(), one.end(),
                          figures.begin() + static_cast<std::ptrdiff_t>(point * policies));
            } catch (...) {
                const std::lock_guard<std::mutex> lock(told);
                if (!error) error = std::current_exception();
                // Moves the counter to the end so that the other threads take no new points; those
                // already running go on until they finish or throw. The first exception is the one
                // kept. The lock is released at the end of this block, before the one below takes
                // the same mutex.
                next = total;
            }
            const std::lock_guard<std::mutex> lock(told);
            // The count and the call share one lock, so progress sees rising counts and is not
            // entered by two threads at once. After an error it is no longer called.
            ++done;
            if (progress && !error) progress(done, total);
        }
    };
    // The calling thread works too, which is why the pool starts at 1: for 4 threads it holds 3.
    // With no points the pool stays empty and work returns at once.
    const size_t count = std::min<size_t>(threads(plan), total);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < count; ++t)
        pool.emplace_back(work);
    work();
    // Joining comes before the rethrow: a thread still joinable when the pool is destroyed would
    // end the program, and the figures may be read only when the writers are done.
    for (std::thread& t : pool)
        t.join();
    if (error) std::rethrow_exception(error);
    return gather_sweep(plan, figures);
}

std::string sweep_table(const Plan& plan, const Sweep& s) {
    // The seeds are given as first and last: seed 5 with 3 replications reads "5..7".
    std::string t = disk_line(plan) + "\n" + swept_workload_line(plan) + "; " +
                    std::to_string(plan.replications) + " replications a rate (seeds " +
                    std::to_string(plan.workload.seed) + ".." +
                    std::to_string(plan.workload.seed + plan.replications - 1) +
                    "), 95 % intervals by Student's t\n\n";
    // The first column is as wide as the longest policy name plus two spaces, and at least 8,
    // which fits the heading "policy" with the same gap.
    size_t width = 8;
    for (const SweepCurve& c : s.curves)
        width = std::max(width, c.name.size() + 2);
    // Neither helper cuts its text: a value wider than its column is written whole and pushes the
    // rest of its row to the right.
    const auto right = [](const std::string& x, size_t w) {
        return x.size() >= w ? x : std::string(w - x.size(), ' ') + x;
    };
    const auto left = [](const std::string& x, size_t w) {
        return x.size() >= w ? x : x + std::string(w - x.size(), ' ');
    };
    t += left("policy", width) + right("rate/s", 9) + right("mean ms", 11) + right("+-", 9) +
         right("p95 ms", 11) + right("+-", 9) + right("util", 7) + "\n";
    for (const SweepCurve& c : s.curves)
        for (const SweepPoint& p : c.points) {
            t += left(c.name, width) + right(shortest(p.rate_per_s), 9) +
                 right(two_decimals(p.mean_ms.mean), 11) +
                 right(two_decimals(p.mean_ms.half_width), 9) +
                 right(two_decimals(p.p95_ms.mean), 11) +
                 right(two_decimals(p.p95_ms.half_width), 9) +
                 right(two_decimals(p.utilisation.mean), 7);
            if (p.saturated) t += "  saturated";
            t += "\n";
        }
    return t;
}

// The CSV header, the CSV rows and the JSON points are all built by looping over this list, so a
// figure added or moved here changes in all three together.
std::vector<SweepValue> sweep_values(const SweepPoint& p) {
    return {{"mean_ms", p.mean_ms.mean},
            {"mean_ci95_ms", p.mean_ms.half_width},
            {"p95_ms", p.p95_ms.mean},
            {"p95_ci95_ms", p.p95_ms.half_width},
            {"utilisation", p.utilisation.mean},
            {"p50_ms", p.p50_ms.mean},
            {"p50_ci95_ms", p.p50_ms.half_width},
            {"p99_ms", p.p99_ms.mean},
            {"p99_ci95_ms", p.p99_ms.half_width},
            {"p999_ms", p.p999_ms.mean},
            {"p999_ci95_ms", p.p999_ms.half_width},
            {"max_ms", p.max_ms.mean},
            {"max_ci95_ms", p.max_ms.half_width},
            {"cv2", p.cv2.mean},
            {"cv2_ci95", p.cv2.half_width},
            {"utilisation_ci95", p.utilisation.half_width}};
}

namespace {

constexpr SweepFigure sweep_figures[] = {
    {"mean", "mean response time", "mean response (ms)", &SweepPoint::mean_ms},
    {"p50", "median response time", "median response (ms)", &SweepPoint::p50_ms},
    {"p95", "p95 response time", "p95 response (ms)", &SweepPoint::p95_ms},
    {"p99", "p99 response time", "p99 response (ms)", &SweepPoint::p99_ms},
    {"p999", "p99.9 response time", "p99.9 response (ms)", &SweepPoint::p999_ms},
    {"max", "longest response time", "longest response (ms)", &SweepPoint::max_ms},
    {"cv2", "CV² of the response time", "CV² of the response time", &SweepPoint::cv2},
    {"utilisation", "utilisation", "utilisation", &SweepPoint::utilisation},
};

} // namespace

// Compares the text exactly, case included. The pointer returned leads into the constant table, so
// it stays valid and the caller must not free it.
const SweepFigure* find_sweep_figure(std::string_view name) {
    for (const SweepFigure& f : sweep_figures)
        if (name == f.name) return &f;
    return nullptr;
}

std::string sweep_csv(const Sweep& s) {
    std::string t = "policy,rate_per_s";
    // An empty point is passed just for its keys, so the header cannot drift from the rows below.
    for (const SweepValue& v : sweep_values(SweepPoint{}))
        t += std::string(",") + v.key;
    t += "\n";
    for (const SweepCurve& c : s.curves)
        for (const SweepPoint& p : c.points) {
            t += c.name + "," + shortest(p.rate_per_s);
            for (const SweepValue& v : sweep_values(p))
                t += "," + shortest(v.value);
            t += "\n";
        }
    return t;
}

std::string per_replication_csv(const Plan& plan, const Sweep& s) {
    std::string t = "policy,rate_per_s,replication,seed,mean_ms,p50_ms,p95_ms,p99_ms,p999_ms,"
                    "max_ms,cv2,utilisation,saturated\n";
    const size_t k = plan.replications, policies = s.curves.size();
    // Policies are the outer loop here although they are the innermost in s.runs, so the lines
    // come out grouped by policy as in sweep_csv.
    for (size_t p = 0; p < policies; ++p)
        for (size_t r = 0; r < plan.rates_per_s.size(); ++r)
            for (size_t i = 0; i < k; ++i) {
                const PointFigures& x = s.runs[((r * k) + i) * policies + p];
                t += s.curves[p].name + "," + shortest(plan.rates_per_s[r]) + "," +
                     std::to_string(i) + "," + std::to_string(plan.workload.seed + i);
                for (const double v : {x.mean_ms, x.p50_ms, x.p95_ms, x.p99_ms, x.p999_ms, x.max_ms,
                                       x.cv2, x.utilisation})
                    t += "," + shortest(v);
                t += x.saturated != 0 ? ",true\n" : ",false\n";
            }
    return t;
}

std::string sweep_json(const Plan& plan, const Sweep& s) {
    std::string t =
        "{\n  \"version\": " + json_string(version()) +
        ",\n  \"command\": " + json_string(plan.command_line) +
        ",\n  \"disk\": " + disk_json(plan) + ",\n  \"workload\": " + workload_json(plan) +
        ",\n  \"replications\": " + std::to_string(plan.replications) + ",\n  \"policies\": [";
    for (size_t i = 0; i < s.curves.size(); ++i) {
        const SweepCurve& c = s.curves[i];
        // The separator is written before each item but the first, which leaves no trailing comma,
        // since JSON does not allow one.
        t += std::string(i == 0 ? "" : ",") + "\n    {\"name\": " + json_string(c.name) +
             ", \"points\": [";
        for (size_t j = 0; j < c.points.size(); ++j) {
            const SweepPoint& p = c.points[j];
            t += std::string(j == 0 ? "" : ", ") + "{\"rate_per_s\": " + shortest(p.rate_per_s);
            for (const SweepValue& v : sweep_values(p))
                t += std::string(", \"") + v.key + "\": " + shortest(v.value);
            t += "}";
        }
        t += "]}";
    }
    return t + "\n  ]\n}\n";
}

std::string sweep_svg(const Plan& plan, const Sweep& s) {
    const SweepFigure* figure = find_sweep_figure(plan.figure);
    // An unknown figure name falls back to the mean. That name is in the table, so the pointer is
    // not null from here on.
    if (!figure) figure = find_sweep_figure("mean");
    LoadChart chart;
    chart.title = "Load curve";
    chart.what = figure->what;
    chart.axis = figure->axis;
    chart.details = disk_line(plan) + "\n" + swept_workload_line(plan);
    chart.bars =
        "Student's 95 % intervals over " + std::to_string(plan.replications) + " replications";
    for (const SweepCurve& c : s.curves) {
        LoadCurve lc{c.name, colour_text(c.policy.entry->colour), {}};
        // The arrow binds tighter than .*, so this reads the interval of p that the chosen
        // figure's member pointer selects.
        for (const SweepPoint& p : c.points)
            lc.points.push_back({p.rate_per_s, (p.*figure->of).mean, (p.*figure->of).half_width});
        chart.curves.push_back(std::move(lc));
    }
    return load_svg(chart);
}

} // namespace lab::modelled
