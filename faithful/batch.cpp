/*
 * Takes a set of options to an exit status, leaving at the first fault with a message on standard
 * error. Exercises take a branch of their own and are printed from one string; other plans are run
 * into a Results, have their path files written, and only then stream their results to standard
 * output. Output faults found here give status 1 and refused input 2, while handout and path file
 * errors bring their own status.
 */
#include "faithful/batch.h"

#include <iostream>
#include <string>

#include "faithful/exercise.h"
#include "faithful/handout.h"
#include "cli/output.h"
#include "faithful/paths.h"
#include "faithful/run.h"
#include "faithful/writers.h"

namespace lab {

namespace {

int fail(std::string_view program, int status, const std::string& message) {
    std::cerr << program << ": " << message << "\n";
    return status;
}

// The files a plan reads and writes, for refuse_shared_files.
std::optional<std::string> shared_files(const Plan& p) {
    // A name left empty is not listed, so two options not given never count as the same file.
    std::vector<NamedFile> inputs, outputs;
    if (p.from == Source::file) inputs.push_back({"request file", p.file});
    if (!p.queue_file.empty()) inputs.push_back({"queue file", p.queue_file});
    if (!p.trace_file.empty()) outputs.push_back({"--trace", p.trace_file});
    if (!p.chart_file.empty()) outputs.push_back({"--chart", p.chart_file});
    return refuse_shared_files(inputs, outputs);
}

// The text on the standard output, then the standard output closed: the status.
int print(std::string_view program, const std::string& text) {
    if (auto e = write_stdout(text)) return fail(program, exit_write_failed, *e);
    if (auto e = close_stdout()) return fail(program, exit_write_failed, *e);
    return exit_success;
}

} // namespace

int run_batch(const Options& given, std::string_view program) {
    Plan p;
    if (auto e = make_plan(given, p)) return fail(program, exit_bad_input, *e);
    p.keep_steps = p.steps;
    if (auto e = check_stdout_open()) return fail(program, exit_write_failed, *e);
    if (p.from == Source::exercise) {
        if (p.handout_file.empty()) return print(program, run_exercise(p));
        if (auto e = refuse_shared_files({}, {{"--handout", p.handout_file}}))
            return fail(program, exit_bad_input, *e);
        PosedExercise x = pose_exercise(p, true);
        // Comes before the print: a failed handout returns with no exercise text on standard
        // output.
        if (auto e = write_handout(p, x)) return fail(program, e->exit_status, e->message);
        return print(program, exercise_text(x.e, x.command, x.answers ? &*x.answers : nullptr,
                                            x.queue_plan));
    }
    if (auto e = shared_files(p)) return fail(program, exit_bad_input, *e);
    if (auto w = start_warning(p)) std::cerr << program << ": " << *w << "\n";

    Results r;
    {
        // Erased before anything else is written: standard output may be the same terminal.
        ProgressLine progress{std::string(program), progress_delay()};
        if (auto e = run_plan(p, r, &progress)) {
            progress.finish();
            return fail(program, exit_bad_input, *e);
        }
        if (p.paths_wanted()) progress.doing("writing the paths");
        // The error is held until the progress line is finished, so that its message does not land
        // on that line.
        auto e = write_path_files(p, r);
        progress.finish();
        if (e) return fail(program, e->exit_status, e->message);
    }
    // Written as it is made: a million-line log is never held whole.
    StdoutStream out;
    // The lambda holds out by reference, so out must be declared first and outlive the writer.
    TextWriter writer([&out](std::string_view piece) { return out.write(piece); });
    write_results(p, r, writer);
    writer.finish();
    // Asked once, after finish, so that a fault in the last piece counts too.
    if (auto e = out.fault()) return fail(program, exit_write_failed, *e);
    if (auto e = close_stdout()) return fail(program, exit_write_failed, *e);
    return exit_success;
}

} // namespace lab
