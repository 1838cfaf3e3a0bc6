// A modelled run's results and the writers that print them: the table, JSON and CSV of
// the figures, the per-request CSV lines and the response-time distribution chart.
#pragma once

#include <string>
#include <vector>

#include "modelled/plan.h"
#include "model/run.h"
#include "model/statistics.h"
#include "text/json.h"

namespace lab::modelled {

// A policy is saturated, its queue still growing when the requests ran out and its figures
// telling of the run's length more than of the policy, when its utilisation passes 0.98, or
// between the first and the last arrival it serves more than 2 % less than it is offered,
// or more than 5 % of the requests are still pending at the last arrival. A run whose
// requests all arrive at one instant has no offered rate, and no flag.
constexpr double saturated_utilisation = 0.98;
constexpr double saturated_shortfall = 0.02;
constexpr double saturated_pending = 0.05;

// Why the policy is saturated, as the table prints it ("saturated: serves 48.96 of 50.04 a
// second"); empty when it is not.
std::string saturation(const model::Figures& f);

struct PolicyResult {
    model::Policy policy;
    std::string name; // as printed: "BSATF:4"
    model::Figures figures;
    std::vector<double> responses_ms; // ascending, when the distribution is drawn
};

struct Results {
    std::vector<PolicyResult> policies; // in the plan's order
    uint64_t requests = 0;              // run, the warm-up included
};

// The figures as the writers give them: JSON key and value, in the JSON's order.
struct Field {
    const char* key;
    double value;
    bool whole; // a count, printed without decimals
};
std::vector<Field> fields(const model::Figures& f);

// Two lines naming the disk and the requests, as the table and the charts head them.
std::string disk_line(const Plan& plan);
std::string workload_line(const Plan& plan, uint64_t requests);

std::string table_text(const Plan& plan, const Results& results);
std::string json_text(const Plan& plan, const Results& results);
std::string csv_text(const Results& results);
// The CDF chart of --cdf; every result must hold its responses.
std::string cdf_text(const Plan& plan, const Results& results);

// The JSON objects "disk" and "workload" of a plan, also the sweep's.
std::string disk_json(const Plan& plan);
// The disk's fields as JSON members, without the braces: "\"cylinders\": 3, ...", every row
// of model::disk_fields() (the exercise's disk object too).
std::string disk_fields_json(const model::Disk& d);
std::string workload_json(const Plan& plan);
// A JSON string literal, as every JSON of the project writes one (text/json.h).
using text::json_string;
// "#rrggbb"
std::string colour_text(const model::Colour& c);

// --requests: the header line, and one line per served request.
const char* requests_header();
// A line of the per-request CSV: the request by its index in input order and by its first
// block, as a request file or an exercise names it.
void append_request(std::string& out, const std::string& policy, const model::Served& r,
                    uint64_t block);

} // namespace lab::modelled
