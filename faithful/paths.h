// --trace FILE and --chart FILE.svg: the heads' paths of a run written as CSV and drawn as
// the textbook's figure.
#pragma once

#include <optional>
#include <string>

#include "faithful/chart.h"
#include "cli/output.h"
#include "faithful/plan.h"
#include "faithful/run.h"

namespace lab {

// The trace: the header "policy,tick,track,sector", then for each policy its start and one
// line per head move (a track or a sector) with the tick it was made at, positions in the
// plan's numbering. False when a write failed.
bool write_trace(FileOutput& out, const Plan& p, const Results& r);

// The chart of a run made with its paths recorded; the paths are moved into it.
Chart chart_of(const Plan& p, Results& r);

// A failed write of the files the plan asks for.
struct PathFilesFault {
    int exit_status; // 2: a file that cannot be created; 1: a write that failed
    std::string message;
};

// Writes the files the plan asks for from a run made with its paths recorded, each whole
// or not at all. The chart takes the paths over: r's are left empty.
std::optional<PathFilesFault> write_path_files(const Plan& p, Results& r);

} // namespace lab
