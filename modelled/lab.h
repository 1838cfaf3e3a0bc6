// The modelled disk's lab, beneath simdisque-lab and the Python module: make a plan from
// options, get its requests, run its policies, read the results, write them. Each step is
// a call of its own, so that a binding can take the results as numbers and a front end
// can print them; run_command does the whole of one command as the program does.
//
//   Plan p = make_plan(Command::run, {{"--disk", "hp97560"}, {"--arrivals", "poisson:40"}});
//   model::Requests r = requests_of(p);
//   Results out = run_policies(p, r);
//   std::string table = table_text(p, out);
//
// Bad input throws model::BadInput with the message the program prints; a failed write
// throws WriteError.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "modelled/options.h"
#include "modelled/plan.h"
#include "modelled/results.h"
#include "model/request.h"
#include "model/run.h"

namespace lab::modelled {

// The program's version, as --version and the JSON's "version" give it.
const char* version();

// The command as typed, for the outputs to name it: the program's own name without its
// directory, each argument shell-quoted where it needs to be.
std::string command_line(int argc, const char* const* argv);

// The plan's requests: read from its file or trace, or generated. `warning` receives what
// a reader wants told without refusing (a trace's blocks beyond the disk taken modulo
// its capacity), or stays empty.
model::Requests requests_of(const Plan& plan, std::string* warning = nullptr);

// The plan's requests with what a closed loop needs beside them.
struct Loaded {
    model::Requests requests;
    // A closed loop's think times, one a request in input order (the wait from the
    // completion that issues it); empty for an open run and for a constant think time of a
    // request file.
    std::vector<double> think_ms;
    std::vector<double> measured_ms; // a replayed measurement's response times
    std::string warning;             // as requests_of gives it
};
Loaded load_requests(const Plan& plan);

// Throws model::BadInput when a described drive, laying each request out sector by sector,
// would hold more memory for the largest of them, `at_once` runs at once, than the process
// may have (modelled/memory.h).
void check_drive_requests(const Plan& plan, const model::Requests& requests, uint64_t at_once);

// Throws model::BadInput when the warm-up would leave none of the requests in the figures.
void check_warmup(const Plan& plan, uint64_t requests);

struct RunSettings {
    bool keep_responses = false; // fill each PolicyResult's responses_ms
    // Receives the per-request lines (without their header) in order, a few dozen
    // kilobytes at a time; empty: none are written.
    std::function<void(std::string_view)> requests_csv;
    // The file those lines go to ("-": the standard output): the per-policy spools are
    // made beside it, and their faults name it.
    std::string requests_csv_path = "-";
    // Told of every request served, counted in the figures or not, with the number of its
    // policy in the plan: from that policy's thread, in its service order, so that one
    // policy's calls never overlap but different policies' may. Empty: not told.
    std::function<void(size_t policy, const model::Served&)> served;
    // Set from another thread, it ends every policy's run within a few thousand events
    // with model::Stopped (model::RunOptions::stop); null: the runs go to their end.
    const std::atomic<bool>* stop = nullptr;
    // A closed loop's think times (Loaded::think_ms), when the plan has one; null: the
    // plan's constant time, or exponential ones drawn as a request file's.
    const std::vector<double>* think_ms = nullptr;
};

// Runs every policy of the plan on the requests, up to threads(plan) at once, and gives
// the results in the plan's order; the per-request lines come in that order too, each
// policy's in service order, whatever ran first.
Results run_policies(const Plan& plan, const model::Requests& requests,
                     const RunSettings& settings = {});

// The whole of a command, as simdisque-lab runs it: the results on standard output, the
// files written, a message on standard error for a fault. Returns the exit status: 0, 1
// for an output that could not be written, 2 for bad input.
int run_command(Command command, const Options& given, const std::string& command_line);

} // namespace lab::modelled
