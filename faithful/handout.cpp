/*
 * Builds a printable HTML page for a posed exercise and writes it to the plan's handout file. The
 * question section has an empty table for each policy, to be filled in by hand; when the exercise
 * carries answers, a key follows on a new page with a summary table, the chart of the heads' paths
 * and each policy's steps. Both sections take their wording from one table of words, chosen by the
 * plan's language, and pass it through xml_text before it enters the markup. The chart consumes
 * the answers' paths, so a posed exercise is good for one rendering with its key.
 */
#include "faithful/handout.h"

#include <algorithm>

#include "cli/output.h"
#include "faithful/chart.h"
#include "faithful/numbers.h"
#include "faithful/paths.h"
#include "faithful/queue.h"
#include "faithful/writers.h"

namespace lab {

namespace {

// The handout's words, a column per language.
struct Words {
    // Both language tables below fill these members by position, so a member added, removed or
    // moved here must be changed at the same place in each of them.
    const char* exercise;
    const char* key;
    // %N is replaced by the number of cylinders and %M by that number less one: 200 gives "0 to
    // 199" in English.
    const char* disk; // "a disk of N cylinders, 0 to N-1"
    // The text after %H must lead into up or down, which question_html appends after a space to
    // finish the sentence.
    const char* head; // "the head is on cylinder H"
    const char* up;
    const char* down;
    const char* requests; // "Requests, in arrival order:"
    const char* each_ms;  // "Every cylinder the head moves takes"
    const char* task;
    // Takes the place of task when the plan gives a time per cylinder, since the answers are then
    // wanted in milliseconds too.
    const char* task_ms;
    const char* name;
    const char* step;
    const char* from;
    const char* to;
    const char* distance;
    const char* cumulative;
    const char* total;     // "Total head movement:"
    const char* cylinders; // "cylinders"
    const char* posed_by;
    const char* policy;
    const char* movement;
    const char* time;
    const char* average;
    const char* order;
    const char* trip; // a step that serves nothing
    const char* chart;
};

// An entry left out would shift those after it and leave the last member null, from which xml_text
// cannot build its string.
constexpr Words french = {
    "Exercice",
    "Corrigé",
    "Un disque de %N cylindres, de 0 à %M",
    "la tête est sur le cylindre %H et",
    "monte (vers les grands cylindres)",
    "descend (vers le cylindre 0)",
    "Requêtes, dans l'ordre d'arrivée :",
    "Chaque cylindre parcouru par la tête prend",
    "Pour chaque stratégie, donnez l'ordre de service, chaque déplacement et le déplacement "
    "total de la tête, en cylindres.",
    "Pour chaque stratégie, donnez l'ordre de service, chaque déplacement et le déplacement "
    "total de la tête, en cylindres et en millisecondes.",
    "Nom :",
    "Pas",
    "De",
    "Vers",
    "Distance",
    "Cumul",
    "Déplacement total :",
    "cylindres",
    "Posé par :",
    "Stratégie",
    "Déplacement",
    "Temps",
    "Recherche moyenne",
    "Ordre de service",
    "trajet sans service",
    "Le chemin des têtes",
};

constexpr Words english = {
    "Exercise",
    "Answers",
    "A disk of %N cylinders, 0 to %M",
    "the head is on cylinder %H,",
    "moving up (toward higher cylinders)",
    "moving down (toward cylinder 0)",
    "Requests, in arrival order:",
    "Every cylinder the head moves takes",
    "For each policy, give the service order, every move and the total head movement, in "
    "cylinders.",
    "For each policy, give the service order, every move and the total head movement, in "
    "cylinders and in milliseconds.",
    "Name:",
    "Step",
    "From",
    "To",
    "Distance",
    "Cumulative",
    "Total head movement:",
    "cylinders",
    "Posed by:",
    "Policy",
    "Movement",
    "Time",
    "Average seek",
    "Service order",
    "trip serving nothing",
    "The heads' paths",
};

// Replaces the first occurrence only and returns the text unchanged when the mark is absent, so
// each placeholder may appear just once in a phrase.
std::string replaced(std::string s, const std::string& mark, const std::string& by) {
    const size_t at = s.find(mark);
    if (at != std::string::npos) s.replace(at, mark.size(), by);
    return s;
}

// A decimal as the language writes it.
std::string decimal(std::string s, Language lang) {
    // Works on text already formatted, so "3.5" becomes "3,5" in French; English keeps the point.
    if (lang == Language::fr) std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// The policy's name and the variant it is, as the question states it.
std::string variant_text(const politique_de<int64_t>* q, Language lang) {
    if (lang == Language::en) return policy_variant(q->nom, lang);
    // French is put together here from the policy's names, the variant in brackets only when there
    // is one, as variant_fr may be null.
    const text::PolicyName& n = *q->noms;
    std::string t = std::string(q->nom) + " : " + n.french_long;
    if (n.variant_fr) t += " (" + std::string(n.variant_fr) + ")";
    return t;
}

// Goes into the style element as it stands, unescaped. Rows of the blank tables have a fixed
// height to leave room for handwriting, and the key starts a new page so that it can be kept apart
// from the question. Page breaks are given under both their newer and older property names.
const char* style_sheet = R"css(
  @page { size: A4; margin: 15mm 14mm; }
  * { box-sizing: border-box; }
  body { margin: 0; font: 10.5pt/1.4 "DejaVu Sans", Arial, sans-serif; color: #000;
         background: #fff; }
  main { max-width: 182mm; margin: 0 auto; }
  h1 { font-size: 16pt; margin: 0 0 4pt; }
  h2 { font-size: 12pt; margin: 0 0 3pt; }
  h2 small { font-weight: normal; font-size: 9.5pt; }
  p { margin: 0 0 5pt; }
  .name { margin: 8pt 0 10pt; }
  .policies { display: grid; grid-template-columns: 1fr 1fr; gap: 8pt 14pt; }
  .policy { break-inside: avoid; page-break-inside: avoid; }
  table { border-collapse: collapse; font-variant-numeric: tabular-nums; }
  th, td { border: 0.6pt solid #444; padding: 1.5pt 5pt; text-align: right; }
  th { font-size: 9pt; background: #eee; }
  .blank td { height: 6.2mm; }
  .blank { width: 100%; table-layout: fixed; }
  .total { margin-top: 3pt; }
  .key { break-before: page; page-break-before: always; }
  .key table { margin-bottom: 8pt; }
  td.order, th.order, td.policy, th.policy { text-align: left; }
  td.order { font-family: "DejaVu Sans Mono", monospace; font-size: 9pt; }
  tr.trip td { font-style: italic; color: #444; }
  .command { font-family: "DejaVu Sans Mono", monospace; font-size: 8.5pt;
             overflow-wrap: anywhere; }
  .chart svg { width: 100%; height: auto; break-inside: avoid; }
  .steps { display: grid; grid-template-columns: 1fr 1fr; gap: 8pt 14pt; }
)css";

std::string question_html(const PosedExercise& x, const Words& w) {
    const Plan& p = x.queue_plan;
    const Exercise& e = x.e;
    const auto& ms = p.ms_per_cylinder;
    std::string queue;
    for (const int64_t c : e.queue)
        queue += (queue.empty() ? "" : ", ") + std::to_string(c);
    std::string disk = replaced(replaced(w.disk, "%N", std::to_string(e.cylinders)), "%M",
                                std::to_string(e.cylinders - 1));
    std::string s = "<section class=\"question\">\n<h1>" + xml_text(w.exercise) + " " +
                    std::to_string(e.seed) + "</h1>\n";
    s += "<p>" + xml_text(disk) + " ; " + xml_text(replaced(w.head, "%H", std::to_string(e.head))) +
         " " + xml_text(e.direction > 0 ? w.up : w.down) + ".</p>\n";
    // French puts a space before a semicolon, English does not. Only the first match is replaced,
    // so this must come while s holds just the heading and this sentence.
    if (p.lang == Language::en) s = replaced(s, " ; ", "; ");
    s += "<p>" + xml_text(w.requests) + " <strong>" + xml_text(queue) + "</strong></p>\n";
    if (ms)
        s += "<p>" + xml_text(w.each_ms) + " " +
             xml_text(decimal(cylinder_time_text(*ms), p.lang)) + " ms.</p>\n";
    s += "<p>" + xml_text(ms ? w.task_ms : w.task) + "</p>\n";
    s += "<p class=\"name\">" + xml_text(w.name) + " ______________________________</p>\n";
    s += "<div class=\"policies\">\n";
    // Room for every request and for the trips that serve nothing: SCAN's run on to the
    // end, C-SCAN's too and its return.
    const size_t rows = e.queue.size() + 2;
    for (const politique_de<int64_t>* q : p.policies) {
        s += "<div class=\"policy\">\n<h2>" + xml_text(variant_text(q, p.lang)) + "</h2>\n";
        s += "<table class=\"blank\"><tr><th>" + xml_text(w.step) + "</th><th>" + xml_text(w.from) +
             "</th><th>" + xml_text(w.to) + "</th><th>" + xml_text(w.distance) + "</th><th>" +
             xml_text(w.cumulative) + "</th>";
        if (ms) s += "<th>ms</th>";
        s += "</tr>\n";
        // Eight requests give ten numbered rows. The count is the same for every policy, so the
        // length of a table does not tell whether that policy makes extra trips.
        for (size_t i = 0; i < rows; ++i) {
            s += "<tr><td>" + std::to_string(i + 1) + "</td><td></td><td></td><td></td><td></td>";
            // Must follow the same condition as the ms heading above, or the rows and the heading
            // would differ in width.
            if (ms) s += "<td></td>";
            s += "</tr>\n";
        }
        s += "</table>\n<p class=\"total\">" + xml_text(w.total) + " ______ " +
             xml_text(w.cylinders) + (ms ? " ______ ms" : "") + "</p>\n</div>\n";
    }
    return s + "</div>\n</section>\n";
}

// Needs x.answers to be set, as it is dereferenced unchecked, and the exercise posed with
// with_paths for the chart to have paths to draw. x is not const because the chart takes those
// paths out of the results.
std::string key_html(PosedExercise& x, const Words& w) {
    const Plan& p = x.queue_plan;
    Results& r = *x.answers;
    const auto& ms = p.ms_per_cylinder;
    std::string s = "<section class=\"key\">\n<h1>" + xml_text(w.key) + " — " +
                    xml_text(w.exercise) + " " + std::to_string(x.e.seed) + "</h1>\n";
    s += "<p>" + xml_text(w.posed_by) + " <span class=\"command\">" + xml_text(x.command) +
         "</span></p>\n";
    s += "<table><tr><th class=\"policy\">" + xml_text(w.policy) + "</th><th>" +
         xml_text(w.movement) + "</th>";
    if (ms) s += "<th>" + xml_text(w.time) + "</th>";
    s += "<th>" + xml_text(w.average) + "</th><th class=\"order\">" + xml_text(w.order) +
         "</th></tr>\n";
    for (const PolicyResult& v : r.policies) {
        // The order starts from the head's own cylinder, then lists the requests as served: a head
        // on 53 that serves 65 and then 67 reads "53 65 67". Trips that serve nothing do not show
        // here, only in the step tables.
        std::string order = std::to_string(x.e.head);
        for (const Service& c : v.log)
            order += " " + std::to_string(shown_position(Numbering::cylinders, c.track));
        // May hold no value, in which case the cell shows a dash.
        const auto average = average_seek(v);
        s += "<tr><td class=\"policy\">" + xml_text(shown_name(v.name, p.lang)) + "</td><td>" +
             std::to_string(v.track_moves) + "</td>";
        if (ms)
            s += "<td>" + xml_text(decimal(ms_text(v.track_moves, *ms, true), p.lang)) + " ms</td>";
        s += "<td>" + xml_text(average ? decimal(two_decimals(*average), p.lang) : "—") +
             "</td><td class=\"order\">" + xml_text(order) + "</td></tr>\n";
    }
    s += "</table>\n";
    // The chart takes the answers' paths; their steps stay.
    std::string svg = chart_svg(chart_of(p, r));
    // An XML declaration has no place inside an HTML body, so the first line goes when it is one.
    // Were there no line break, npos + 1 would wrap to 0 and nothing would be erased.
    if (svg.starts_with("<?xml")) svg.erase(0, svg.find('\n') + 1);
    s += "<h2>" + xml_text(w.chart) + "</h2>\n<div class=\"chart\">" + svg + "</div>\n";
    s += "<div class=\"steps\">\n";
    // Results and plan are matched by index: the heading comes from p.policies[i], so r.policies
    // must follow the plan's order and be no longer than its list.
    for (size_t i = 0; i < r.policies.size(); ++i) {
        const PolicyResult& v = r.policies[i];
        s += "<div class=\"policy\">\n<h2>" + xml_text(variant_text(p.policies[i], p.lang)) +
             "</h2>\n<table><tr><th>" + xml_text(w.step) + "</th><th>" + xml_text(w.from) +
             "</th><th>" + xml_text(w.to) + "</th><th>" + xml_text(w.distance) + "</th><th>" +
             xml_text(w.cumulative) + "</th>";
        if (ms) s += "<th>ms</th>";
        s += "</tr>\n";
        for (size_t k = 0; k < v.steps.size(); ++k) {
            const QueueStep& q = v.steps[k];
            // A step without a request moves the head but serves nothing; it is set in italics,
            // with the reason as its tooltip.
            s += q.request ? "<tr>" : "<tr class=\"trip\" title=\"" + xml_text(w.trip) + "\">";
            s += "<td>" + std::to_string(k + 1) + "</td><td>" + std::to_string(q.from) +
                 "</td><td>" + std::to_string(q.to) + "</td><td>" + std::to_string(q.distance) +
                 "</td><td>" + std::to_string(q.cumulative) + "</td>";
            // The time is that of the running total, not of the single step: at 6 ms a cylinder,
            // moves of 12 and then 2 stand for 72 ms and then 84 ms.
            if (ms)
                s += "<td>" + xml_text(decimal(ms_text(q.cumulative, *ms, true), p.lang)) + "</td>";
            s += "</tr>\n";
        }
        s += "</table>\n</div>\n";
    }
    return s + "</div>\n</section>\n";
}

} // namespace

std::string handout_html(PosedExercise& x) {
    const bool fr = x.queue_plan.lang == Language::fr;
    const Words& w = fr ? french : english;
    std::string s = "<!doctype html>\n<html lang=\"" + std::string(fr ? "fr" : "en") +
                    "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + xml_text(w.exercise) + " " +
                    std::to_string(x.e.seed) + "</title>\n<style>" + style_sheet +
                    "</style>\n</head>\n<body>\n<main>\n";
    s += question_html(x, w);
    // Without answers the page ends after the question and x is left as it was.
    if (x.answers) s += key_html(x, w);
    return s + "</main>\n</body>\n</html>\n";
}

// Returns nothing on success, otherwise a fault with code 2 when the file cannot be opened and 1
// when it cannot be committed. p supplies only the file's name; the content follows x.queue_plan.
std::optional<HandoutFault> write_handout(const Plan& p, PosedExercise& x) {
    FileOutput out;
    // Opened before the page is built, so that a failure here returns with x's paths still in
    // place.
    if (auto e = out.open(p.handout_file)) return HandoutFault{2, *e};
    out.write(handout_html(x));
    if (auto e = out.commit()) return HandoutFault{1, *e};
    return std::nullopt;
}

} // namespace lab
