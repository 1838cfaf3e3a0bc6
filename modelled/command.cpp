// The commands of simdisque-lab, each from its plan to its outputs.
#include <cctype>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>
#include <unistd.h>

#include "modelled/drive_show.h"
#include "modelled/exercise.h"
#include "modelled/lab.h"
#include "modelled/output.h"
#include "modelled/sweep.h"
#include "modelled/validate.h"
#include "cli/progress.h"
#include "model/reading.h"
#include "model/request_file.h"

namespace lab::modelled {

namespace {

// Exit statuses that run_command returns; success is 0.
constexpr int write_failed = 1;
constexpr int bad_input = 2;

// An empty argument needs quotes, or it would vanish from the printed command line. Characters
// outside letters, digits and the short list count as special.
bool needs_quotes(const std::string& s) {
    if (s.empty()) return true;
    // The cast is needed because isalnum is undefined for a negative char, which bytes of
    // non-ASCII text can be.
    for (const char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_.,:/=+@%", c)))
            return true;
    return false;
}

// Nothing can be escaped inside single quotes, so a quote in the text closes them, adds an escaped
// quote and opens them again: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& s) {
    if (!needs_quotes(s)) return s;
    std::string r = "'";
    for (const char c : s)
        r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

// Loads the requests, opens the outputs, runs the policies, writes the files and reports last. A
// fault leaves as an exception for run_command to turn into a message and a status.
void run(const Plan& plan) {
    // Erased before anything else is written, a fault's message included.
    ProgressLine progress("simdisque-lab", progress_delay());
    progress.doing(plan.source.kind == Source::Kind::generated ? "generating the requests"
                                                               : "reading the requests");
    const Loaded loaded = load_requests(plan);
    const model::Requests& requests = loaded.requests;
    if (!loaded.warning.empty()) progress.tell("simdisque-lab: " + loaded.warning);
    // Every output file is opened before the run, so that a path that cannot be written is
    // told at once, not after the run.
    std::unique_ptr<OutputFile> per_request, written, cdf;
    if (!plan.requests_file.empty()) per_request = std::make_unique<OutputFile>(plan.requests_file);
    if (!plan.write_requests_file.empty())
        written = std::make_unique<OutputFile>(plan.write_requests_file);
    if (!plan.cdf_file.empty()) cdf = std::make_unique<OutputFile>(plan.cdf_file);

    RunSettings settings;
    // The responses are asked for just when there is a CDF file to write from them.
    settings.keep_responses = cdf != nullptr;
    // Settings holds a pointer into loaded, so loaded must stay alive and unchanged until
    // run_policies returns. Without think times the pointer keeps its default.
    if (!loaded.think_ms.empty()) settings.think_ms = &loaded.think_ms;
    if (per_request) {
        // The header goes out before the run, since the callback below appends lines while the run
        // goes on.
        per_request->write(requests_header());
        settings.requests_csv = [&](std::string_view lines) { per_request->write(lines); };
        settings.requests_csv_path = plan.requests_file;
    }
    // Each policy's services come from its own thread, in order: a count each.
    std::vector<int64_t> served(plan.policies.size());
    // The callback is installed just when progress is shown. Each policy raises its own slot of
    // served, whose size is fixed beforehand; growing the vector during the run would move the
    // slots under the other threads.
    if (progress.active()) {
        progress.measure(plan.policies.size(), static_cast<int64_t>(requests.size()),
                         "the requests served");
        settings.served = [&](size_t policy, const model::Served&) {
            progress.reached(policy, ++served[policy]);
        };
    }
    const Results results = run_policies(plan, requests, settings);
    progress.doing("writing the results");
    if (written) {
        std::ostringstream text;
        model::write_request_file(text, requests);
        written->write(text.str());
    }
    if (cdf) cdf->write(cdf_text(plan, results));
    // Every file is written whole before any replaces its old one: a failed run leaves the
    // old set, not a mix.
    for (OutputFile* f : {per_request.get(), written.get(), cdf.get()})
        if (f) f->finish();
    for (OutputFile* f : {per_request.get(), written.get(), cdf.get()})
        if (f) f->commit();
    // Ends the progress line before the report, as both may appear on the same terminal.
    progress.finish();
    const std::string report = plan.format == Format::json  ? json_text(plan, results)
                               : plan.format == Format::csv ? csv_text(results)
                                                            : table_text(plan, results);
    // An output sent to the standard output ("-") has it: the report goes to the standard
    // error instead.
    const bool stdout_taken =
        plan.requests_file == "-" || plan.write_requests_file == "-" || plan.cdf_file == "-";
    if (stdout_taken)
        write_stderr(report);
    else
        write_stdout(report);
}

// Runs the whole sweep, then writes a CSV, a JSON and an SVG file that share the prefix, with a
// fourth file for the replications when one is named.
void sweep(const Plan& plan) {
    // The counter rewrites its line with carriage returns, which would clutter a redirected
    // standard error, so it is shown on a terminal alone.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const auto progress = [&](size_t done, size_t total) {
        std::cerr << "\rsweep: " << done << " of " << total << " points" << std::flush;
    };
    // An empty function stands for no progress. Both branches are spelled as std::function because
    // a conditional needs a common type.
    const Sweep s = run_sweep(plan, terminal ? std::function<void(size_t, size_t)>(progress)
                                             : std::function<void(size_t, size_t)>());
    // Forty spaces cover the counter: "sweep: 12 of 120 points" takes 23 characters.
    if (terminal) std::cerr << "\r" << std::string(40, ' ') << "\r" << std::flush;
    OutputFile csv(plan.out_prefix + ".csv"), json(plan.out_prefix + ".json"),
        svg(plan.out_prefix + ".svg");
    std::optional<OutputFile> runs;
    if (!plan.per_replication_file.empty()) runs.emplace(plan.per_replication_file);
    csv.write(sweep_csv(s));
    json.write(sweep_json(plan, s));
    svg.write(sweep_svg(plan, s));
    // These point at the local files above, which live to the end of the function.
    std::vector<OutputFile*> files = {&csv, &json, &svg};
    if (runs) {
        runs->write(per_replication_csv(plan, s));
        files.push_back(&*runs);
    }
    // Two loops on purpose: if a finish throws, no commit has happened yet, and the old files stay
    // together as a set.
    for (OutputFile* f : files)
        f->finish();
    for (OutputFile* f : files)
        f->commit();
    // Printed after the commits, so a table on the standard output means that the files are in
    // place.
    write_stdout(sweep_table(plan, s));
}

// Follows the same order as run: load, open the outputs, replay, write, finish all, commit all,
// report.
void validate(const Plan& plan) {
    ProgressLine progress("simdisque-lab", progress_delay());
    progress.doing("reading the trace");
    const Loaded loaded = load_requests(plan);
    std::unique_ptr<OutputFile> per_request, cdf;
    if (!plan.requests_file.empty()) per_request = std::make_unique<OutputFile>(plan.requests_file);
    if (!plan.cdf_file.empty()) cdf = std::make_unique<OutputFile>(plan.cdf_file);
    // The drive's run and its mechanics alone's, one after the other.
    int64_t served = 0;
    // Stays empty without active progress, and is passed on like that.
    std::function<void(uint64_t)> told;
    if (progress.active()) {
        // Each request is replayed twice, so 500 requests count up to 1000.
        progress.measure(1, 2 * static_cast<int64_t>(loaded.requests.size()),
                         "the requests replayed");
        // The callback receives an increment while reached takes a total, so served adds them up
        // across both replays.
        told = [&](uint64_t n) { progress.reached(0, served += static_cast<int64_t>(n)); };
    }
    // The qualified name means the function of the enclosing namespace that does the comparison,
    // not this one-argument command.
    const Validation v = lab::modelled::validate(plan, loaded, per_request != nullptr, told);
    progress.doing("writing the results");
    if (per_request) {
        per_request->write(validation_requests_header());
        validation_requests(v, loaded.requests,
                            [&](std::string_view lines) { per_request->write(lines); });
    }
    if (cdf) cdf->write(validation_cdf(plan, v));
    for (OutputFile* f : {per_request.get(), cdf.get()})
        if (f) f->finish();
    for (OutputFile* f : {per_request.get(), cdf.get()})
        if (f) f->commit();
    progress.finish();
    const std::string report = plan.format == Format::json  ? validation_json(plan, v)
                               : plan.format == Format::csv ? validation_csv(v)
                                                            : validation_table(plan, v);
    // A file sent to "-" owns the standard output, and a report mixed in would spoil it for
    // whatever reads it.
    if (plan.requests_file == "-" || plan.cdf_file == "-")
        write_stderr(report);
    else
        write_stdout(report);
}

// Draws the exercise from its seed and count. The answers are worked out just when asked for, and
// a null pointer tells the text and JSON writers that there are none.
void exercise(const Plan& plan) {
    const Exercise e = draw_exercise(plan.exercise_seed, plan.exercise_count);
    std::vector<Answer> answers;
    if (plan.answers) answers = answer(e, plan.policies);
    const std::vector<Answer>* shown = plan.answers ? &answers : nullptr;
    write_stdout(plan.json ? exercise_json(e, plan.policies, shown)
                           : exercise_text(e, plan.policies, shown));
}

} // namespace

const char* version() {
    return SIMDISQUE_VERSION;
}

// Starts at argument 1 and puts a fixed name in place of argv[0], so the text does not depend on
// the path the program was started by.
std::string command_line(int argc, const char* const* argv) {
    std::string s = "simdisque-lab";
    for (int i = 1; i < argc; ++i)
        s += " " + shell_quoted(argv[i]);
    return s;
}

// Carries out one command and gives the exit status: 0, write_failed or bad_input. Messages and
// warnings go to the standard error, which keeps the standard output for results.
int run_command(Command command, const Options& given, const std::string& command_line) {
    try {
        // This command needs no plan, so it is handled and left before make_plan.
        if (command == Command::drive) {
            std::vector<std::string> warnings;
            const std::string text = drive_show_text(given, warnings);
            for (const std::string& w : warnings)
                std::cerr << "simdisque-lab: " << w << "\n";
            write_stdout(text);
            close_stdout();
            return 0;
        }
        const Plan plan = make_plan(command, given, command_line);
        // Told before the command starts, so they come ahead of its progress and results.
        for (const std::string& w : plan.drive_warnings)
            std::cerr << "simdisque-lab: " << w << "\n";
        switch (command) {
        case Command::run:
            run(plan);
            break;
        case Command::sweep:
            sweep(plan);
            break;
        case Command::exercise:
            exercise(plan);
            break;
        case Command::validate:
            validate(plan);
            break;
        case Command::drive:
            break; // shown above, without a plan
        }
        // Inside the try block, so that a WriteError raised while closing still becomes a message
        // and write_failed instead of a success.
        close_stdout();
        return 0;
    } catch (const model::BadInput& e) {
        std::cerr << "simdisque-lab: " << e.what() << "\n";
        return bad_input;
    } catch (const WriteError& e) {
        std::cerr << "simdisque-lab: " << e.what() << "\n";
        return write_failed;
    } catch (const std::invalid_argument& e) {
        // The run's own check of the disk and the requests.
        std::cerr << "simdisque-lab: " << e.what() << "\n";
        return bad_input;
    }
}

} // namespace lab::modelled
