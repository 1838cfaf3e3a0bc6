/*
 * Holds the option table of simdisque-lab and the prose around it, and builds the manual page from
 * both. Each row carries a mask of the commands that take it, and the public functions hand out
 * views of the table, the command list and the notes. Descriptions store string views, so
 * generated text is kept in function-local statics that outlive them. The manual is put together
 * on first use by copying the rows under headings that name their commands, then adding the
 * synopsis, summaries and notes as roff.
 */
#include "modelled/options.h"

#include <array>
#include <deque>
#include <vector>
#include <string>
#include <string_view>

#include "modelled/drive_load.h"
#include "modelled/numbers.h"
#include "cli/options.h"
#include "model/disk.h"
#include "model/disk_fields.h"
#include "model/policies.h"
#include "model/traces.h"

namespace lab::modelled {

namespace {

// The commands as plain unsigned masks, so that a row can join several with |. This works only
// while each Command value has a bit of its own, since commands_of tests them with &.
constexpr unsigned run = static_cast<unsigned>(Command::run);
constexpr unsigned sweep = static_cast<unsigned>(Command::sweep);
constexpr unsigned exercise = static_cast<unsigned>(Command::exercise);
constexpr unsigned validate = static_cast<unsigned>(Command::validate);
constexpr unsigned drive = static_cast<unsigned>(Command::drive);

// The group headings. Rows share a group by using the same constant, and manual_program adds the
// commands to the heading.
constexpr const char* disk = "Disk";
constexpr const char* workload = "Requests";
constexpr const char* policies = "Policies";
constexpr const char* output = "Output";
constexpr const char* sweeping = "Sweep";
constexpr const char* homework = "Exercise";
constexpr const char* measured = "Validation";
constexpr const char* shown = "Drive";

// A row of the table: the option, its value's name, its help, the commands that take it and
// the group it is listed under.
constexpr OptionDescription row(std::string_view name, std::string_view value,
                                std::string_view help, unsigned commands, std::string_view group) {
    // default_value stays empty because these helps state their defaults in their own words, such
    // as "(default 8)". The views are stored as given, so the text passed in must outlive the row.
    return {.name = name,
            .value = value,
            .help = help,
            .default_value = {},
            .group = group,
            .manual = {},
            .short_name = {},
            .commands = commands};
}

// A disk field's option, as its row describes it.
OptionDescription disk_option(std::string_view option) {
    // The result is used without a null test, so each name passed here must exist in the model's
    // table of disk fields. Option, value and help come from that table, which keeps them from
    // being written twice.
    const model::DiskField* f = model::find_disk_field(option);
    return row(f->option, f->value, f->help, run | sweep, disk);
}

// The helps written from a table (the presets, the trace formats), defined below.
const std::string& presets_help();
// Declared ahead because the table below calls them while it is being initialised. They return
// references to static strings, since a temporary would leave the rows' views dangling.
const std::string& formats_help();
const std::string& devices_help();

// An option name is not unique here: --count, --policies, --format and others have several rows
// with different masks and helps. A lookup must therefore match the command's bit as well as the
// name; --count means 10000 generated requests by default for run and sweep but 5 for exercise.
// FILE, SEED and TRACE, without dashes, are positional arguments. The order of the rows is the
// order in which the manual receives them.
const std::array descriptions = {
    row("FILE", "",
        "a request file, one \"TIME_MS BLOCK SECTORS OP\" a line (\"-\": standard "
        "input), or with --from a block trace; absent: the generated workload",
        run, workload),
    row("--from", "FORMAT", formats_help(), run, workload),
    row("--device", "N", devices_help(), run, workload),
    row("--arrivals", "PROCESS",
        "poisson:RATE (default poisson:20), constant:RATE or "
        "onoff:RATE,ON_MS,OFF_MS; RATE in requests per second",
        run | sweep, workload),
    row("--addresses", "SPREAD",
        "uniform (default), hot:F,P (a fraction F of the requests on the first "
        "fraction P of the blocks) or sequential:LEN (runs of mean LEN requests), or a mix "
        "of them with weights summing to 1 (hot:0.9,0.1@0.7+sequential:8@0.3)",
        run | sweep, workload),
    row("--request-size", "SECTORS",
        "sectors a request (default 8), or sizes with weights summing to 1 (8:0.5/16:0.5), or "
        "uniform:LOW..HIGH",
        run | sweep, workload),
    row("--reads", "FRACTION", "the fraction of reads (default 1)", run | sweep, workload),
    row("--count", "N", "the number of requests generated (default 10000)", run | sweep, workload),
    row("--seed", "S",
        "the workload's seed, 0..2^64-1 (default 1); a sweep's replication i "
        "uses S+i",
        run | sweep, workload),
    row("--closed", "N",
        "a closed workload in place of --arrivals: N requests outstanding from "
        "time 0, each completion issuing the next (with FILE, in file order, its "
        "times ignored)",
        run, workload),
    row("--think", "MS",
        "with --closed, the wait from a completion to the request it issues: MS, "
        "or exp:MS, exponential of mean MS, drawn from --seed (default 0)",
        run, workload),
    row("--disk", "NAME", presets_help(), run | sweep | validate, disk),
    disk_option("--cylinders"),
    disk_option("--heads"),
    disk_option("--sectors"),
    disk_option("--rpm"),
    disk_option("--seek"),
    disk_option("--overhead"),
    disk_option("--phase"),
    row("--start-cylinder", "C",
        "the arm's cylinder at time 0 (default 0), as an exercise places the head", run, disk),
    row("--start-direction", "up|down",
        "the way the sweeping policies go first from it (default up, toward the "
        "higher cylinders)",
        run, disk),
    row("--policies", "LIST",
        "comma-separated, in the order given, a parameter after a colon "
        "(bsatf:4,vr:0.2); \"all\" for every policy with its default (the "
        "default for run and sweep)",
        run | sweep, policies),
    row("--warmup", "K", "leave the first K arrivals out of every figure (not out of the run)",
        run | sweep, policies),
    row("--jobs", "N", "threads (default: every core); the results do not depend on it",
        run | sweep, policies),
    row("--format", "FORMAT", "table (default), json or csv", run, output),
    row("--requests", "FILE.csv",
        "also write every request's service, a line per request per policy", run, output),
    row("--write-requests", "FILE", "also write the requests run, in the request-file format", run,
        output),
    row("--cdf", "FILE.svg", "also draw the response-time distribution, a curve per policy", run,
        output),
    row("--rates", "LIST", "the arrival rates swept, comma-separated, requests per second", sweep,
        sweeping),
    row("--replications", "K", "runs per rate, K >= 2, with seeds S..S+K-1 (default 5)", sweep,
        sweeping),
    row("--out", "PREFIX", "writes PREFIX.csv, PREFIX.json and PREFIX.svg", sweep, sweeping),
    row("--per-replication", "FILE.csv",
        "also write every run's own figures, a line per policy, rate and replication", sweep,
        sweeping),
    row("--figure", "FIGURE",
        "what the load curve draws: mean (default), p50, p95, p99, p999, max, cv2 or "
        "utilisation",
        sweep, sweeping),
    row("SEED", "", "the exercise's seed, 0..2^64-1", exercise, homework),
    row("--count", "K", "the exercise's requests (default 5, at most 30)", exercise, homework),
    row("--answers", "",
        "add each policy's service order and every request's seek, rotation "
        "and transfer",
        exercise, homework),
    row("--policies", "LIST", "the policies answered (default fcfs,sstf,satf)", exercise, homework),
    row("--json", "", "the exercise (and its answers) as JSON", exercise, homework),
    row("TRACE", "",
        "the measured requests: a validation trace, replayed one request at a "
        "time, each issued the wait it gives after the previous one completes",
        validate, measured),
    row("--from", "FORMAT", "TRACE's format: validate, DiskSim's validation trace", validate,
        measured),
    row("--format", "FORMAT", "table (default), json or csv", validate, measured),
    row("--requests", "FILE.csv", "also write every request's service, its measured time beside it",
        validate, measured),
    row("--cdf", "FILE.svg", "also draw the measured and simulated response-time distributions",
        validate, measured),
    row("--disk", "NAME|FILE",
        "the drive shown: a described preset (dec_rz26, hp_c2247a, hp_c2490a, "
        "st41601n, cheetah4lp, cheetah9lp, barracuda, atlas_iii), a plain one "
        "(hp97560, ostep), or a drive file (.parv, .diskspecs, .json)",
        drive, shown),
    row("--format", "FORMAT",
        "table (default: every field with its unit) or json (a drive file, which "
        "--disk FILE.json reads back)",
        drive, shown),
};

// The texts that list a table's entries, written from it once.
const std::string& presets_help() {
    // Built on the first call and kept, so the view taken by the --disk row stays valid for the
    // rest of the program.
    static const std::string text = [] {
        std::string t = "a preset disk:";
        for (const model::Preset& p : model::presets())
            t += std::string(" ") + p.name +
                 (std::string_view(p.name) == "hp97560" ? " (default)," : ",");
        // Each name was added with a comma after it, and the last of these becomes the semicolon
        // that ends the list: " a, b," turns into " a, b;".
        t.back() = ';';
        t += " the other disk options override its fields; or a described drive:";
        for (const char* d : drive_presets())
            t += std::string(" ") + d + ",";
        // The same exchange for the described drives, so that the closing phrase about drive files
        // can follow.
        t.back() = ';';
        return t + " or a drive file, FILE.parv or FILE.diskspecs (DiskSim's) or FILE.json";
    }();
    return text;
}

// The trace formats' table, as --from and --device list it.
const std::string& formats_help() {
    // Static for the same reason as the presets' text: a row keeps only a view of it.
    static const std::string text = "FILE is a block trace: " + model::trace_format_list();
    return text;
}

const std::string& devices_help() {
    static const std::string text =
        "keep one device of the trace (" + model::trace_device_help() + ")";
    return text;
}

// Every policy of the table, its parameter and default.
const std::string& policies_note() {
    // Wraps the policies into lines of at most 88 characters, counting the separating space and
    // the comma. The text ends up in the notes, where the line breaks matter to a terminal, while
    // the manual joins them again.
    static const std::string text = [] {
        std::string t = "Policies (any case; aliases fifo, pctr, pctp, sptf, cscan, clook):\n";
        std::string line;
        for (const model::PolicyEntry& e : model::policy_table()) {
            // The leading space belongs to the item, so it is counted in the width test and is
            // left out at the start of the first line.
            std::string item = std::string(line.empty() ? "" : " ") + e.name;
            if (e.parameter) {
                // An entry x with parameter K and default 4 reads "x:K (default 4)". With a second
                // parameter L and default 2 it reads "x:K/L (default 4/2)". Entries that "all"
                // does not include say so inside the same parentheses, so the note appears only
                // for policies that have a parameter.
                item += std::string(":") + e.parameter +
                        (e.second ? std::string("/") + e.second : "") + " (default " +
                        shortest(e.default_value) +
                        (e.second ? "/" + shortest(e.second_default) : "") +
                        (e.in_all ? ")" : "; not in all)");
            }
            item += ",";
            // When the item does not fit, the full line is written out and the item opens the next
            // one without its leading space, which substr(1) removes.
            if (line.size() + item.size() > 88) {
                t += line + "\n";
                line = item.substr(1);
                continue;
            }
            line += item;
        }
        // Turns the comma after the final policy into a full stop. The last line has not been
        // written to t yet, so it is added here; back() needs the policy table to hold at least
        // one entry.
        line.back() = '.';
        return t + line;
    }();
    return text;
}

} // namespace

std::span<const Command> commands() {
    // Static storage keeps the returned span valid after the call. The order here is the order of
    // the synopsis, the command descriptions and the lists in the headings. A new command needs an
    // entry here, a mask above and a case in both switches below.
    static constexpr Command all[] = {Command::run, Command::sweep, Command::exercise,
                                      Command::validate, Command::drive};
    return all;
}

std::span<const OptionDescription> option_descriptions() {
    return descriptions;
}

const char* command_name(Command c) {
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a command that was forgotten. The empty string after it serves values that match no case.
    switch (c) {
    case Command::run:
        return "run";
    case Command::sweep:
        return "sweep";
    case Command::exercise:
        return "exercise";
    case Command::validate:
        return "validate";
    case Command::drive:
        return "drive";
    }
    return "";
}

const char* command_summary(Command c) {
    // The texts have no final full stop, because manual_program adds one after each.
    switch (c) {
    case Command::run:
        return "run the policies on one workload and print their figures";
    case Command::sweep:
        return "run the policies over a list of arrival rates, with replications, and draw "
               "the load curve";
    case Command::exercise:
        return "pose a homework exercise drawn from a seed, with its worked answers";
    case Command::validate:
        return "replay a real drive's measured requests on its described drive and hold the "
               "simulated response times against the measured ones";
    case Command::drive:
        return "drive show: print a described drive, every field with its unit, or write it "
               "as a drive file";
    }
    return "";
}

const char* program_summary() {
    return "Runs disk-arm scheduling policies on a modelled disk (a seek curve, a turning "
           "platter, transfer times) or on a real drive as DiskSim's files describe it, under "
           "generated workloads, request files or block traces, and reports response times, "
           "their percentiles and load curves, and a drive's fit to its measured trace.";
}

const char* notes() {
    // Kept in a static string so that the returned pointer stays valid. Line breaks inside the raw
    // literals are part of the text, and a blank line marks a paragraph: manual_program splits
    // there, so removing one merges two paragraphs of the manual.
    static const std::string text =
        std::string(R"(Request file: one request a line, "TIME_MS BLOCK SECTORS OP", OP R or W; '#'
starts a comment. Times in milliseconds (decimals allowed), blocks of 512 bytes counted
over the whole disk, block b on cylinder b/(H*S).

)") + policies_note() +
        R"(

Figures: per policy, served, throughput, utilisation, the mean, standard deviation, CV2,
p50, p90, p95, p99, p99.9 and maximum of response time, the mean wait, seek distance and
time, latency and transfer, and the head movement. A policy is marked saturated, its
figures growing with the run's length, when its disk was busy more than 98 % of the time,
or it served more than 2 % less than it was offered between the first and the last arrival,
or more than 5 % of the requests were still pending at the last arrival; the reason is
printed, and JSON and CSV carry saturated and saturated_reason.

Closed workloads: --closed N keeps N requests outstanding from time 0, each completion
issuing the next after --think MS (or exp:MS); the throughput is the one achieved.

Validation: validate replays a DiskSim validation trace ("OP BUFFER BLOCK SECTORS
RESPONSE_US NEXT_US") one request at a time, each issued NEXT_US after the previous one
completes, and gives rms_ms, the root mean square of the differences between the i-th
smallest simulated and measured times, for all requests and reads and writes apart, beside
the same for the drive's mechanics alone (baseline_rms_ms) and DiskSim's published figure.

Exit status: 0 on success; 1 when an output could not be written; 2 on bad input (the
fault named on standard error, nothing on standard output).)";
    return text.c_str();
}

namespace {

std::string commands_of(unsigned mask) {
    std::string s;
    // Follows the order of commands(), not the order in which the mask was written: both run |
    // sweep and sweep | run give "run, sweep". A mask with no known bit gives an empty string.
    for (const Command c : commands())
        if (mask & static_cast<unsigned>(c))
            s += std::string(s.empty() ? "" : ", ") + command_name(c);
    return s;
}

// The page as the lab library's option machinery writes the other programs' pages: the
// commands in the synopsis and description, then every option under its group and the
// commands that take it.
const ProgramDescription& manual_program() {
    // A deque, because adding at its end leaves the existing strings where they are. A vector
    // could move them while growing, and the views already handed out by keep would then point at
    // freed storage.
    static std::deque<std::string> texts; // what the descriptions' views point into
    static std::vector<OptionDescription> options;
    static ProgramDescription program;
    // The --help entry is added before anything else, so a filled list means the page was built by
    // an earlier call and can be returned as it is.
    if (!options.empty()) return program;
    const auto keep = [&](std::string t) -> std::string_view {
        // Moves the text into the deque and returns a view of the stored string, not of the
        // parameter, which ends with the call.
        return texts.emplace_back(std::move(t));
    };
    // The fields are given by position, so the order must match OptionDescription: name, value,
    // help, default value, group, manual text, short name.
    options.push_back({"--help",
                       "",
                       "print the options (of a command, after its name) and exit",
                       "",
                       "General",
                       {},
                       "-h"});
    options.push_back({"--version", "", "print the version and exit", "", "General"});
    // The copies leave out the mask, as the group heading now carries it. Rows of one group can
    // therefore fall under different headings: --disk goes under "Disk (run, sweep, validate)",
    // --cylinders under "Disk (run, sweep)" and --start-cylinder under "Disk (run)".
    for (const OptionDescription& o : option_descriptions())
        options.push_back({o.name, o.value, o.help, "",
                           keep(std::string(o.group) + " (" + commands_of(o.commands) + ")")});
    // Literal markup is written with its own escapes, while names and prose from the tables pass
    // through roff. In the output "\-" is a minus sign, which keeps command names as they are
    // typed.
    std::string before = ".SH NAME\nsimdisque\\-lab \\- disk\\-arm policies on a modelled disk\n"
                         ".SH SYNOPSIS\n";
    // The parentheses around each choice are needed because + binds tighter than ?:. FILE stands
    // in brackets since run can do without it, while SEED and TRACE are shown as required, and
    // drive is written with its word show.
    for (const Command c : commands())
        before += "\\fBsimdisque\\-lab " + roff(command_name(c)) +
                  (c == Command::drive ? " show" : "") + "\\fR [\\fIoptions\\fR]" +
                  (c == Command::run        ? " [\\fIFILE\\fR]"
                   : c == Command::exercise ? " \\fISEED\\fR"
                   : c == Command::validate ? " \\fITRACE\\fR"
                                            : "") +
                  "\n.br\n";
    before += ".B simdisque\\-lab\n.BR \\-\\-help \" | \" \\-\\-version\n";
    before += ".SH DESCRIPTION\n" + roff(program_summary()) + "\n";
    for (const Command c : commands())
        before += ".TP\n.B " + roff(command_name(c)) + "\n" + roff(command_summary(c)) + ".\n";
    std::string after = ".SH NOTES\n";
    // Walks through the notes with a view, cutting a paragraph at each blank line; only the
    // paragraph being changed is copied.
    std::string_view rest = notes();
    while (!rest.empty()) {
        const size_t end = rest.find("\n\n");
        std::string paragraph(rest.substr(0, end));
        // Single line breaks become spaces, so the formatter fills the lines to the reader's
        // width, and a word that began a line of the notes no longer begins one here, where a
        // leading dot would be read as a request.
        for (char& c : paragraph)
            if (c == '\n') c = ' ';
        after += ".PP\n" + roff(paragraph) + "\n";
        // Skips both newlines of the blank line. For "a\nb\n\nc" the first round gives "a b" and
        // leaves "c"; the second finds no break, takes the remainder and empties the view, which
        // ends the loop.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
    }
    after += ".SH FILES\n.TP\n.I /usr/share/simdisque/drives\n"
             "The measured drives' files, \\fINAME\\fR.json, that \\fB\\-\\-disk\\fR "
             "\\fINAME\\fR reads, with the NOTICE that goes with their data. A preset is "
             "looked for in data/drives beside the program or above it (the build tree), "
             "then in ../share/simdisque/drives.\n";
    after += ".SH SEE ALSO\n.BR simdisque\\-batch (1),\n.BR simdisque (6)\n";
    program.name = "simdisque-lab";
    program.section = 1;
    program.date = "2026-12-24";
    program.manual_title = "User Commands";
    program.grouped = true;
    // Assigned after the last push_back, when the list is complete and its storage no longer
    // moves.
    program.options = options;
    // before and after are locals, so copies go into the static deque and the program's fields
    // refer to those.
    program.manual_before = keep(before);
    program.manual_after = keep(after);
    return program;
}

} // namespace

std::string manual_page(const std::string& version) {
    // The lab:: prefix names the enclosing namespace's two-argument function, which does the
    // formatting; this one only supplies the program's description.
    return lab::manual_page(manual_program(), version);
}

} // namespace lab::modelled
