// The batch runner's flow, for simdisque-batch and any front end that wants its exact
// behaviour: make the plan, refuse what would lose output, run, write the path files and
// then the results on the standard output, checked and closed.
#pragma once

#include <string_view>

#include "faithful/plan.h"

namespace lab {

// The exit statuses of the lab's programs.
constexpr int exit_success = 0;
constexpr int exit_write_failed = 1; // output that could not be written whole
constexpr int exit_bad_input = 2;    // a bad option, queue or request file

// Runs the options as simdisque-batch does; faults go to standard error, each line led by
// "program: ". Returns the exit status.
int run_batch(const Options& given, std::string_view program);

} // namespace lab
