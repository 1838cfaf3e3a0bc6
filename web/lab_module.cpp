// The lab page's door into the lab library (lab.js calls it through lab_module.js): one
// function that takes the batch runner's options as a JSON object and answers with a JSON
// object, so that the page shows exactly what simdisque-batch prints for the same options,
// and one that describes the policies the page offers.
//
//   request: {"--queue": "98,183,37", "--head": "53", "--policies": "all", ...}
//   answer:  {"fault": "..."}                          a bad option, named as the runner does
//            {"exercise": {...}}                        for --exercise: the exercise it poses
//            {"results": {...}, "csv": "...", "chart": "<svg ...>"}
//                                                       for --queue: the JSON, CSV and chart
//                                                       outputs, with the steps
//
//   simdisque_lab_policies(): [{"key": "pctr", "aliases": ["sstf"], "name": "PCTR",
//                                "fr": {"name": "PCTR", "variant": null},
//                                "en": {"name": "SSTF", "variant": null}}, ...]
//                             every policy of the engine's table, in its order, as the
//                             policies' identities (text/policy_names.h) give them
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/politiques.h"
#include "faithful/chart.h"
#include "faithful/exercise.h"
#include "faithful/paths.h"
#include "faithful/plan.h"
#include "faithful/run.h"
#include "faithful/writers.h"

namespace {

using json = nlohmann::ordered_json;

// The last answer, kept until the next call so that the page can read it.
std::string last_answer;

json fault(const std::string& message) {
    return json{{"fault", message}};
}

json answer(const char* request) {
    const json given = json::parse(request, nullptr, false);
    if (given.is_discarded() || !given.is_object())
        return fault("the page's request is not a JSON object");
    lab::options options;
    for (const auto& [name, value] : given.items()) {
        if (!value.is_string()) return fault(name + ": not a text");
        options[name] = value.get<std::string>();
    }
    lab::plan p;
    if (auto e = lab::make_plan(options, p)) return fault(*e);
    p.output = lab::format::json;
    if (p.from == lab::source::exercise) {
        p.answers = false;
        json posed = json::parse(lab::run_exercise(p), nullptr, false);
        if (posed.is_discarded()) return fault("the exercise could not be read back");
        return json{{"exercise", posed}};
    }
    if (p.from != lab::source::queue) return fault("the lab page runs textbook queues only");

    // The chart is drawn from the heads' paths, which a run records when a chart is asked.
    p.chart_file = "chart.svg";
    lab::results r;
    if (auto e = lab::run_plan(p, r)) return fault(*e);
    json out;
    out["results"] = json::parse(lab::results_text(p, r), nullptr, false);
    p.output = lab::format::csv;
    out["csv"] = lab::results_text(p, r);
    out["chart"] = lab::chart_svg(lab::chart_of(p, r));
    return out;
}

std::string lower(std::string_view s) {
    std::string l(s);
    for (char& c : l)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return l;
}

json text_or_null(const char* t) {
    return t ? json(t) : json(nullptr);
}

// The words a link may name a policy by besides its key: the other engine's name and the
// row's aliases, in lower case as links write them.
json aliases_of(const text::policy_name& n, const std::string& key) {
    json aliases = json::array();
    if (n.modelled && lower(n.modelled) != key) aliases.push_back(lower(n.modelled));
    std::string_view rest = n.aliases;
    while (!rest.empty()) {
        const size_t space = rest.find(' ');
        aliases.push_back(lower(rest.substr(0, space)));
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    return aliases;
}

json policies() {
    json all = json::array();
    for (const politique& p : D_POLITIQUES()) {
        const text::policy_name& n = *p.noms;
        const std::string key = lower(p.nom);
        all.push_back({{"key", key},
                       {"aliases", aliases_of(n, key)},
                       {"name", p.nom},
                       {"fr", {{"name", p.nom}, {"variant", text_or_null(n.variant_fr)}}},
                       {"en", {{"name", n.english}, {"variant", text_or_null(n.variant_en)}}}});
    }
    return all;
}

} // namespace

extern "C" const char* simdisque_lab_policies() {
    last_answer = policies().dump(-1, ' ', false, json::error_handler_t::replace);
    return last_answer.c_str();
}

extern "C" const char* simdisque_lab_run(const char* request) {
    last_answer = answer(request).dump(-1, ' ', false, json::error_handler_t::replace);
    return last_answer.c_str();
}
