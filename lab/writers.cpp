#include "lab/writers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lab/numbers.h"
#include "lab/queue.h"

namespace lab {

namespace {

long long ll(int64_t v) {
    return static_cast<long long>(v);
}

// The table writes times as the program's screens do, "12,5 ms".
std::string table_ms(long long ticks) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld,%lld ms", ticks / 10, std::llabs(ticks % 10));
    return text;
}

// Why a policy left requests unserved, in one line; empty when it served them all.
std::string unserved_warning(const results& r, const policy_result& s) {
    if (s.unserved == 0) return {};
    std::vector<std::string> reasons;
    if (r.not_arrived > 0)
        reasons.push_back(std::to_string(r.not_arrived) + " never arrived (timed at or after "
                                                          "the run's end)");
    if (s.unreachable > 0)
        reasons.push_back(std::to_string(s.unreachable) + " unreachable (off the disk)");
    const int64_t left = s.pending - s.unreachable;
    if (left > 0) {
        std::string reason = std::to_string(left) + " still pending when the run stopped";
        if (r.end == fin_course::limite)
            reason += r.stop_tick ? " at the time limit" : " at the 32000-pass limit";
        reasons.push_back(reason);
    }
    std::string t = "Warning: " + std::string(s.name) + " left " + std::to_string(s.unserved) +
                    " of " + std::to_string(s.served + s.unserved) + " requests unserved: ";
    for (size_t i = 0; i < reasons.size(); ++i)
        t += (i == 0 ? "" : ", ") + reasons[i];
    return t + ".\n";
}

std::string run_end(const results& r) {
    if (r.end != fin_course::limite) return {};
    if (!r.stop_tick) return "The run stopped at the 32000-pass limit.\n";
    return "The run stopped at the time limit, " + table_ms(*r.stop_tick) +
           " of simulated time (--max-ms).\n";
}

std::string queue_table(const results& r) {
    std::string t;
    char line[256];
    std::snprintf(line, sizeof line, "%-8s %13s  %s\n", "Policy", "Head movement",
                  "Service order (cylinders)");
    t += line;
    for (const auto& s : r.policies) {
        std::snprintf(line, sizeof line, "%-8s %13lld ", s.name, ll(s.track_moves));
        t += line;
        for (const service& v : s.log) {
            t += ' ';
            t += std::to_string(shown_position(numbering::cylinders, v.track));
        }
        t += "\n";
    }
    return t;
}

std::string request_text(const std::optional<int64_t>& request) {
    return request ? std::to_string(*request) : std::string();
}

// Each policy's schedule, a line a step, and its average seek length.
std::string steps_tables(const results& r) {
    std::string t;
    char line[256];
    for (const auto& s : r.policies) {
        t += "\n" + policy_variant(s.name) + "\n";
        std::snprintf(line, sizeof line, "%6s %10s %10s %10s %12s  %s\n", "Step", "From", "To",
                      "Distance", "Cumulative", "Request");
        t += line;
        for (size_t i = 0; i < s.steps.size(); ++i) {
            const queue_step& q = s.steps[i];
            const std::string request =
                q.request ? std::to_string(*q.request) : "-  (serves nothing)";
            std::snprintf(line, sizeof line, "%6zu %10lld %10lld %10lld %12lld  %s\n", i + 1,
                          ll(q.from), ll(q.to), ll(q.distance), ll(q.cumulative), request.c_str());
            t += line;
        }
        if (const auto average = average_seek(s))
            t += "Average seek length: " + std::to_string(s.track_moves) + " / " +
                 std::to_string(s.served) + " = " + two_decimals(*average) + "\n";
    }
    return t;
}

std::string figures_table(const results& r) {
    std::string t;
    char line[256];
    std::snprintf(line, sizeof line, "%-8s %12s %7s %9s %12s %13s %14s %13s\n", "Strategy",
                  "Total time", "Served", "Unserved", "Track moves", "Sector moves",
                  "Mean response", "Max response");
    t += line;
    for (const auto& s : r.policies) {
        const std::string mean =
            s.mean_response_ticks ? table_ms(std::llround(*s.mean_response_ticks)) : "-";
        const std::string maximum = s.max_response_ticks ? table_ms(*s.max_response_ticks) : "-";
        std::snprintf(line, sizeof line, "%-8s %12s %7lld %9lld %12lld %13lld %14s %13s\n", s.name,
                      table_ms(s.last_service_tick).c_str(), ll(s.served), ll(s.unserved),
                      ll(s.track_moves), ll(s.sector_moves), mean.c_str(), maximum.c_str());
        t += line;
    }
    return t;
}

std::string completion_logs(const results& r) {
    std::string t;
    char line[256];
    for (const auto& s : r.policies) {
        std::snprintf(line, sizeof line, "\n%s completion log\n%7s %7s %12s\n", s.name, "Track",
                      "Sector", "Time");
        t += line;
        if (s.log.empty()) t += "  (nothing served)\n";
        for (const service& v : s.log) {
            std::snprintf(line, sizeof line, "%7lld %7lld %12s\n", ll(v.track), ll(v.sector),
                          table_ms(v.tick).c_str());
            t += line;
        }
    }
    return t;
}

} // namespace

std::string table_text(const results& r, numbering n, bool steps) {
    const bool queue = n == numbering::cylinders;
    std::string t;
    // A queue's passes are no figure of the book's: its figures are head moves.
    if (!queue) {
        char line[64];
        std::snprintf(line, sizeof line, "Passes (temps): %lld\n", ll(r.passes));
        t = line;
    }
    t += run_end(r);
    if (!t.empty()) t += "\n";
    t += queue ? queue_table(r) : figures_table(r);
    for (const auto& s : r.policies)
        t += unserved_warning(r, s);
    if (!queue) t += completion_logs(r);
    if (queue && steps) t += steps_tables(r);
    return t;
}

nlohmann::ordered_json json_document(const results& r, numbering n, bool steps) {
    using json = nlohmann::ordered_json;
    json doc;
    doc["temps"] = r.passes;
    doc["strategies"] = json::array();
    for (const auto& s : r.policies) {
        json j;
        j["name"] = s.name;
        j["tempsdernier"] = s.last_service_tick;
        j["served"] = s.served;
        j["unserved"] = s.unserved;
        j["track_moves"] = s.track_moves;
        j["sector_moves"] = s.sector_moves;
        j["mean_response"] = s.mean_response_ticks ? json(*s.mean_response_ticks) : json(nullptr);
        j["max_response"] = s.max_response_ticks ? json(*s.max_response_ticks) : json(nullptr);
        // Track moves are the head's movement; the order is in the reader's numbering.
        j["head_movement"] = s.track_moves;
        j["order"] = json::array();
        for (const service& v : s.log)
            j["order"].push_back(shown_position(n, v.track));
        j["log"] = json::array();
        for (const service& v : s.log)
            j["log"].push_back({v.tick, shown_position(n, v.track), v.sector});
        if (steps) {
            j["steps"] = json::array();
            for (const queue_step& q : s.steps)
                j["steps"].push_back({{"from", q.from},
                                      {"to", q.to},
                                      {"distance", q.distance},
                                      {"cumulative", q.cumulative},
                                      {"request", q.request ? json(*q.request) : json(nullptr)}});
            const auto average = average_seek(s);
            j["average_seek"] = average ? json(*average) : json(nullptr);
        }
        doc["strategies"].push_back(j);
    }
    return doc;
}

std::string json_text(const results& r, numbering n, bool steps) {
    return json_document(r, n, steps).dump(2) + "\n";
}

std::string csv_text(const results& r, numbering n, bool steps) {
    if (steps) {
        std::string t = "policy,from,to,distance,cumulative,request\n";
        for (const auto& s : r.policies)
            for (const queue_step& q : s.steps)
                t += std::string(s.name) + "," + std::to_string(q.from) + "," +
                     std::to_string(q.to) + "," + std::to_string(q.distance) + "," +
                     std::to_string(q.cumulative) + "," + request_text(q.request) + "\n";
        return t;
    }
    std::string t = "strategy,tick,track,sector\n";
    for (const auto& s : r.policies)
        for (const service& v : s.log)
            t += std::string(s.name) + "," + std::to_string(v.tick) + "," +
                 std::to_string(shown_position(n, v.track)) + "," + std::to_string(v.sector) + "\n";
    return t;
}

std::string results_text(const plan& p, const results& r) {
    switch (p.output) {
    case format::json:
        return json_text(r, p.positions, p.steps);
    case format::csv:
        return csv_text(r, p.positions, p.steps);
    case format::table:
        break;
    }
    return table_text(r, p.positions, p.steps);
}

} // namespace lab
