/*
 * Replays a measured trace through a simulated disk or drive and tells how far the simulated
 * response times lie from the measured ones. validate runs the trace twice, once with the full
 * model and once with its mechanics alone as a baseline, then splits the results into all
 * requests, reads and writes. For each subset the times are sorted and compared rank by rank, so
 * the figure of merit judges distributions and not single requests. The per-request lists in
 * Validation stay in trace order, and the detailed writers rely on that. The remaining functions
 * turn the result into a table, JSON, CSV, a distribution chart or a line per request.
 */
#include "modelled/validate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "modelled/charts.h"
#include "modelled/lab.h"
#include "modelled/numbers.h"
#include "modelled/results.h"
#include "model/drive_run.h"
#include "model/reading.h"
#include "text/case.h"
#include "text/number.h"

namespace lab::modelled {

namespace {

// DiskSim 4.0's figures of merit for its validation runs (an earlier release's for the
// st41601n, which 4.0's list leaves out), as the drives' README gives them.
constexpr std::pair<std::string_view, double> published[] = {
    {"dec_rz26", 0.340},   {"hp_c2247a", 0.090},  {"hp_c2490a", 0.254}, {"st41601n", 0.083},
    {"cheetah4lp", 0.318}, {"cheetah9lp", 0.107}, {"barracuda", 0.349}, {"atlas_iii", 0.378},
};

// The ceil(per_mille·n/1000)-th smallest, as model::Tally takes its percentiles.
double nearest_rank(const std::vector<double>& sorted, uint64_t per_mille) {
    const uint64_t n = sorted.size();
    // Adding 999 before the integer division rounds up: for 10 values, 990 per mille gives 10899 /
    // 1000 = 10, the largest, and 500 gives 5999 / 1000 = 5. The list must be sorted and hold at
    // least one value, since rank 1 is read even from a short one.
    const uint64_t rank = std::max<uint64_t>(1, (per_mille * n + 999) / 1000);
    return sorted[static_cast<size_t>(rank - 1)];
}

// Expects the times in ascending order: the percentiles are picked by position and the maximum is
// simply the last one. An empty list returns before the division by its size.
Summary summary_of(const std::vector<double>& sorted) {
    Summary s;
    if (sorted.empty()) return s;
    double sum = 0;
    for (const double v : sorted)
        sum += v;
    s.mean_ms = sum / static_cast<double>(sorted.size());
    s.p50_ms = nearest_rank(sorted, 500);
    s.p90_ms = nearest_rank(sorted, 900);
    s.p99_ms = nearest_rank(sorted, 990);
    s.max_ms = sorted.back();
    return s;
}

// The subset of the requests `keep` takes: its summaries and figures of merit.
template <class Keep>
Subset subset_of(const Validation& v, const model::Requests& requests, Keep keep) {
    // The three lists are filled in step from the same index, so they have equal lengths, as
    // rms_between demands. The times in v must already be complete and in trace order when this is
    // called.
    std::vector<double> measured, simulated, baseline;
    for (size_t i = 0; i < requests.size(); ++i) {
        if (!keep(requests[i])) continue;
        measured.push_back(v.measured_ms[i]);
        simulated.push_back(v.response_ms[i]);
        baseline.push_back(v.baseline_ms[i]);
    }
    Subset s;
    s.requests = measured.size();
    if (s.requests == 0) return s;
    // Each list is sorted on its own, which breaks the link between a request's measured and
    // simulated time on purpose: the n-th smallest of one is then set against the n-th smallest of
    // the other.
    std::sort(measured.begin(), measured.end());
    std::sort(simulated.begin(), simulated.end());
    std::sort(baseline.begin(), baseline.end());
    s.measured = summary_of(measured);
    s.simulated = summary_of(simulated);
    s.rms_ms = rms_between(simulated, measured);
    s.baseline_rms_ms = rms_between(baseline, measured);
    return s;
}

// One run of the trace, each request issued its wait after the previous one completes;
// the responses in trace order.
std::vector<double> replay(const Plan& plan, const model::Disk* disk, const model::Drive* drive,
                           const Loaded& loaded, std::vector<model::Served>* served, uint64_t* hits,
                           const std::function<void(uint64_t)>& progress) {
    const model::Requests& requests = loaded.requests;
    // Filled by request number and not by order of completion, so that position i belongs to
    // request i of the trace.
    std::vector<double> response(requests.size());
    uint64_t done = 0;
    model::Sink sink;
    sink.served = [&](const model::Served& s) {
        response[s.request] = s.response_ms;
        // The caller has to size the list beforehand, because it is written by index. Null for
        // served or hits leaves that record out.
        if (served) (*served)[s.request] = s;
        if (hits) *hits += s.cache_hit;
        // Progress is told in steps of 1024 to keep the calls few, and the remainder follows after
        // the run: 2500 requests are told as 1024, 1024 and 452.
        if (progress && (++done & 1023) == 0) progress(1024);
    };
    model::RunOptions options;
    model::RunOptions::Closed closed;
    closed.outstanding = 1;
    const std::vector<double>& think = loaded.think_ms;
    // The waits are held by reference; they belong to loaded, which outlives the run.
    closed.think_ms = [&think](uint64_t k) { return think[static_cast<size_t>(k)]; };
    options.closed = closed;
    // Just the first policy of the plan is replayed, so the plan must hold at least one. If a
    // drive is given it is used, otherwise disk must not be null.
    const model::Policy& policy = plan.policies.front();
    if (drive)
        model::run(*drive, policy, requests, sink, options);
    else
        model::run(*disk, policy, requests, sink, options);
    if (progress) progress(done & 1023);
    return response;
}

// A dash stands for a subset without requests, where a printed 0.00 would look like a real result.
std::string cell(const Subset& s, double value, int decimals = 2) {
    return s.requests == 0 ? "\u2013"
           : decimals == 2 ? two_decimals(value)
                           : fixed(value, decimals);
}

std::string figure(double v) {
    return shortest(v);
}

// Text that already fills the width comes back whole, so a long value shifts its row and is not
// cut.
std::string padded(const std::string& s, size_t width, bool left) {
    // The en dash is one column in three bytes.
    const size_t columns = s == "\u2013" ? 1 : s.size();
    if (columns >= width) return s;
    const std::string fill(width - columns, ' ');
    return left ? s + fill : fill + s;
}

std::string summary_json(const Summary& s) {
    return "{\"mean_ms\": " + figure(s.mean_ms) + ", \"p50_ms\": " + figure(s.p50_ms) +
           ", \"p90_ms\": " + figure(s.p90_ms) + ", \"p99_ms\": " + figure(s.p99_ms) +
           ", \"max_ms\": " + figure(s.max_ms) + "}";
}

// An empty subset becomes null, so a reader can tell "no writes in the trace" from writes with
// times of 0.
std::string subset_json(const Subset& s) {
    if (s.requests == 0) return "null";
    return "{\"requests\": " + std::to_string(s.requests) + ", \"rms_ms\": " + figure(s.rms_ms) +
           ", \"baseline_rms_ms\": " + figure(s.baseline_rms_ms) +
           ",\n      \"measured\": " + summary_json(s.measured) +
           ",\n      \"simulated\": " + summary_json(s.simulated) + "}";
}

// The table, the JSON, the CSV and the overflow check all loop over this list, so it sets both the
// labels and their order in each of them.
constexpr std::array<std::pair<const char*, const Subset Validation::*>, 3> subsets = {
    {{"all", &Validation::all}, {"reads", &Validation::reads}, {"writes", &Validation::writes}}};

// A drive whose times pass the largest double (a drive file's overhead of 1e307) has no
// figure to give: refused as a run's are (model::Tally), never written as inf or nan.
void refuse_overflow(const Validation& v) {
    // Single times are checked first, so that the message can name the request at fault. The sums
    // come after, because finite times can still overflow when added or squared.
    for (size_t i = 0; i < v.response_ms.size(); ++i)
        if (!std::isfinite(v.response_ms[i]) || !std::isfinite(v.baseline_ms[i]))
            throw model::BadInput("request " + std::to_string(i) +
                                  " ends past the largest double, " + text::largest_decimal +
                                  " ms: the replay's times overflow");
    for (const auto& [label, member] : subsets) {
        const Subset& s = v.*member;
        // The simulated percentiles and maximum are missing here because they are picked from
        // times that passed the loop above; these three are computed from many times.
        const std::pair<const char*, double> figures[] = {
            {"rms_ms", s.rms_ms},
            {"baseline_rms_ms", s.baseline_rms_ms},
            {"mean_ms", s.simulated.mean_ms},
        };
        for (const auto& [key, value] : figures)
            if (!std::isfinite(value))
                throw model::BadInput(std::string("the replay's ") + key + " of " +
                                      (member == &Validation::all ? "all requests" : label) +
                                      " overflows a double (its times add up past " +
                                      text::largest_decimal + " ms)");
    }
}

} // namespace

// Pairs the values by position, so the meaning depends on the order the caller gives: subset_of
// passes sorted lists. For {1, 2} and {1, 4} the squares add up to 4, and the result is sqrt(4 /
// 2) = 1.414.
double rms_between(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) throw std::invalid_argument("rms_between: lists of two lengths");
    if (a.empty()) return 0;
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i)
        squares += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(squares / static_cast<double>(a.size()));
}

std::optional<double> disksim_figure(const Plan& plan) {
    // The file's name without its folder and extension, or the preset's or drive's name.
    std::string_view name = plan.preset;
    // The folder goes first, since a dot in a folder's name would otherwise cut the text too
    // early. "drives/Cheetah9LP.txt" becomes "Cheetah9LP", which matches in lower case and gives
    // 0.107.
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const size_t dot = name.find('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    // The file or preset name is tried before the drive's own name, so it wins when both are in
    // the table.
    for (const std::string& key :
         {text::lower_case(name), text::lower_case(plan.drive ? plan.drive->name : "")})
        for (const auto& [drive, rms] : published)
            if (key == drive) return rms;
    return std::nullopt;
}

Validation validate(const Plan& plan, const Loaded& loaded, bool served,
                    const std::function<void(uint64_t)>& progress) {
    const model::Requests& requests = loaded.requests;
    // Later steps read the measured times and the waits by request number, so lists of other
    // lengths are refused before anything runs.
    if (loaded.measured_ms.size() != requests.size() || loaded.think_ms.size() != requests.size())
        throw std::invalid_argument("validate: the requests come without their measurements");
    if (plan.drive) check_drive_requests(plan, requests, 1);
    Validation v;
    v.measured_ms = loaded.measured_ms;
    v.disksim_rms_ms = disksim_figure(plan);
    // Must come before the replay, which writes into this list by request number.
    if (served) v.served.resize(requests.size());
    if (plan.drive) {
        v.response_ms = replay(plan, nullptr, &*plan.drive, loaded, served ? &v.served : nullptr,
                               &v.cache_hits, progress);
        // The baseline run passes null for served and hits, so v.served and v.cache_hits describe
        // the full model alone. Progress is passed to both runs and therefore adds up to twice the
        // number of requests.
        const model::Drive bare = model::mechanics_only(*plan.drive);
        v.baseline_ms = replay(plan, nullptr, &bare, loaded, nullptr, nullptr, progress);
    } else {
        v.response_ms = replay(plan, &plan.disk, nullptr, loaded, served ? &v.served : nullptr,
                               nullptr, progress);
        // A plain disk has no cache nor bus: its mechanics alone leave out its overhead.
        model::Disk bare = plan.disk;
        bare.overhead_ms = 0;
        v.baseline_ms = replay(plan, &bare, nullptr, loaded, nullptr, nullptr, progress);
    }
    // The subsets read the measured, simulated and baseline times, so they can be built only after
    // both replays.
    v.all = subset_of(v, requests, [](const model::Request&) { return true; });
    v.reads =
        subset_of(v, requests, [](const model::Request& r) { return r.op == model::Op::read; });
    v.writes =
        subset_of(v, requests, [](const model::Request& r) { return r.op == model::Op::write; });
    // Last, because it also checks the means and distances that the subsets have just computed.
    refuse_overflow(v);
    return v;
}

std::string validation_table(const Plan& plan, const Validation& v) {
    std::string s = disk_line(plan) + "\n" + workload_line(plan, v.all.requests) + "\n\n";
    // In the rows below, the first column of 20 is shared by the label and by "measured" or
    // "simulated", 10 each.
    constexpr size_t name = 20, column = 10;
    s += padded("response time (ms)", name, true);
    for (const char* h : {"requests", "mean", "p50", "p90", "p99", "max"})
        s += padded(h, column, false);
    s += "\n";
    for (const auto& [label, member] : subsets) {
        const Subset& sub = v.*member;
        // The measured row comes first and carries the subset's label; the simulated row under it
        // leaves the label blank.
        for (const bool simulated : {false, true}) {
            const Summary& m = simulated ? sub.simulated : sub.measured;
            s += padded(simulated ? "" : label, 10, true) +
                 padded(simulated ? "simulated" : "measured", name - 10, true) +
                 padded(std::to_string(sub.requests), column, false);
            for (const double x : {m.mean_ms, m.p50_ms, m.p90_ms, m.p99_ms, m.max_ms})
                s += padded(cell(sub, x), column, false);
            s += "\n";
        }
    }
    s += "\nfigure of merit: the rms distance between the simulated and measured "
         "distributions (ms)\n";
    s += padded("", name, true);
    s += padded("ours", column, false) + padded("mechanics alone", 18, false) +
         padded("DiskSim", column, false) + "\n";
    for (const auto& [label, member] : subsets) {
        const Subset& sub = v.*member;
        s += padded(label, name, true) + padded(cell(sub, sub.rms_ms, 3), column, false) +
             padded(cell(sub, sub.baseline_rms_ms, 3), 18, false);
        // The published figure covers whole runs, so it is set beside "all" and the other rows
        // show a dash.
        const bool known = member == &Validation::all && v.disksim_rms_ms;
        s += padded(known ? fixed(*v.disksim_rms_ms, 3) : "\u2013", column, false) + "\n";
    }
    if (plan.drive)
        s += "\n" + std::to_string(v.cache_hits) + " of " + std::to_string(v.all.requests) +
             " requests answered from the drive's buffer\n";
    return s;
}

std::string validation_json(const Plan& plan, const Validation& v) {
    std::string s =
        "{\n  \"version\": " + json_string(version()) +
        ",\n  \"command\": " + json_string(plan.command_line) +
        ",\n  \"disk\": " + disk_json(plan) + ",\n  \"workload\": " + workload_json(plan) +
        ",\n  \"requests\": " + std::to_string(v.all.requests) +
        ",\n  \"rms_ms\": " + figure(v.all.rms_ms) +
        ",\n  \"baseline_rms_ms\": " + figure(v.all.baseline_rms_ms) +
        ",\n  \"disksim_rms_ms\": " + (v.disksim_rms_ms ? figure(*v.disksim_rms_ms) : "null") +
        ",\n  \"cache_hits\": " + std::to_string(v.cache_hits);
    for (const auto& [label, member] : subsets)
        s += std::string(",\n  \"") + label + "\": " + subset_json(v.*member);
    return s + "\n}\n";
}

std::string validation_csv(const Validation& v) {
    std::string s = "subset,requests";
    for (const char* side : {"measured", "simulated"})
        for (const char* f : {"mean_ms", "p50_ms", "p90_ms", "p99_ms", "max_ms"})
            s += std::string(",") + side + "_" + f;
    s += ",rms_ms,baseline_rms_ms,disksim_rms_ms\n";
    for (const auto& [label, member] : subsets) {
        const Subset& sub = v.*member;
        s += std::string(label) + "," + std::to_string(sub.requests);
        // The comma is written even when the subset is empty and the value is left out, so each
        // row keeps the same number of fields as the header.
        const auto add = [&](double x) { s += "," + (sub.requests ? figure(x) : ""); };
        for (const Summary* m : {&sub.measured, &sub.simulated})
            for (const double x : {m->mean_ms, m->p50_ms, m->p90_ms, m->p99_ms, m->max_ms})
                add(x);
        add(sub.rms_ms);
        add(sub.baseline_rms_ms);
        s += ",";
        // Its comma is already written above, so the last field is there but empty for reads and
        // writes, or when no figure is known.
        if (member == &Validation::all && v.disksim_rms_ms) s += figure(*v.disksim_rms_ms);
        s += "\n";
    }
    return s;
}

std::string validation_cdf(const Plan& plan, const Validation& v) {
    CdfChart chart;
    chart.title = "Response-time distribution: the drive measured and simulated";
    // The trace by its file's name alone: a long path would run past the page.
    const std::string& file = plan.source.file;
    // When the path has no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is
    // used.
    chart.details = disk_line(plan) + "\n" + std::to_string(v.all.requests) +
                    " requests of the validation trace " + file.substr(file.rfind('/') + 1) +
                    ", replayed one at a time as measured";
    chart.each = "distribution";
    // Takes its times by value because it sorts them: v's own lists must keep the trace order for
    // validation_requests. The percentiles stay 0 for an empty list, which nearest_rank could not
    // read.
    const auto curve = [](std::string name, std::string colour, std::vector<double> times) {
        std::sort(times.begin(), times.end());
        CdfCurve c{std::move(name), std::move(colour), std::move(times), 0, 0, 0};
        if (!c.responses_ms.empty()) {
            c.p50_ms = nearest_rank(c.responses_ms, 500);
            c.p95_ms = nearest_rank(c.responses_ms, 950);
            c.p99_ms = nearest_rank(c.responses_ms, 990);
        }
        return c;
    };
    chart.curves.push_back(curve("measured", "#202020", v.measured_ms));
    chart.curves.push_back(curve("simulated", "#1f5fbf", v.response_ms));
    chart.curves.push_back(curve("mechanics alone", "#d0782a", v.baseline_ms));
    return cdf_svg(chart);
}

// The columns here and the fields written by validation_requests are two separate lists, and must
// be changed together and in the same order.
const char* validation_requests_header() {
    return "request,block,arrival_ms,start_ms,end_ms,cylinder,sector,sectors,op,seek_cylinders,"
           "seek_ms,latency_ms,transfer_ms,response_ms,measured_ms,baseline_ms,cache_hit\n";
}

void validation_requests(const Validation& v, const model::Requests& requests,
                         const std::function<void(std::string_view)>& write) {
    std::string out;
    for (size_t i = 0; i < v.served.size(); ++i) {
        // The text is handed on in pieces of about 64 KiB, so a long trace is not held in memory
        // as one string. The test comes before a row is added, so a piece ends with a whole line.
        if (out.size() >= 1 << 16) {
            write(out);
            out.clear();
        }
        // replay stored each record under its request number, so index i also fits the measured
        // and baseline times. If validate was called without served, the list is empty and no rows
        // are written.
        const model::Served& r = v.served[i];
        out += std::to_string(r.request) + ',' + std::to_string(requests[r.request].block);
        for (const double x : {r.arrival_ms, r.start_ms, r.end_ms})
            out += "," + shortest(x);
        out += ',' + std::to_string(r.cylinder) + ',' + std::to_string(r.sector) + ',' +
               std::to_string(r.sectors) + (r.op == model::Op::read ? ",R," : ",W,") +
               std::to_string(r.seek_cylinders);
        for (const double x : {r.seek_ms, r.latency_ms, r.transfer_ms, r.response_ms,
                               v.measured_ms[i], v.baseline_ms[i]})
            out += "," + shortest(x);
        out += r.cache_hit ? ",1\n" : ",0\n";
    }
    // Hands on what is left after the last full piece; with no rows this is one call with empty
    // text.
    write(out);
}

} // namespace lab::modelled
