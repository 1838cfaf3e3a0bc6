// The lab library: the disk-arm policies run side by side on the same timed requests, with
// the program's engine and no screen, for every front end (simdisque-batch, the Python
// module, the web page). Its whole use is four steps:
//
//   lab::Options given = {{"--queue", "98,183,37,122,14,124,65,67"}, {"--head", "53"},
//                         {"--policies", "all"}, {"--format", "json"}};
//   lab::Plan plan;
//   if (auto fault = lab::make_plan(given, plan)) ...    // a bad option: *fault says which
//   lab::Results results;
//   if (auto fault = lab::run_plan(plan, results)) ...  // a bad request file, named by line
//   std::string text = lab::results_text(plan, results); // the table, JSON or CSV
//   lab::write_path_files(plan, results);                 // --trace and --chart, if asked
//
// 1. Options. lab::Options maps each option's long name, as simdisque-batch spells it
//    ("--tracks", "--clock"), to its text as typed, and "FILE" to the request file ("-":
//    standard input); a flag (--defaults, --answers) maps to "". No command line is
//    needed: a binding fills the map from its own arguments. Every number is read in the
//    request files' one syntax (decimal, optional sign), with the ranges of the clock.
//
// 2. The plan (faithful/plan.h). make_plan checks every option and decides everything once:
//    the source (request file, defaults, queue, exercise), the clock, the policies as
//    entries of the engine's table, the disk, the numbering (tracks, or a textbook's
//    cylinders), the stop, the format and the path files. Its fault is the message the
//    batch runner prints, without the program's name. A plan is a plain value: a caller
//    may also fill or change one itself (lab::set_textbook_disk poses a queue's disk).
//
// 3. The run (faithful/run.h). run_plan reads the plan's requests and runs them on one disk
//    per policy, then computes the figures (lab::figures, apart from running): served,
//    unserved and why, moves, mean and maximum response in ticks, the completion logs,
//    and the heads' paths when the plan writes a trace or a chart. A run cannot fail but
//    for its input. An exercise is posed by lab::run_exercise (faithful/exercise.h).
//
// 4. The writers (faithful/writers.h, faithful/paths.h, faithful/chart.h): results_text gives the
//    standard output's text in the plan's format; write_path_files writes the trace and
//    the chart, each to a temporary file renamed on success (cli/output.h).
//
// lab::run_batch (faithful/batch.h) is the whole of simdisque-batch after its command line:
// the steps above with checked output and the program's exit statuses. faithful/numbers.h
// writes ticks as milliseconds for scripts (the shortest decimal that reads back the same
// double is the model's, model/number.h);
// cli/options.h describes a program's options once, for its --help and manual
// page (a library of its own, with no dependency).
#pragma once

#include "faithful/batch.h"
#include "faithful/chart.h"
#include "faithful/exercise.h"
#include "faithful/numbers.h"
#include "cli/output.h"
#include "faithful/paths.h"
#include "faithful/plan.h"
#include "faithful/run.h"
#include "faithful/writers.h"
