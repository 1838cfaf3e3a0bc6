/*
 * Turns a seed into a disk-scheduling exercise, as text or JSON, with its answers when the plan
 * asks for them. pose_exercise draws the disk, head, direction and queue, rewrites the plan into a
 * queue run and builds the command line that poses it again; the answers come from running that
 * same plan, so that question, command and answers agree. run_exercise renders the result. The
 * draws are taken from one generator in a fixed order, on which a seed's exercise depends.
 */
#include "faithful/exercise.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "faithful/queue.h"
#include "faithful/writers.h"
#include "text/case.h"

namespace lab {

uint64_t SplitMix64::next() {
    state_ += 0x9e3779b97f4a7c15u;
    // Only this copy is mixed: state_ must go on stepping by the constant alone, which is what
    // gives the full period.
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

uint64_t SplitMix64::below(uint64_t n) {
    // The 2^64 mod n smallest draws would favour the small values: they are drawn again.
    const uint64_t rest = (UINT64_MAX - n + 1) % n; // 2^64 mod n
    // With n = 200 the remainder is 16: draws 0 to 15 are refused, and those left divide evenly
    // among the 200 values. A power of two gives 0 and refuses nothing.
    for (;;) {
        const uint64_t x = next();
        if (x >= rest) return x % n;
    }
}

Exercise draw_exercise(uint64_t seed, int64_t cylinders, int64_t size) {
    SplitMix64 g(seed);
    const auto n = static_cast<uint64_t>(cylinders);
    Exercise e{seed, cylinders, 0, 1, {}};
    // Head, direction, then queue: swapping these draws would change the exercise that a seed
    // gives.
    e.head = static_cast<int64_t>(g.below(n));
    e.direction = g.below(2) == 0 ? 1 : -1;
    // The head's cylinder counts as taken, which leaves cylinders - 1 to choose from; a larger
    // size would keep the loop below running for ever. A repeated draw is dropped and another
    // made.
    std::unordered_set<int64_t> taken{e.head};
    while (static_cast<int64_t>(e.queue.size()) < size) {
        const auto c = static_cast<int64_t>(g.below(n));
        if (taken.insert(c).second) e.queue.push_back(c);
    }
    return e;
}

// A queue of 98 and 183 with the head on 53, going up on 200 cylinders, gives "--queue 98,183
// --head 53 --cylinders 200 --direction up"; the list has no spaces, so a shell passes it as one
// argument.
std::string exercise_options(const Exercise& e) {
    std::string queue;
    for (const int64_t c : e.queue) {
        queue += queue.empty() ? "" : ",";
        queue += std::to_string(c);
    }
    return "--queue " + queue + " --head " + std::to_string(e.head) + " --cylinders " +
           std::to_string(e.cylinders) + " --direction " + (e.direction > 0 ? "up" : "down");
}

std::string exercise_text(const Exercise& e, const std::string& command, const Results* answers,
                          const Plan& p) {
    const char* const way = e.direction > 0 ? "up" : "down";
    const TextStyle style = style_of(p);
    const auto& ms = p.ms_per_cylinder;
    // The question alone is what a student is handed; the command that poses it answers
    // it, and comes with the answers.
    if (p.output == Format::json) {
        nlohmann::ordered_json doc;
        doc["seed"] = e.seed;
        doc["cylinders"] = e.cylinders;
        doc["head"] = e.head;
        doc["direction"] = way;
        doc["queue"] = e.queue;
        // Parsed back from its text, so that the JSON holds a number and not a string.
        if (ms) doc["cylinder_time_ms"] = nlohmann::ordered_json::parse(cylinder_time_text(*ms));
        doc["policies"] = nlohmann::ordered_json::array();
        for (const politique_de<int64_t>* q : p.policies)
            doc["policies"].push_back(
                {{"name", q->nom}, {"variant", policy_variant(q->nom, p.lang)}});
        if (answers) {
            doc["command"] = command;
            doc["answers"] = json_document(*answers, style);
        }
        return doc.dump(2) + "\n";
    }
    std::string t = exercise_question(e, p);
    if (answers) t += "\nPosed by:\n  " + command + "\n\nAnswers:\n" + table_text(*answers, style);
    return t;
}

std::string exercise_question(const Exercise& e, const Plan& p) {
    const char* const way = e.direction > 0 ? "up" : "down";
    const auto& ms = p.ms_per_cylinder;
    std::string queue;
    for (const int64_t c : e.queue)
        queue += (queue.empty() ? "" : ", ") + std::to_string(c);
    std::string t =
        "Exercise " + std::to_string(e.seed) + ": a disk of " + std::to_string(e.cylinders) +
        " cylinders, 0.." + std::to_string(e.cylinders - 1) + "; the head is on cylinder " +
        std::to_string(e.head) + ", moving " + way + ".\n" +
        "Requests, in arrival order: " + queue + ".\n" +
        (ms ? "Every cylinder the head moves takes " + cylinder_time_text(*ms) + " ms.\n"
            : std::string()) +
        "Give each policy's total head movement, in cylinders" +
        (ms ? " and in milliseconds" : "") + ", and its service order:\n";
    for (const politique_de<int64_t>* q : p.policies)
        t += "  " + policy_variant(q->nom, p.lang) + "\n";
    return t;
}

PosedExercise pose_exercise(Plan p, bool with_paths) {
    const Exercise e = draw_exercise(p.seed, p.disk.tracks, p.exercise_size);
    p.head_cylinder = e.head;
    p.queue = e.queue;
    set_textbook_disk(p, e.cylinders, e.direction);
    std::string command = "simdisque-batch " + exercise_options(e);
    if (p.policies != default_policies()) {
        std::string list;
        for (const politique_de<int64_t>* q : p.policies) {
            list += (list.empty() ? "" : ",") + text::lower_case(q->nom);
        }
        command += " --policies " + list;
    }
    std::optional<Results> answers;
    if (p.answers) {
        answers.emplace();
        // The run works on a copy, so that the plan returned keeps its own chart and trace files.
        Plan run = p;
        // The paths are recorded when a chart is to be drawn; the run writes no file.
        run.chart_file = with_paths ? "chart" : "";
        run.trace_file.clear();
        // Kept even when p.steps is off, since the handout's answer key tabulates the steps.
        run.keep_steps = true;
        // A queue has no file to read: its run cannot fail.
        run_plan(run, *answers);
    }
    if (p.ms_per_cylinder) command += " --cylinder-time " + cylinder_time_text(*p.ms_per_cylinder);
    if (p.lang == Language::en) command += " --lang en";
    if (p.steps) command += " --steps";
    return {e, p, command, std::move(answers)};
}

std::string run_exercise(Plan p) {
    const PosedExercise x = pose_exercise(std::move(p));
    // A null pointer makes exercise_text leave out both the command and the answers.
    return exercise_text(x.e, x.command, x.answers ? &*x.answers : nullptr, x.queue_plan);
}

} // namespace lab
