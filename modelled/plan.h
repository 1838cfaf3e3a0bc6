// A modelled run's plan: simdisque-lab's options read once into finished settings (the
// disk, where the requests come from, the policies resolved into table entries, the
// outputs). The run, the figures and the writers read the plan, never the options.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "modelled/options.h"
#include "model/disk.h"
#include "model/drive.h"
#include "model/policies.h"
#include "model/traces.h"
#include "model/workload.h"

namespace lab::modelled {

enum class Format { table, json, csv };

// Where the requests come from.
struct Source {
    enum class Kind { generated, file, trace };
    Kind kind = Kind::generated;
    std::string file; // a request file or a trace; "-" for standard input
    model::TraceFormat format = model::TraceFormat::blkparse; // a trace's
    std::optional<model::Device> device;                      // the one kept; none: all
};

struct Plan {
    Command command = Command::run;
    std::string command_line; // as typed, for the JSON's "command"

    std::string preset;       // the preset the disk started from
    model::Disk disk;         // with the options' overrides
    bool start_given = false; // --start-cylinder or --start-direction: the JSON names both
    model::Workload workload; // Source::Kind::generated
    Source source;
    std::vector<model::Policy> policies; // in the order given
    uint64_t warmup = 0;
    unsigned jobs = 0; // threads; every core when 0
    // A described drive (--disk a drive's preset or file), run in place of `disk`, and what
    // its reader warned of, told on standard error.
    std::optional<model::Drive> drive;
    std::vector<std::string> drive_warnings;
    // A closed loop (--closed, --think; a replayed measurement's is one outstanding, its
    // think times the trace's): the requests issued by the completions, not by their times.
    std::optional<model::Closed> closed;

    Format format = Format::table;
    std::string requests_file;       // --requests, empty: none
    std::string write_requests_file; // --write-requests
    std::string cdf_file;            // --cdf

    // sweep
    std::vector<double> rates_per_s;
    unsigned replications = 5;
    std::string out_prefix;
    std::string per_replication_file; // --per-replication, empty: none
    std::string figure = "mean";      // --figure: what the load curve draws

    // exercise
    uint64_t exercise_seed = 0;
    unsigned exercise_count = 5;
    bool answers = false;
    bool json = false;
};

// Checks the options of a command and makes its plan; throws model::BadInput naming the
// option and what is wrong with it.
Plan make_plan(Command command, const Options& given, const std::string& command_line = "");

// The threads a plan runs on: --jobs, or every core the machine has.
unsigned threads(const Plan& plan);

// The folders a described preset's drive file is looked for in before the program's own
// (drive_folders()): a binding's, beside its module. Filled before any plan is made.
std::vector<std::filesystem::path>& drive_folders_first();

// The blocks of the plan's disk or drive.
uint64_t capacity_blocks(const Plan& plan);

// Whether the plan replays a measurement (--from validate): one request at a time, each
// issued the trace's time after the previous one completes.
bool replays(const Plan& plan);

} // namespace lab::modelled
