/*
 * Turns the results of a run into text for the reader: a table, a JSON document or CSV, chosen in
 * write_results by the plan's output format. The three writers append to the one string a
 * TextWriter holds and call line_done as they finish lines or entries; they keep a reference to
 * that string across those calls, so text() must go on naming the same object. The functions
 * ending in _text run the same writers into a local TextWriter and hand back its string.
 * json_document builds as a tree what write_json streams, so a key added, moved or renamed in one
 * must change in the other too.
 */
#include "faithful/writers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/politiques.h"
#include "faithful/numbers.h"
#include "faithful/queue.h"
#include "text/json.h"

namespace lab {

namespace {

// The "%lld" formats need exactly a long long, while int64_t is a plain long on some platforms.
long long ll(int64_t v) {
    return static_cast<long long>(v);
}

// The table writes times as the program's screens do, "12,5 ms" (in English "12.5 ms").
std::string table_ms(long long ticks, Language lang = Language::fr) {
    // Ticks are tenths of a millisecond: 125 splits into 12 and 5. A remainder takes the sign of
    // the number divided, so llabs keeps a second minus sign out of the text: -125 gives -12 and
    // 5.
    char text[32];
    std::snprintf(text, sizeof text, "%lld%c%lld ms", ticks / 10, lang == Language::en ? '.' : ',',
                  std::llabs(ticks % 10));
    return text;
}

// Why a policy left requests unserved, in one line; empty when it served them all.
std::string unserved_warning(const Results& r, const PolicyResult& s, Language lang) {
    // By the sums made in figures, unserved is not_arrived plus pending, and unreachable is a part
    // of pending. The three reasons below therefore share out the unserved requests without
    // counting one twice.
    if (s.unserved == 0) return {};
    std::vector<std::string> reasons;
    if (r.not_arrived > 0)
        reasons.push_back(std::to_string(r.not_arrived) + " never arrived (timed at or after "
                                                          "the run's end)");
    if (s.unreachable > 0)
        reasons.push_back(std::to_string(s.unreachable) + " unreachable (off the disk)");
    // The unreachable ones were named just above, so they come off the pending count. With 10
    // requests, 7 served, 1 not arrived and 2 pending of which 1 is off the disk, the line gives
    // 1, 1 and 1 for the 3 unserved.
    const int64_t left = s.pending - s.unreachable;
    if (left > 0) {
        std::string reason = std::to_string(left) + " still pending when the run stopped";
        // The end says that a limit stopped the run, and stop_tick says which: set, it was the
        // time limit; empty, the pass limit. A run that ended otherwise gets the bare reason.
        if (r.end == fin_course::limite)
            reason += r.stop_tick ? " at the time limit" : " at the 32000-pass limit";
        reasons.push_back(reason);
    }
    std::string t = "Warning: " + shown_name(s.name, lang) + " left " + std::to_string(s.unserved) +
                    " of " + std::to_string(s.served + s.unserved) + " requests unserved: ";
    for (size_t i = 0; i < reasons.size(); ++i)
        t += (i == 0 ? "" : ", ") + reasons[i];
    return t + ".\n";
}

// Empty unless a limit ended the run; write_table relies on that to leave out the blank line after
// the heading.
std::string run_end(const Results& r, Language lang) {
    if (r.end != fin_course::limite) return {};
    if (!r.stop_tick) return "The run stopped at the 32000-pass limit.\n";
    return "The run stopped at the time limit, " + table_ms(*r.stop_tick, lang) +
           " of simulated time (--max-ms).\n";
}

// A whole number in decimal, and right-aligned in width characters as printf's "%*lld"
// aligns it.
void add_number(std::string& t, long long v) {
    // A 64-bit number takes at most 20 characters with its sign, so to_chars cannot run out of
    // room here and its error code needs no test. It writes no terminating zero: the end pointer
    // gives the length.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    t.append(digits, end);
}

void add_right(std::string& t, std::string_view text, size_t width) {
    // A text as wide as the column or wider is appended whole, never cut, as printf does; the test
    // also keeps the unsigned subtraction from wrapping round.
    if (text.size() < width) t.append(width - text.size(), ' ');
    t += text;
}

void add_right(std::string& t, long long v, size_t width) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    add_right(t, std::string_view(digits, static_cast<size_t>(end - digits)), width);
}

// One row per policy: the head movement up to the last service, its time when a time per cylinder
// is given, then the cylinders in the order they were served.
void queue_table(const Results& r, const TextStyle& style, TextWriter& out) {
    std::string& t = out.text();
    char line[256];
    const auto& ms = style.ms_per_cylinder;
    if (ms)
        std::snprintf(line, sizeof line, "%-8s %13s %14s  %s\n", "Policy", "Head movement", "Time",
                      "Service order (cylinders)");
    else
        std::snprintf(line, sizeof line, "%-8s %13s  %s\n", "Policy", "Head movement",
                      "Service order (cylinders)");
    t += line;
    for (const auto& s : r.policies) {
        const std::string name = shown_name(s.name, style.lang);
        // The temporary strings behind both c_str() calls live until the end of the full
        // statement, hence until snprintf has copied them.
        if (ms)
            std::snprintf(line, sizeof line, "%-8s %13lld %14s ", name.c_str(), ll(s.track_moves),
                          (ms_text(s.track_moves, *ms, true) + " ms").c_str());
        else
            std::snprintf(line, sizeof line, "%-8s %13lld ", name.c_str(), ll(s.track_moves));
        t += line;
        // The order grows with the log, so it goes straight to the text and not through the fixed
        // line buffer, which holds the bounded columns. The whole order is one line of text, yet
        // line_done is called after each service, so that a very long row is not a single step for
        // the writer.
        for (const Service& v : s.log) {
            t += ' ';
            // A queue's cylinder c was put on track c + 1 by read_requests, so the track in the
            // log is not the number the reader gave and has to be converted.
            add_number(t, shown_position(Numbering::cylinders, v.track));
            out.line_done();
        }
        t += "\n";
    }
}

// The CSV form of a step's request: an empty field when the trip served nothing.
std::string request_text(const std::optional<int64_t>& request) {
    return request ? std::to_string(*request) : std::string();
}

// Each policy's schedule, a line a step, and its average seek length; with a time a
// cylinder, each step's seek time and the time so far beside its cylinders.
void steps_tables(const Results& r, const TextStyle& style, TextWriter& out) {
    std::string& t = out.text();
    char line[320];
    const auto& ms = style.ms_per_cylinder;
    for (const auto& s : r.policies) {
        t += "\n" + policy_variant(s.name, style.lang) + "\n";
        if (ms)
            std::snprintf(line, sizeof line, "%6s %10s %10s %10s %12s %12s %14s  %s\n", "Step",
                          "From", "To", "Distance", "Cumulative", "Seek ms", "Elapsed ms",
                          "Request");
        else
            std::snprintf(line, sizeof line, "%6s %10s %10s %10s %12s  %s\n", "Step", "From", "To",
                          "Distance", "Cumulative", "Request");
        t += line;
        // Steps are numbered from 1 for the reader, while the request column keeps the index from
        // 0 that QueueStep holds.
        for (size_t i = 0; i < s.steps.size(); ++i) {
            const QueueStep& q = s.steps[i];
            const std::string request =
                q.request ? std::to_string(*q.request) : "-  (serves nothing)";
            if (ms)
                std::snprintf(line, sizeof line, "%6zu %10lld %10lld %10lld %12lld %12s %14s  %s\n",
                              i + 1, ll(q.from), ll(q.to), ll(q.distance), ll(q.cumulative),
                              ms_text(q.distance, *ms, true).c_str(),
                              ms_text(q.cumulative, *ms, true).c_str(), request.c_str());
            else
                std::snprintf(line, sizeof line, "%6zu %10lld %10lld %10lld %12lld  %s\n", i + 1,
                              ll(q.from), ll(q.to), ll(q.distance), ll(q.cumulative),
                              request.c_str());
            t += line;
            out.line_done();
        }
        // With no average there is no line at all, which also avoids showing a division by a zero
        // served count. The line spells the division out, total movement over requests served,
        // then repeats it in milliseconds when a cylinder has a time.
        if (const auto average = average_seek(s)) {
            t += "Average seek length: " + std::to_string(s.track_moves) + " / " +
                 std::to_string(s.served) + " = " + two_decimals(*average);
            if (ms)
                t += " cylinders; " + ms_text(s.track_moves, *ms) + " ms / " +
                     std::to_string(s.served) + " = " + two_decimals(ms_value(*average, *ms)) +
                     " ms";
            t += "\n";
        }
    }
}

std::string figures_table(const Results& r, Language lang) {
    std::string t;
    char line[256];
    // The widths here and in the row format below must be changed together, or the headings leave
    // their columns. "Total time" is the tick of the last service, not the end of the run.
    std::snprintf(line, sizeof line, "%-8s %12s %7s %9s %12s %13s %14s %13s\n", "Strategy",
                  "Total time", "Served", "Unserved", "Track moves", "Sector moves",
                  "Mean response", "Max response");
    t += line;
    for (const auto& s : r.policies) {
        // The mean is a fraction of a tick but the table shows whole tenths of a millisecond, so
        // it is rounded to the nearest tick first: 12.6 ticks become 13, shown as "1,3 ms". A dash
        // stands for a policy that served nothing, where there is no response time to give.
        const std::string mean =
            s.mean_response_ticks ? table_ms(std::llround(*s.mean_response_ticks), lang) : "-";
        const std::string maximum =
            s.max_response_ticks ? table_ms(*s.max_response_ticks, lang) : "-";
        std::snprintf(line, sizeof line, "%-8s %12s %7lld %9lld %12lld %13lld %14s %13s\n",
                      shown_name(s.name, lang).c_str(), table_ms(s.last_service_tick, lang).c_str(),
                      ll(s.served), ll(s.unserved), ll(s.track_moves), ll(s.sector_moves),
                      mean.c_str(), maximum.c_str());
        t += line;
    }
    return t;
}

// A log line, "%7lld %7lld %12s\n" with the time as table_ms writes it, made without
// printf: a million lines a policy.
void log_line(std::string& t, const Service& v, char decimal_mark) {
    add_right(t, ll(v.track), 7);
    t += ' ';
    add_right(t, ll(v.sector), 7);
    t += ' ';
    // At most 20 characters, a comma, one digit and " ms".
    char time[32];
    // The digits of tick / 10 may use the first 24 places, which leaves 8 for the mark and the
    // last digit. Tick 125 gives "12", then the mark, then "5".
    char* end = std::to_chars(time, time + 24, ll(v.tick / 10)).ptr;
    *end++ = decimal_mark;
    *end++ = static_cast<char>('0' + std::llabs(ll(v.tick % 10)));
    // Nine characters here and the three of " ms" make up the 12 of the "Time" heading in
    // completion_logs.
    add_right(t, std::string_view(time, static_cast<size_t>(end - time)), 9);
    t += " ms";
    t += '\n';
}

void completion_logs(const Results& r, Language lang, TextWriter& out) {
    std::string& t = out.text();
    char line[256];
    for (const auto& s : r.policies) {
        std::snprintf(line, sizeof line, "\n%s completion log\n%7s %7s %12s\n",
                      shown_name(s.name, lang).c_str(), "Track", "Sector", "Time");
        t += line;
        if (s.log.empty()) t += "  (nothing served)\n";
        for (const Service& v : s.log) {
            // The mark must be the one table_ms picks for the language, since both write times in
            // the same output.
            log_line(t, v, lang == Language::en ? '.' : ',');
            out.line_done();
        }
    }
}

// The JSON document as json_document(...).dump(2) writes it, written as it goes: a
// million-entry log held as a tree of values took about 200 bytes an entry.
class JsonOut {
  public:
    // Holds references to the writer and to its string, so the writer must outlive this object.
    // Callers may append to the same string directly between two calls, which json_strategy and
    // write_json do for brackets and nulls.
    explicit JsonOut(TextWriter& out) : out_(out), t_(out.text()) {}

    // "key": at the depth given, after a comma when it is not the first of its object.
    void key(int depth, std::string_view name, bool first) {
        // The comma belongs to the entry before, so it is written when the next key starts and
        // nothing has to be taken back after the last one. A wrong `first` gives a missing or a
        // stray comma.
        t_ += first ? "\n" : ",\n";
        indent(depth);
        t_ += '"';
        t_ += name; // the keys are plain words
        t_ += "\": ";
    }
    void number(long long v) { add_number(t_, v); }
    // dump() without an indent writes on one line, which matches dump(2) for numbers and null. An
    // array or object passed here would lose its line breaks.
    void value(const nlohmann::ordered_json& v) { t_ += v.dump(); }
    // An array of whole-number rows at the depth given, each row "[...]" of its own or a
    // plain number when it has one column.
    template <size_t columns, class Rows, class Row>
    void rows(int depth, const Rows& all, const Row& row) {
        // dump(2) writes an empty array as "[]" with nothing inside; going on would put a line
        // break between the brackets.
        if (all.empty()) {
            t_ += "[]";
            return;
        }
        t_ += '[';
        bool first = true;
        for (const auto& e : all) {
            const std::array<long long, columns> values = row(e);
            t_ += first ? "\n" : ",\n";
            first = false;
            indent(depth + 1);
            if constexpr (columns == 1) {
                number(values[0]);
            } else {
                t_ += '[';
                // dump(2) gives every element its own line, even in a short inner array, so a log
                // row of three numbers takes five lines with its brackets.
                for (size_t c = 0; c < columns; ++c) {
                    t_ += c == 0 ? "\n" : ",\n";
                    indent(depth + 2);
                    number(values[c]);
                }
                t_ += '\n';
                indent(depth + 1);
                t_ += ']';
            }
            out_.line_done();
        }
        t_ += '\n';
        indent(depth);
        t_ += ']';
    }
    // Ends a container that has something in it: the bracket stands on its own line at the
    // container's depth. Empty arrays are written as "[]" by the callers and must not come here.
    void close(int depth, char bracket) {
        t_ += '\n';
        indent(depth);
        t_ += bracket;
    }
    std::string& text() { return t_; }

  private:
    void indent(int depth) { t_.append(static_cast<size_t>(depth) * 2, ' '); }
    TextWriter& out_;
    std::string& t_;
};

// An exact time as a JSON number: the decimal text read back as JSON reads it, so that the
// document and the streamed text write the same digits.
nlohmann::ordered_json ms_json(int64_t cylinders, const CylinderTime& t) {
    // parse throws on text that is not JSON, so what ms_text returns here has to be a plain JSON
    // number, without a unit or a decimal comma.
    return nlohmann::ordered_json::parse(ms_text(cylinders, t));
}

void json_strategy(JsonOut& j, const PolicyResult& s, const TextStyle& style) {
    const Numbering n = style.positions;
    const bool steps = style.steps;
    const auto& ms = style.ms_per_cylinder;
    using json = nlohmann::ordered_json;
    // At two spaces a level the keys stand 6 in. The caller has already indented the opening brace
    // by 4, and the closing one below goes back to depth 2.
    const int d = 3; // the strategy's keys: document, "strategies", the strategy
    std::string& t = j.text();
    t += "{";
    j.key(d, "name", true);
    // The policy's own output name, not shown_name: the JSON and the CSV keep the same names
    // whatever the language, so programs can match on them.
    t += text::json_string(s.name);
    j.key(d, "tempsdernier", false);
    j.number(s.last_service_tick);
    j.key(d, "served", false);
    j.number(s.served);
    j.key(d, "unserved", false);
    j.number(s.unserved);
    j.key(d, "track_moves", false);
    j.number(s.track_moves);
    j.key(d, "sector_moves", false);
    j.number(s.sector_moves);
    j.key(d, "mean_response", false);
    // The unrounded mean in ticks, unlike the table's. Null, not 0, when nothing was served, since
    // 0 is a response time a request can really have.
    j.value(s.mean_response_ticks ? json(*s.mean_response_ticks) : json(nullptr));
    j.key(d, "max_response", false);
    j.value(s.max_response_ticks ? json(*s.max_response_ticks) : json(nullptr));
    // Track moves are the head's movement; the order is in the reader's numbering.
    j.key(d, "head_movement", false);
    j.number(s.track_moves);
    if (ms) {
        j.key(d, "head_movement_ms", false);
        j.value(ms_json(s.track_moves, *ms));
        j.key(d, "mean_response_ms", false);
        // The mean is a double and is converted as a value; the maximum is a whole count and goes
        // through the exact decimal text of ms_json.
        j.value(s.mean_response_ticks ? json(ms_value(*s.mean_response_ticks, *ms))
                                      : json(nullptr));
        j.key(d, "max_response_ms", false);
        j.value(s.max_response_ticks ? ms_json(*s.max_response_ticks, *ms) : json(nullptr));
    }
    j.key(d, "order", false);
    j.rows<1>(d, s.log, [n](const Service& v) {
        return std::array<long long, 1>{shown_position(n, v.track)};
    });
    if (ms) {
        // The time each service of the order is made at.
        j.key(d, "order_ms", false);
        if (s.log.empty()) t += "[]";
        // Written by hand because rows takes whole numbers and these times may have decimals; the
        // layout has to stay that of rows<1>.
        for (size_t i = 0; i < s.log.size(); ++i) {
            t += i == 0 ? "[\n" : ",\n";
            t.append(static_cast<size_t>(d + 1) * 2, ' ');
            // ms_json takes a number of cylinders, so each tick of the log counts here as one
            // cylinder moved.
            j.value(ms_json(s.log[i].tick, *ms));
        }
        if (!s.log.empty()) j.close(d, ']');
    }
    j.key(d, "log", false);
    // The tick comes first and stays in ticks; the track is in the reader's numbering and the
    // sector as stored.
    j.rows<3>(d, s.log, [n](const Service& v) {
        return std::array<long long, 3>{v.tick, shown_position(n, v.track), v.sector};
    });
    if (steps) {
        j.key(d, "steps", false);
        if (s.steps.empty()) t += "[]";
        for (size_t i = 0; i < s.steps.size(); ++i) {
            const QueueStep& q = s.steps[i];
            // The bracket opens with the first step and close ends it after the loop; both are
            // skipped for an empty list, already written as "[]".
            t += i == 0 ? "[" : ",";
            t += "\n";
            t.append(static_cast<size_t>(d + 1) * 2, ' ');
            t += "{";
            j.key(d + 2, "from", true);
            j.number(q.from);
            j.key(d + 2, "to", false);
            j.number(q.to);
            j.key(d + 2, "distance", false);
            j.number(q.distance);
            j.key(d + 2, "cumulative", false);
            j.number(q.cumulative);
            j.key(d + 2, "request", false);
            if (q.request)
                j.number(*q.request);
            else
                t += "null";
            if (ms) {
                j.key(d + 2, "distance_ms", false);
                j.value(ms_json(q.distance, *ms));
                j.key(d + 2, "cumulative_ms", false);
                j.value(ms_json(q.cumulative, *ms));
            }
            j.close(d + 1, '}');
        }
        if (!s.steps.empty()) j.close(d, ']');
        const auto average = average_seek(s);
        j.key(d, "average_seek", false);
        j.value(average ? json(*average) : json(nullptr));
        if (ms) {
            j.key(d, "average_seek_ms", false);
            j.value(average ? json(ms_value(*average, *ms)) : json(nullptr));
        }
    }
    j.close(d - 1, '}');
}

void write_json(const Results& r, const TextStyle& style, TextWriter& out) {
    JsonOut j(out);
    std::string& t = out.text();
    t += "{";
    j.key(1, "temps", true);
    j.number(r.passes);
    if (style.ms_per_cylinder) {
        // The time of a single cylinder, the factor behind the "_ms" keys further down.
        j.key(1, "cylinder_time_ms", false);
        j.value(ms_json(1, *style.ms_per_cylinder));
    }
    j.key(1, "strategies", false);
    if (r.policies.empty()) t += "[]";
    for (size_t i = 0; i < r.policies.size(); ++i) {
        t += i == 0 ? "[\n" : ",\n";
        // Depth 2 in spaces, put before the brace that json_strategy writes first.
        t += "    ";
        json_strategy(j, r.policies[i], style);
        out.line_done();
    }
    if (!r.policies.empty()) j.close(1, ']');
    j.close(0, '}');
    // dump(2) ends at the brace; the streamed text adds a line break, so the two differ by that
    // one character.
    t += "\n";
}

void write_csv(const Results& r, const TextStyle& style, TextWriter& out) {
    const Numbering n = style.positions;
    const auto& ms = style.ms_per_cylinder;
    std::string& t = out.text();
    // The CSV has one kind of row per document: the steps of the schedule when they are asked for,
    // otherwise the services. The return below keeps the two from being mixed, and the heading is
    // written even when no row follows.
    if (style.steps) {
        t += ms ? "policy,from,to,distance,cumulative,request,distance_ms,cumulative_ms\n"
                : "policy,from,to,distance,cumulative,request\n";
        for (const auto& s : r.policies)
            for (const QueueStep& q : s.steps) {
                t += s.name;
                t += ',';
                add_number(t, q.from);
                t += ',';
                add_number(t, q.to);
                t += ',';
                add_number(t, q.distance);
                t += ',';
                add_number(t, q.cumulative);
                t += ',';
                // The field may be empty but its commas stay, so the columns hold: a trip from 14
                // to 0 that serves nothing, with 53 cylinders moved in all, ends in "14,0,14,53,".
                t += request_text(q.request);
                if (ms) {
                    t += ',';
                    t += ms_text(q.distance, *ms);
                    t += ',';
                    t += ms_text(q.cumulative, *ms);
                }
                t += '\n';
                out.line_done();
            }
        return;
    }
    t += ms ? "strategy,tick,track,sector,time_ms\n" : "strategy,tick,track,sector\n";
    for (const auto& s : r.policies)
        for (const Service& v : s.log) {
            t += s.name;
            t += ',';
            add_number(t, v.tick);
            t += ',';
            add_number(t, shown_position(n, v.track));
            t += ',';
            add_number(t, v.sector);
            if (ms) {
                t += ',';
                t += ms_text(v.tick, *ms);
            }
            t += '\n';
            out.line_done();
        }
}

// The parts come in a fixed order: passes and end of run, main table, warnings, then the
// completion logs, or for a queue the steps when asked for. Steps are left out of a table that is
// not a queue's, whereas the JSON and the CSV go by the steps setting alone.
void write_table(const Results& r, const TextStyle& style, TextWriter& out) {
    const bool queue = style.positions == Numbering::cylinders;
    const Language lang = style.lang;
    std::string& t = out.text();
    std::string head;
    // A queue's passes are no figure of the book's: its figures are head moves.
    if (!queue) {
        char line[64];
        std::snprintf(line, sizeof line,
                      lang == Language::en ? "Passes: %lld\n" : "Passes (temps): %lld\n",
                      ll(r.passes));
        head = line;
    }
    head += run_end(r, lang);
    // The blank line parts the heading from the table, so a queue whose run met no limit has no
    // heading and starts with the table itself.
    if (!head.empty()) head += "\n";
    t += head;
    if (queue)
        queue_table(r, style, out);
    else
        t += figures_table(r, lang);
    for (const auto& s : r.policies)
        t += unserved_warning(r, s, lang);
    if (!queue) completion_logs(r, lang, out);
    if (queue && style.steps) steps_tables(r, style, out);
}

} // namespace

// The values are matched to TextStyle's fields by position, so their order must follow the order
// of its declaration.
TextStyle style_of(const Plan& p) {
    return {p.positions, p.steps, p.lang, p.ms_per_cylinder};
}

std::string shown_name(std::string_view name, Language lang) {
    // The lookup is made for English alone, and its result is used when the name is exactly that
    // policy's output name; an unknown name, or one found under another spelling, comes back as it
    // was given.
    const politique* p = lang == Language::en ? D_POLITIQUE(name) : nullptr;
    return p && name == p->nom ? p->noms->english : std::string(name);
}

std::string table_text(const Results& r, Numbering n, bool steps) {
    // The short forms taking a numbering and a steps flag stand for French with no time per
    // cylinder: decimal commas in the table and no "_ms" keys or columns.
    return table_text(r, TextStyle{n, steps, Language::fr, std::nullopt});
}

std::string table_text(const Results& r, const TextStyle& style) {
    TextWriter out;
    write_table(r, style, out);
    // text() gives a reference into the writer, which a plain return would copy; the move takes
    // the string over, and the local writer is not used again.
    return std::move(out.text());
}

nlohmann::ordered_json json_document(const Results& r, Numbering n, bool steps) {
    return json_document(r, TextStyle{n, steps, Language::fr, std::nullopt});
}

nlohmann::ordered_json json_document(const Results& r, const TextStyle& style) {
    using json = nlohmann::ordered_json;
    const Numbering n = style.positions;
    const bool steps = style.steps;
    const auto& ms = style.ms_per_cylinder;
    // ordered_json keeps keys in the order they are first assigned, so the order of these
    // statements is the order in the document and must match json_strategy.
    json doc;
    doc["temps"] = r.passes;
    if (ms) doc["cylinder_time_ms"] = ms_json(1, *ms);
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
        if (ms) {
            j["head_movement_ms"] = ms_json(s.track_moves, *ms);
            j["mean_response_ms"] =
                s.mean_response_ticks ? json(ms_value(*s.mean_response_ticks, *ms)) : json(nullptr);
            j["max_response_ms"] =
                s.max_response_ticks ? ms_json(*s.max_response_ticks, *ms) : json(nullptr);
        }
        j["order"] = json::array();
        for (const Service& v : s.log)
            j["order"].push_back(shown_position(n, v.track));
        if (ms) {
            j["order_ms"] = json::array();
            for (const Service& v : s.log)
                j["order_ms"].push_back(ms_json(v.tick, *ms));
        }
        j["log"] = json::array();
        // Three bare numbers in braces become an inner array. The braces of the steps below become
        // an object instead, because each of their pairs starts with a string.
        for (const Service& v : s.log)
            j["log"].push_back({v.tick, shown_position(n, v.track), v.sector});
        if (steps) {
            j["steps"] = json::array();
            for (const QueueStep& q : s.steps) {
                json step = {{"from", q.from},
                             {"to", q.to},
                             {"distance", q.distance},
                             {"cumulative", q.cumulative},
                             {"request", q.request ? json(*q.request) : json(nullptr)}};
                if (ms) {
                    step["distance_ms"] = ms_json(q.distance, *ms);
                    step["cumulative_ms"] = ms_json(q.cumulative, *ms);
                }
                j["steps"].push_back(step);
            }
            const auto average = average_seek(s);
            j["average_seek"] = average ? json(*average) : json(nullptr);
            if (ms) j["average_seek_ms"] = average ? json(ms_value(*average, *ms)) : json(nullptr);
        }
        doc["strategies"].push_back(j);
    }
    return doc;
}

std::string json_text(const Results& r, Numbering n, bool steps) {
    TextWriter out;
    // Goes through the streaming writer and builds no tree of the whole document, so its memory is
    // mostly that of the text.
    write_json(r, TextStyle{n, steps, Language::fr, std::nullopt}, out);
    return std::move(out.text());
}

std::string json_text(const Results& r, const TextStyle& style) {
    TextWriter out;
    write_json(r, style, out);
    return std::move(out.text());
}

std::string csv_text(const Results& r, Numbering n, bool steps) {
    TextWriter out;
    write_csv(r, TextStyle{n, steps, Language::fr, std::nullopt}, out);
    return std::move(out.text());
}

void write_results(const Plan& p, const Results& r, TextWriter& out) {
    const TextStyle style = style_of(p);
    // JSON and CSV return from inside the switch; the table leaves it and is written by the call
    // after it.
    switch (p.output) {
    case Format::json:
        return write_json(r, style, out);
    case Format::csv:
        return write_csv(r, style, out);
    case Format::table:
        break;
    }
    write_table(r, style, out);
}

std::string results_text(const Plan& p, const Results& r) {
    TextWriter out;
    write_results(p, r, out);
    return std::move(out.text());
}

} // namespace lab
