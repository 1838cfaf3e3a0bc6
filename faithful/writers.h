// The writers of a run's results on the standard output: the table a reader reads, the
// JSON document and the CSV of services a script reads. Every text ends with a newline.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "faithful/plan.h"
#include "faithful/run.h"

namespace lab {

// A text made a line at a time and handed on in pieces of about a mebibyte, so that a
// long log is never held whole; with nowhere to hand it on, it is kept whole.
class TextWriter {
  public:
    using Sink = std::function<bool(std::string_view)>;
    TextWriter() = default;
    explicit TextWriter(Sink to) : to_(std::move(to)) {}

    // What is being made; the writers append to it, then call line_done.
    std::string& text() { return text_; }
    // Hands the text on once it is long enough.
    void line_done() {
        if (to_ && text_.size() >= piece_bytes) hand_on();
    }
    // Hands on what is left: false when a piece could not be handed on.
    bool finish() {
        if (to_) hand_on();
        return !failed_;
    }

  private:
    static constexpr size_t piece_bytes = size_t{1} << 20;
    void hand_on() {
        if (!failed_ && !text_.empty()) failed_ = !to_(text_);
        text_.clear();
    }

    Sink to_;
    std::string text_;
    bool failed_ = false;
};

// How the texts are written: the numbering of positions, a queue's steps, the language of
// what a reader reads, a queue's time a cylinder. The JSON and CSV keys and their policy
// names never change with the language.
struct TextStyle {
    Numbering positions = Numbering::tracks;
    bool steps = false;
    Language lang = Language::fr;
    std::optional<CylinderTime> ms_per_cylinder;
};
TextStyle style_of(const Plan& p);

// The policy's name as a reader of that language knows it: in English its row's English
// name (text/policy_names.h: PCTR is SSTF, PCTP SATF); the others, and every French name, as
// the engine names them.
std::string shown_name(std::string_view name, Language lang);

// The figures per policy, then, on their own lines, a warning per policy that left
// requests unserved, saying why; then the completion logs. For a queue, the head
// movement and the service order in cylinders instead of the times and the logs, and with
// steps, each policy's schedule step by step and its average seek length.
std::string table_text(const Results& r, Numbering n = Numbering::tracks, bool steps = false);
std::string table_text(const Results& r, const TextStyle& style);

// The document whose fields every mode shares; times in ticks (in head moves for a
// queue), positions in the numbering given; with steps, each strategy's "steps" and
// "average_seek".
nlohmann::ordered_json json_document(const Results& r, Numbering n, bool steps = false);
// With a time a cylinder, each figure of head movement gains its "_ms" key beside it.
nlohmann::ordered_json json_document(const Results& r, const TextStyle& style);
std::string json_text(const Results& r, Numbering n = Numbering::tracks, bool steps = false);
std::string json_text(const Results& r, const TextStyle& style);

// One line per service: strategy,tick,track,sector, positions in the numbering given;
// with steps, one line per step: policy,from,to,distance,cumulative,request.
std::string csv_text(const Results& r, Numbering n = Numbering::tracks, bool steps = false);

// The run's results in the plan's format and numbering.
std::string results_text(const Plan& p, const Results& r);
// The same, handed on to the writer as it is made; finish is the caller's.
void write_results(const Plan& p, const Results& r, TextWriter& out);

} // namespace lab
