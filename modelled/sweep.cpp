#include "modelled/sweep.h"

#include <algorithm>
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

namespace lab::modelled {

namespace {

// The workload line with the rate as what is swept: "arrivals poisson:RATE".
std::string swept_workload_line(const Plan& plan) {
    std::string line = workload_line(plan, plan.workload.count);
    const std::string arrivals = model::arrivals_text(plan.workload.arrivals);
    const size_t colon = arrivals.find(':');
    const size_t comma = arrivals.find(',', colon);
    std::string swept = arrivals.substr(0, colon) + ":RATE" +
                        (comma == std::string::npos ? "" : arrivals.substr(comma));
    const size_t at = line.find(arrivals);
    if (colon != std::string::npos && at != std::string::npos)
        line.replace(at, arrivals.size(), swept);
    const size_t requests = line.find(" requests");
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
    if (point >= sweep_points(plan))
        throw model::BadInput("sweep: point " + std::to_string(point) + " is not in the sweep");
    model::Workload w = plan.workload;
    w.arrivals.rate_per_s = plan.rates_per_s[point / k];
    w.seed = plan.workload.seed + point % k;
    const model::Requests requests = model::generate(w, plan.disk.blocks());
    std::vector<PointFigures> out;
    out.reserve(plan.policies.size());
    for (const model::Policy& policy : plan.policies) {
        const model::Figures f = model::measure(plan.disk, policy, requests, plan.warmup, {}, stop);
        out.push_back({f.mean_ms, f.p95_ms, f.utilisation});
    }
    return out;
}

Sweep gather_sweep(const Plan& plan, const std::vector<PointFigures>& figures) {
    const size_t rates = plan.rates_per_s.size(), k = plan.replications;
    const size_t policies = plan.policies.size();
    if (figures.size() != sweep_points(plan) * policies)
        throw model::BadInput("sweep: the points do not fit the sweep's rates, replications "
                              "and policies");
    Sweep s;
    for (size_t p = 0; p < policies; ++p) {
        SweepCurve c{plan.policies[p], plan.policies[p].name(), {}};
        for (size_t r = 0; r < rates; ++r) {
            std::vector<double> means, p95s;
            double utilisation = 0;
            for (size_t i = 0; i < k; ++i) {
                const PointFigures& x = figures[((r * k) + i) * policies + p];
                means.push_back(x.mean_ms);
                p95s.push_back(x.p95_ms);
                utilisation += x.utilisation;
            }
            c.points.push_back({plan.rates_per_s[r], interval95(means), interval95(p95s),
                                utilisation / static_cast<double>(k)});
        }
        s.curves.push_back(std::move(c));
    }
    return s;
}

Sweep run_sweep(const Plan& plan, const std::function<void(size_t, size_t)>& progress,
                const std::atomic<bool>* stop) {
    check_warmup(plan, plan.workload.count);
    const size_t policies = plan.policies.size();
    const size_t total = sweep_points(plan);
    // Each point running holds its requests, their responses for the percentiles and the
    // run's own four bytes a request.
    check_memory("--count " + std::to_string(plan.workload.count), plan.workload.count,
                 sizeof(model::Request) + sizeof(double) + sizeof(uint32_t),
                 std::min<uint64_t>(threads(plan), total), "points");
    std::vector<PointFigures> figures(total * policies);
    std::atomic<size_t> next{0};
    std::mutex told;
    size_t done = 0;
    std::exception_ptr error;
    const auto work = [&] {
        for (size_t point = next++; point < total; point = next++) {
            try {
                const std::vector<PointFigures> one = sweep_point(plan, point, stop);
                std::copy(one.begin(), one.end(),
                          figures.begin() + static_cast<std::ptrdiff_t>(point * policies));
            } catch (...) {
                const std::lock_guard<std::mutex> lock(told);
                if (!error) error = std::current_exception();
                next = total;
            }
            const std::lock_guard<std::mutex> lock(told);
            ++done;
            if (progress && !error) progress(done, total);
        }
    };
    const size_t count = std::min<size_t>(threads(plan), total);
    std::vector<std::thread> pool;
    for (size_t t = 1; t < count; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    if (error) std::rethrow_exception(error);
    return gather_sweep(plan, figures);
}

std::string sweep_table(const Plan& plan, const Sweep& s) {
    std::string t = disk_line(plan) + "\n" + swept_workload_line(plan) + "; " +
                    std::to_string(plan.replications) + " replications a rate (seeds " +
                    std::to_string(plan.workload.seed) + ".." +
                    std::to_string(plan.workload.seed + plan.replications - 1) +
                    "), 95 % intervals by Student's t\n\n";
    size_t width = 8;
    for (const SweepCurve& c : s.curves)
        width = std::max(width, c.name.size() + 2);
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
                 right(two_decimals(p.utilisation), 7);
            if (p.utilisation > saturated_utilisation) t += "  saturated";
            t += "\n";
        }
    return t;
}

std::string sweep_csv(const Sweep& s) {
    std::string t = "policy,rate_per_s,mean_ms,mean_ci95_ms,p95_ms,p95_ci95_ms,utilisation\n";
    for (const SweepCurve& c : s.curves)
        for (const SweepPoint& p : c.points)
            t += c.name + "," + shortest(p.rate_per_s) + "," + shortest(p.mean_ms.mean) + "," +
                 shortest(p.mean_ms.half_width) + "," + shortest(p.p95_ms.mean) + "," +
                 shortest(p.p95_ms.half_width) + "," + shortest(p.utilisation) + "\n";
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
        t += std::string(i == 0 ? "" : ",") + "\n    {\"name\": " + json_string(c.name) +
             ", \"points\": [";
        for (size_t j = 0; j < c.points.size(); ++j) {
            const SweepPoint& p = c.points[j];
            t += std::string(j == 0 ? "" : ", ") + "{\"rate_per_s\": " + shortest(p.rate_per_s) +
                 ", \"mean_ms\": " + shortest(p.mean_ms.mean) +
                 ", \"mean_ci95_ms\": " + shortest(p.mean_ms.half_width) +
                 ", \"p95_ms\": " + shortest(p.p95_ms.mean) +
                 ", \"p95_ci95_ms\": " + shortest(p.p95_ms.half_width) +
                 ", \"utilisation\": " + shortest(p.utilisation) + "}";
        }
        t += "]}";
    }
    return t + "\n  ]\n}\n";
}

std::string sweep_svg(const Plan& plan, const Sweep& s) {
    LoadChart chart;
    chart.title = "Load curve";
    chart.details = disk_line(plan) + "\n" + swept_workload_line(plan);
    chart.bars =
        "Student's 95 % intervals over " + std::to_string(plan.replications) + " replications";
    for (const SweepCurve& c : s.curves) {
        LoadCurve lc{c.name, colour_text(c.policy.entry->colour), {}};
        for (const SweepPoint& p : c.points)
            lc.points.push_back({p.rate_per_s, p.mean_ms.mean, p.mean_ms.half_width});
        chart.curves.push_back(std::move(lc));
    }
    return load_svg(chart);
}

} // namespace lab::modelled
