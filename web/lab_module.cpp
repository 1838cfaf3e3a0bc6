// The lab page's door into the lab library (lab.js calls it through lab_module.js): one
// function that takes the batch runner's options as a JSON object and answers with a JSON
// object, so that the page shows exactly what simdisque-batch prints for the same options,
// and one that describes the policies the page offers.
//
//   request: {"--queue": "98,183,37", "--head": "53", "--policies": "all", ...}
//   answer:  {"fault": "...", "fault_fr": "..."}       a bad option, named as the runner does,
//                                                       and in French for the French page
//            {"exercise": {...}}                        for --exercise: the exercise it poses
//                                                       and its command, not its answers
//            {"handout": "<!doctype html>..."}          for --exercise with --handout: the
//                                                       printable page, the key with --answers
//            {"results": {...}, "csv": "...", "chart": "<svg ...>"}
//                                                       for --queue: the JSON, CSV and chart
//                                                       outputs, with the steps
//
//   simdisque_lab_policies(): [{"key": "pctr", "aliases": ["sstf"], "name": "PCTR",
//                                "fr": {"name": "PCTR", "variant": null},
//                                "en": {"name": "SSTF", "variant": null}}, ...]
//                             every policy of the engine's table, in its order, as the
//                             policies' identities (text/policy_names.h) give them
//
// The modelled disk's door (simdisque_lab_modelled_describe, simdisque_lab_modelled) is in
// web/lab_modelled.h, which says what it takes and gives; its two functions are exported here,
// their answers kept as these are, until the next call.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/politiques.h"
#include "faithful/chart.h"
#include "faithful/exercise.h"
#include "faithful/handout.h"
#include "faithful/paths.h"
#include "faithful/plan.h"
#include "faithful/run.h"
#include "faithful/writers.h"
#include "text/case.h"
#include "web/faults.h"
#include "web/lab_modelled.h"

namespace {

using json = nlohmann::ordered_json;

// The last answer, kept until the next call so that the page can read it.
std::string last_answer;

// The batch runner's refusals that the page's form and links can meet, in French
// (web/faults.h).
constexpr lab::page::FrenchFault french_faults[] = {
    {R"re(^the lab page runs textbook queues only$)re",
     "la page du laboratoire ne fait que des files de manuel"},
    {R"re(^--queue: "(.*)" is not a comma-separated list of whole numbers \(entry (\d+) is "(.*)"\)$)re",
     "--queue : « $1 » n'est pas une liste de nombres entiers séparés par des virgules (l'entrée "
     "$2 est « $3 »)"},
    {R"re(^--queue: cylinder (.*) \(entry (\d+)\) is outside the disk's cylinders (.*)$)re",
     "--queue : le cylindre $1 (entrée $2) est hors des cylindres du disque, $3"},
    {R"re(^(--queue|--queue-file) needs --head H, the head's cylinder$)re",
     "$1 demande --head H, le cylindre de la tête"},
    {R"re(^(--head|--previous): (.*) is not a cylinder of the disk \((.*)\)$)re",
     "$1 : « $2 » n'est pas un cylindre du disque ($3)"},
    {R"re(^--previous: (.*) is the head's own cylinder, which gives no direction$)re",
     "--previous : $1 est le cylindre de la tête lui-même, qui ne donne aucun sens"},
    {R"re(^(--[a-z-]+): "(.*)" is not a whole number.*$)re",
     "$1 : « $2 » n'est pas un nombre entier"},
    {R"re(^--size: (.*) is out of range \(1\.\.(\d+): .*\)$)re",
     "--size : $1 est hors limites (1 à $2 : les cylindres de la file sont distincts et "
     "différents de celui de la tête, 10000 au plus)"},
    {R"re(^--cylinder-time: (.*) ms is out of range .*$)re",
     "--cylinder-time : $1 ms est hors limites (plus de 0, 1000000 ms au plus)"},
    {R"re(^--cylinder-time: "(.*)" is not a number of milliseconds.*$)re",
     "--cylinder-time : « $1 » n'est pas un nombre de millisecondes (des chiffres décimaux, "
     "trois au plus après une virgule écrite en point : « 6 », « 0.5 »)"},
    {R"re(^(--[a-z-]+): (.*) is out of range \((.*)\)$)re", "$1 : $2 est hors limites ($3)"},
    {R"re(^(--[a-z-]+): "(.*)" is not one of (.*)$)re", "$1 : « $2 » n'est pas l'un de $3"},
    {R"re(^--policies: "(.*)" is not a policy .*$)re",
     "--policies : « $1 » n'est pas une stratégie"},
    {R"re(^--policies: (.*) is listed twice$)re", "--policies : $1 est nommée deux fois"},
    {R"re(^(--[a-z-]+) and (--[a-z-]+) exclude each other$)re", "$1 et $2 s'excluent"},
};

// An answer as the page reads it: invalid UTF-8 in what was typed is replaced, not thrown.
std::string dumped(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string fault(const std::string& message) {
    return dumped(
        json{{"fault", message}, {"fault_fr", lab::page::in_french(message, french_faults)}});
}

// JSON text handed on without the blanks between its tokens (those inside strings kept),
// in as many pieces as it comes, to a text or, without one, only counted.
class Compactor {
  public:
    explicit Compactor(std::string* out) : out_(out) {}
    void add(std::string_view piece) {
        for (const char c : piece) {
            if (escaped_) {
                escaped_ = false;
            } else if (in_string_) {
                escaped_ = c == '\\';
                in_string_ = c != '"';
            } else if (c == '"') {
                in_string_ = true;
            } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                continue;
            }
            ++size_;
            if (out_) *out_ += c;
        }
    }
    size_t size() const { return size_; }

  private:
    std::string* out_;
    size_t size_ = 0;
    bool in_string_ = false;
    bool escaped_ = false;
};

// The runner's JSON document of a run, compacted as it is written.
void write_compact(const lab::Plan& p, const lab::Results& r, Compactor& to) {
    lab::TextWriter writer([&to](std::string_view piece) {
        to.add(piece);
        return true;
    });
    lab::write_results(p, r, writer);
    writer.finish();
}

std::string answer(const char* request) {
    const json given = json::parse(request, nullptr, false);
    if (given.is_discarded() || !given.is_object())
        return fault("the page's request is not a JSON object");
    lab::Options options;
    for (const auto& [name, value] : given.items()) {
        if (!value.is_string()) return fault(name + ": not a text");
        options[name] = value.get<std::string>();
    }
    lab::Plan p;
    if (auto e = lab::make_plan(options, p)) return fault(*e);
    p.output = lab::Format::json;
    if (p.from == lab::Source::exercise && !p.handout_file.empty()) {
        // The handout in the page's language, the key with it once the answers are shown.
        lab::PosedExercise x = lab::pose_exercise(p, true);
        return dumped(json{{"handout", lab::handout_html(x)}});
    }
    if (p.from == lab::Source::exercise) {
        // The page shows the question alone and keeps the command that poses it for the
        // answers; the answers themselves it asks of the queue.
        p.answers = true;
        json posed = json::parse(lab::run_exercise(p), nullptr, false);
        if (posed.is_discarded()) return fault("the exercise could not be read back");
        posed.erase("answers");
        return dumped(json{{"exercise", posed}});
    }
    if (p.from != lab::Source::queue) return fault("the lab page runs textbook queues only");

    // The chart is drawn from the heads' paths, which a run records when a chart is asked.
    p.chart_file = "chart.svg";
    lab::Results r;
    if (auto e = lab::run_plan(p, r)) return fault(*e);
    // The runner's JSON goes in as it is written, a piece at a time and less its
    // indentation: read back into a tree, a long queue's steps took the module six times
    // their text's size (20,000 entries: 15 MB of text, 159 MB of memory). It is written
    // twice, counted the first time, so that the answer's room is taken once: grown as it
    // was written, it took twice its size (the module's memory is never given back).
    Compactor counted(nullptr);
    write_compact(p, r, counted);
    p.output = lab::Format::csv;
    const std::string csv = dumped(lab::results_text(p, r));
    const std::string chart = dumped(lab::chart_svg(lab::chart_of(p, r)));
    const std::string_view parts[] = {"{\"results\":", ",\"csv\":", ",\"chart\":", "}"};
    std::string out;
    out.reserve(counted.size() + csv.size() + chart.size() + parts[0].size() + parts[1].size() +
                parts[2].size() + parts[3].size());
    out += parts[0];
    Compactor results(&out);
    p.output = lab::Format::json;
    write_compact(p, r, results);
    out.append(parts[1]).append(csv).append(parts[2]).append(chart).append(parts[3]);
    return out;
}

json text_or_null(const char* t) {
    return t ? json(t) : json(nullptr);
}

// The words a link may name a policy by besides its key: the other engine's name and the
// row's aliases, in lower case as links write them.
json aliases_of(const text::PolicyName& n, const std::string& key) {
    json aliases = json::array();
    if (n.modelled && text::lower_case(n.modelled) != key)
        aliases.push_back(text::lower_case(n.modelled));
    std::string_view rest = n.aliases;
    while (!rest.empty()) {
        const size_t space = rest.find(' ');
        aliases.push_back(text::lower_case(rest.substr(0, space)));
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    return aliases;
}

json policies() {
    json all = json::array();
    for (const politique& p : D_POLITIQUES()) {
        const text::PolicyName& n = *p.noms;
        const std::string key = text::lower_case(p.nom);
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
    last_answer = dumped(policies());
    return last_answer.c_str();
}

extern "C" const char* simdisque_lab_run(const char* request) {
    // The page has read the last answer: its room goes back before the next is built.
    std::string().swap(last_answer);
    last_answer = answer(request);
    return last_answer.c_str();
}

// The modelled disk's door (web/lab_modelled.h), its answers kept as the textbook door's.
extern "C" const char* simdisque_lab_modelled_describe() {
    last_answer = lab::page::modelled_describe();
    return last_answer.c_str();
}

extern "C" const char* simdisque_lab_modelled(const char* request) {
    std::string().swap(last_answer);
    last_answer = lab::page::modelled_answer(request);
    return last_answer.c_str();
}
