/*
 * Turns the options as typed into a Plan, or throws BadInput with a message naming the option at
 * fault. make_plan first checks that the command takes every option given, then hands one Plan
 * from reader to reader, each filling its part. Their order matters: later readers look at what
 * earlier ones stored, such as the disk's cylinder count or the kind of source, and the file check
 * comes last, when the names are known. The functions at the end answer questions about a finished
 * plan.
 */
#include "modelled/plan.h"

#include <optional>
#include <string_view>
#include <thread>

#include "cli/output.h"
#include "modelled/drive_load.h"
#include "modelled/sweep.h"
#include "model/drive_run.h"
#include "model/disk_fields.h"
#include "model/reading.h"
#include "text/case.h"
#include "text/number.h"

namespace lab::modelled {

namespace {

// Being noreturn, it lets the callers use a value straight after the test that refuses its
// absence.
[[noreturn]] void refuse(const std::string& message) {
    throw model::BadInput(message);
}

// Null means the option was not given. A flag that was given yields a pointer to an empty string,
// so callers test the pointer for presence and the text for content. The pointer leads into the
// map and holds only while the map does.
const std::string* find(const Options& given, const char* name) {
    const auto it = given.find(name);
    return it == given.end() ? nullptr : &it->second;
}

// Both bounds are inclusive, and both messages show them. Callers that cast the result to a
// narrower type rely on the upper bound to keep the cast from losing digits.
uint64_t whole(const std::string& name, const std::string& text, uint64_t least, uint64_t most) {
    uint64_t v = 0;
    const text::NumberRead r = text::read_whole(text, v);
    const std::string range = text::range_text(least, most);
    if (r == text::NumberRead::not_a_number || r == text::NumberRead::not_whole)
        refuse(name + " " + model::quoted(text) + ": not a whole number (" + range + ")");
    // A number too big for 64 bits gets the same message as one merely outside the bounds: with 1
    // to 4096, both 5000 and a thirty-digit number are out of range.
    if (r == text::NumberRead::out_of_range || v < least || v > most)
        refuse(name + " " + model::quoted(text) + ": out of range (" + range + ")");
    return v;
}

// Sets no limit of its own beyond what the reader accepts, negative numbers included; the callers
// judge the value, as rates does by demanding more than 0.
double decimal(const std::string& name, const std::string& text) {
    double v = 0;
    const text::NumberRead r = text::read_decimal(text, v);
    if (r == text::NumberRead::out_of_range)
        refuse(name + " " + model::quoted(text) + ": out of range (-" + text::largest_decimal +
               ".." + text::largest_decimal + ")");
    if (r != text::NumberRead::ok)
        refuse(name + " " + model::quoted(text) + ": not a decimal number");
    return v;
}

std::string lower(std::string_view s) {
    return text::lower_case(s);
}

// Runs before any reader, so that they can look an option up without asking whether the command
// takes it. The positional names, such as FILE or SEED, are keys of the same map and must be in
// the table too. The map is sorted, so of several wrong names the first in that order is reported.
void check_options(Command command, const Options& given) {
    for (const auto& [name, value] : given) {
        bool known = false;
        for (const OptionDescription& o : option_descriptions())
            known = known || (name == o.name && takes(o, command));
        // The general refusal would be true here as well, but this one gives the reason.
        if (!known && command == Command::sweep && (name == "--closed" || name == "--think"))
            refuse(name + ": a sweep's rates set its arrivals; a closed workload has none");
        if (!known) refuse(name + ": not an option of " + command_name(command));
    }
}

// A described drive, by its file or its preset's name; the plain disk's options do not
// apply to it.
void read_drive(const Options& given, Plan& p) {
    // The list is gathered only to refuse: a plain disk's field given beside a described drive is
    // an error rather than silently ignored.
    std::vector<const char*> options;
    for (const model::DiskField& f : model::disk_fields())
        options.push_back(f.option);
    options.insert(options.end(), {"--start-cylinder", "--start-direction"});
    for (const char* option : options)
        if (find(given, option))
            refuse(std::string(option) + ": sets a field of a plain disk, and --disk " +
                   model::quoted(p.preset) + " is a described drive");
    // The folders added by the program go ahead of the standard ones in the list given to the
    // loader.
    std::vector<std::filesystem::path> folders = drive_folders_first();
    for (const std::filesystem::path& f : drive_folders())
        folders.push_back(f);
    model::DriveReading r = load_drive(p.preset, folders);
    // An empty string from check means that the drive has no fault.
    if (const std::string e = model::check(r.drive); !e.empty())
        refuse("--disk " + p.preset + ": " + e); // the file named whole
    p.drive = std::move(r.drive);
    p.drive_warnings = std::move(r.warnings);
}

// Starts from a preset, hp97560 unless --disk names another, and lays the given options over it. A
// field without an option keeps the preset's value.
void read_disk(const Options& given, Plan& p) {
    p.preset = "hp97560";
    if (const std::string* name = find(given, "--disk")) p.preset = *name;
    const model::Preset* preset = model::find_preset(p.preset);
    // Anything else is a described drive, or refused by the drives' loader with every preset
    // named.
    if (!preset) {
        // The start options and the plain disk's check below do not concern a drive; p.drive being
        // set is what tells the two cases apart later.
        read_drive(given, p);
        return;
    }
    // From here on the plan carries the name as the preset spells it, not as it was typed.
    p.preset = preset->name;
    p.disk = preset->disk;
    // Each field its option sets, in the disk line's order: the first refused is named.
    for (const model::DiskField& f : model::disk_fields()) {
        const std::string* v = find(given, f.option);
        if (!v) continue;
        switch (f.kind) {
        case model::DiskField::Kind::count:
            // The field is reached through a pointer to member held in the table, so a new count
            // needs a new row there and no code here. The bound of UINT32_MAX makes the cast
            // exact.
            p.disk.*f.count = static_cast<uint32_t>(whole(f.option, *v, 1, UINT32_MAX));
            break;
        case model::DiskField::Kind::decimal:
            p.disk.*f.decimal = decimal(f.option, *v);
            break;
        case model::DiskField::Kind::seek: {
            std::string why;
            const std::optional<model::Seek> seek = model::read_seek(*v, &why);
            if (!seek) refuse(std::string(f.option) + " " + model::quoted(*v) + ": " + why);
            p.disk.seek = *seek;
            break;
        }
        }
    }
    if (const std::string* v = find(given, "--start-cylinder")) {
        // The limit comes from the cylinder count, so this must follow the loop that may have
        // changed it: a disk set to 100 cylinders takes 0 to 99.
        p.disk.start_cylinder =
            static_cast<uint32_t>(whole("--start-cylinder", *v, 0, uint64_t{p.disk.cylinders} - 1));
        p.start_given = true;
    }
    if (const std::string* v = find(given, "--start-direction")) {
        if (*v != "up" && *v != "down")
            refuse("--start-direction " + model::quoted(*v) + ": not up or down");
        p.disk.start_up = *v == "up";
        p.start_given = true;
    }
    // Fields that are each acceptable may still not fit together, so the disk is checked as a
    // whole once all of them are set.
    if (const std::string e = model::check(p.disk); !e.empty()) refuse("the disk: " + e);
}

// The generator's options are parsed before FILE is looked at, so a malformed value is refused for
// its own fault first, and a well-formed one for standing beside FILE.
void read_source(const Options& given, Plan& p) {
    model::Workload& w = p.workload;
    const char* const generator[] = {"--arrivals", "--addresses", "--request-size",
                                     "--reads",    "--count",     "--seed"};
    if (const std::string* v = find(given, "--arrivals"))
        w.arrivals = model::parse_arrivals(*v);
    else {
        // Without --arrivals, requests arrive as a Poisson process at 20 per second.
        w.arrivals.kind = model::Arrivals::Kind::poisson;
        w.arrivals.rate_per_s = 20;
    }
    if (const std::string* v = find(given, "--addresses")) w.addresses = model::parse_addresses(*v);
    if (const std::string* v = find(given, "--request-size")) model::parse_request_sizes(*v, w);
    if (const std::string* v = find(given, "--reads")) w.reads = model::parse_reads(*v);
    if (p.command != Command::exercise) {
        if (const std::string* v = find(given, "--count")) w.count = model::parse_count(*v);
    }
    if (const std::string* v = find(given, "--seed")) w.seed = model::parse_seed(*v);

    const std::string* file = find(given, "FILE");
    const std::string* from = find(given, "--from");
    const std::string* device = find(given, "--device");
    if (from && !file)
        refuse("--from " + model::quoted(*from) +
               ": names the format of FILE, "
               "and no FILE was given");
    // As --from has already been refused without FILE, this makes --device depend on both.
    if (device && !from) refuse("--device: keeps one device of a trace, given with --from");
    if (!file) return;
    // A request file's exponential think times are drawn from the seed.
    const std::string* think = find(given, "--think");
    // Only the exponential form needs the seed. With FILE and --think exp:5, --seed 7 is accepted;
    // with a think time of another form, it is refused. Lower-casing lets EXP:5 count too.
    const bool drawn = think && lower(*think).starts_with("exp:");
    for (const char* option : generator)
        if (find(given, option) && !(drawn && std::string_view(option) == "--seed"))
            refuse(std::string(option) + ": describes a generated workload, and FILE " +
                   model::quoted(*file) + " gives the requests");
    if (file->empty()) refuse("FILE: an empty name");
    p.source.file = *file;
    // A file is taken as a plain request file until --from makes it a trace below.
    p.source.kind = Source::Kind::file;
    if (!from) return;
    p.source.kind = Source::Kind::trace;
    p.source.format = model::parse_trace_format(*from);
    if (device) p.source.device = model::parse_device(p.source.format, *device);
}

// --closed and --think: a closed loop in place of the arrival process. A replayed
// measurement is one, of its own.
void read_closed(const Options& given, Plan& p) {
    // Must run after read_source, since the kind and format of the source decide which of the
    // cases below applies.
    const std::string* closed = find(given, "--closed");
    const std::string* think = find(given, "--think");
    if (replays(p)) {
        if (closed || think)
            refuse(std::string(closed ? "--closed" : "--think") + ": a " +
                   model::trace_format_name(p.source.format) +
                   " trace is replayed as it was measured, one request at a time, each after "
                   "the wait it gives");
        // One request outstanding at a time, with a default Think, because the trace itself gives
        // the waits.
        p.closed = model::Closed{1, {}};
        return;
    }
    if (think && !closed) refuse("--think: the wait of a closed workload, given with --closed N");
    if (!closed) return;
    if (find(given, "--arrivals"))
        refuse("--arrivals: --closed replaces the arrival process with one of its own");
    // Without --think the default Think applies.
    p.closed = model::Closed{model::parse_closed(*closed),
                             think ? model::parse_think(*think) : model::Think{}};
    // The generator learns of the loop through the workload; with a request file only the plan's
    // own copy is set.
    if (p.source.kind == Source::Kind::generated) p.workload.closed = p.closed;
}

// validate: a replayed measurement (TRACE, --from a replayed format) on the disk, served
// one request at a time.
void read_validation(const Options& given, Plan& p) {
    // Fills the source itself, as make_plan does not call read_source for validate.
    const std::string* trace = find(given, "TRACE");
    const std::string* from = find(given, "--from");
    if (!from) refuse("validate: --from validate is required, the format of TRACE");
    p.source.format = model::parse_trace_format(*from);
    if (!model::trace_replays(p.source.format))
        refuse("--from " + model::quoted(*from) + ": validate replays a measurement, a " +
               model::trace_format_name(model::TraceFormat::validate) +
               " trace; a block trace runs with simdisque-lab run");
    if (!trace || trace->empty()) refuse("validate: TRACE is required, the measured requests");
    p.source.kind = Source::Kind::trace;
    p.source.file = *trace;
    p.closed = model::Closed{1, {}};
    // Replaces whatever make_plan resolved earlier. The result is used unchecked, which relies on
    // fcfs being a name that read_policies knows.
    p.policies = *model::read_policies("fcfs");
}

void read_outputs(const Options& given, Plan& p) {
    if (const std::string* v = find(given, "--format")) {
        const std::string f = lower(*v);
        if (f == "table")
            p.format = Format::table;
        else if (f == "json")
            p.format = Format::json;
        else if (f == "csv")
            p.format = Format::csv;
        else
            refuse("--format " + model::quoted(*v) + ": table, json or csv");
    }
    // Each option is paired with the plan's field it fills, so that the test for an empty name is
    // written once.
    std::vector<std::pair<const char*, std::string*>> files = {
        {"--requests", &p.requests_file},
        {"--write-requests", &p.write_requests_file},
        {"--cdf", &p.cdf_file}};
    for (const auto& [option, target] : files)
        if (const std::string* v = find(given, option)) {
            if (v->empty()) refuse(std::string(option) + ": needs a file name");
            *target = *v;
        }
}

// Two outputs on one file would leave only the last, and an output over the input would
// destroy it before it is read.
void check_files(const Plan& p) {
    // Inputs and outputs are kept apart because they are compared under different rules, and each
    // path carries the option that gave it for the message.
    std::vector<lab::NamedFile> inputs, outputs;
    if (p.source.kind != Source::Kind::generated)
        inputs.push_back({p.command == Command::validate ? "TRACE" : "FILE", p.source.file});
    // A drive found by its preset's name is no file of the user's, so it is not listed as an
    // input.
    if (p.drive && names_a_file(p.preset)) inputs.push_back({"--disk", p.preset});
    if (!p.requests_file.empty()) outputs.push_back({"--requests", p.requests_file});
    if (!p.write_requests_file.empty())
        outputs.push_back({"--write-requests", p.write_requests_file});
    if (!p.cdf_file.empty()) outputs.push_back({"--cdf", p.cdf_file});
    // A sweep's prefix stands for three files: a prefix of load gives load.csv, load.json and
    // load.svg, and each of them is compared with the rest.
    if (!p.out_prefix.empty())
        for (const char* ext : {".csv", ".json", ".svg"})
            outputs.push_back({"--out", p.out_prefix + ext});
    if (!p.per_replication_file.empty())
        outputs.push_back({"--per-replication", p.per_replication_file});
    if (const auto e = lab::refuse_shared_files(inputs, outputs)) refuse(*e);
    // The standard output holds one text: one output may take it (the report then goes to
    // the standard error), not two.
    const lab::NamedFile* first = nullptr;
    for (const lab::NamedFile& o : outputs) {
        if (o.path != "-") continue;
        if (first)
            refuse(first->option + " - and " + o.option +
                   " -: only one output can go to the standard output");
        first = &o;
    }
}

// Keeps the rates in the order typed, duplicates included. For 10,20 the first comma is at 2, so
// 10 is read and 20 remains; no comma is left in that, so it is read as the last item and the list
// returned.
std::vector<double> rates(const std::string& text) {
    std::vector<double> r;
    std::string_view rest = text;
    for (;;) {
        const size_t comma = rest.find(',');
        // Without a comma the position is npos, and substr then takes all that remains. An empty
        // item, as in 10,,20, is passed to decimal like any other.
        const std::string item(rest.substr(0, comma));
        const double v = decimal("--rates", item);
        // Written as a negation so that a value that is not a number would fail it too.
        if (!(v > 0)) refuse("--rates " + model::quoted(item) + ": a rate must be above 0");
        r.push_back(v);
        if (comma == std::string_view::npos) return r;
        rest.remove_prefix(comma + 1);
    }
}

// Runs after read_source, whose finding on FILE is tested at the end. --rates and --out are
// required; the other options leave the plan's defaults when not given.
void read_sweep(const Options& given, Plan& p) {
    const std::string* list = find(given, "--rates");
    if (!list) refuse("sweep: --rates LIST is required");
    p.rates_per_s = rates(*list);
    // The least is 2, so a single replication cannot be asked for.
    if (const std::string* v = find(given, "--replications"))
        p.replications = static_cast<unsigned>(whole("--replications", *v, 2, 100000));
    const std::string* out = find(given, "--out");
    if (!out || out->empty()) refuse("sweep: --out PREFIX is required");
    p.out_prefix = *out;
    if (const std::string* v = find(given, "--per-replication")) {
        if (v->empty()) refuse("--per-replication: needs a file name");
        p.per_replication_file = *v;
    }
    if (const std::string* v = find(given, "--figure")) {
        if (!find_sweep_figure(*v))
            refuse("--figure " + model::quoted(*v) +
                   ": mean, p50, p95, p99, p999, max, cv2 or utilisation");
        p.figure = *v;
    }
    // Each rate of the list has to set the arrivals anew, which requests read from a file do not
    // allow.
    if (p.source.kind != Source::Kind::generated)
        refuse("sweep: the rates replace a generated workload's, and FILE gives the requests");
}

// Neither the disk nor the source is read for an exercise: it takes its own seed and count, and
// make_plan returns right after.
void read_exercise(const Options& given, Plan& p) {
    const std::string* seed = find(given, "SEED");
    if (!seed) refuse("exercise: SEED is required");
    // The seed is the exercise's argument, not the workload's --seed.
    p.exercise_seed = whole("exercise: SEED", *seed, 0, UINT64_MAX);
    if (const std::string* v = find(given, "--count"))
        p.exercise_count = static_cast<unsigned>(whole("--count", *v, 1, 30));
    // These are flags, whose value is an empty string, so being present is all that counts.
    p.answers = find(given, "--answers") != nullptr;
    p.json = find(given, "--json") != nullptr;
}

} // namespace

// The order is part of the contract: options are checked first, policies are resolved for every
// command, and the disk is read before the source. Exercise and validate then leave early, while
// run and sweep share the rest. Nothing is returned on a refusal, since the exception leaves the
// half-filled plan behind.
Plan make_plan(Command command, const Options& given, const std::string& command_line) {
    check_options(command, given);
    Plan p;
    p.command = command;
    p.command_line = command_line;
    const std::string* list = find(given, "--policies");
    const std::string policies = list                           ? *list
                                 : command == Command::exercise ? "fcfs,sstf,satf"
                                                                : "all";
    std::string why;
    // On failure the reader puts its reason in why, and the message quotes the list it was given.
    std::optional<std::vector<model::Policy>> resolved = model::read_policies(policies, &why);
    if (!resolved) refuse("--policies " + model::quoted(policies) + ": " + why);
    p.policies = std::move(*resolved);
    if (command == Command::exercise) {
        read_exercise(given, p);
        return p;
    }
    read_disk(given, p);
    if (command == Command::validate) {
        read_validation(given, p);
        read_outputs(given, p);
        check_files(p);
        return p;
    }
    read_source(given, p);
    if (command == Command::run) read_closed(given, p);
    if (const std::string* v = find(given, "--warmup"))
        p.warmup = whole("--warmup", *v, 0, UINT64_MAX);
    // The least is 1, so a typed value can never be the 0 that threads takes as no choice made.
    if (const std::string* v = find(given, "--jobs"))
        p.jobs = static_cast<unsigned>(whole("--jobs", *v, 1, 4096));
    if (command == Command::run) read_outputs(given, p);
    if (command == Command::sweep) read_sweep(given, p);
    check_files(p);
    return p;
}

// One list for the whole process, made on the first call and returned by reference so that a
// caller can add to it. A folder counts only if it is added before make_plan reads a drive.
std::vector<std::filesystem::path>& drive_folders_first() {
    static std::vector<std::filesystem::path> folders;
    return folders;
}

// A described drive states its block count; a plain disk works it out from its fields, which are
// not read at all when a drive is set.
uint64_t capacity_blocks(const Plan& plan) {
    return plan.drive ? plan.drive->block_count : plan.disk.blocks();
}

// Both halves are needed: the format has a meaning only once the source is a trace.
bool replays(const Plan& plan) {
    return plan.source.kind == Source::Kind::trace && model::trace_replays(plan.source.format);
}

unsigned threads(const Plan& plan) {
    if (plan.jobs > 0) return plan.jobs;
    // The library may return 0 when it cannot tell the number of processors, and one thread is
    // then used.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

} // namespace lab::modelled
