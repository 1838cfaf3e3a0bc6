// One description of a program's options, from which its --help text and its manual page
// are both generated, so that neither can leave the other behind. Standard library only:
// every program of the project can use it, the faithful program's main/ included.
//
// A program describes itself once, as data:
//
//   constexpr lab::OptionDescription options[] = {
//       {"FILE", "", "request file; standard input when absent or \"-\"", "-", "Input"},
//       {"--tracks", "N", "number of tracks (default {default}); not 0", "200", "Disk",
//        "Number of tracks (default {default}); not 0."},
//       {"--answers", "", "with --exercise: every answer", "", "Exercise"},
//   };
//   const lab::ProgramDescription program = {.name = "simdisque-lab", .section = 1, ...,
//                                             .options = options};
//
// and then prints lab::help_text(program) for --help, while the build writes
// lab::manual_page(program, version) as the page that is installed (the generator
// simdisque-manual-page, in this folder, does it for every program lab::programs()
// lists: a new program adds its description there). An option's name is its long name
// ("--tracks"), or for an operand its value's name alone ("FILE"); its value is empty for
// a flag, and a value made of choices is written with '|' ("table|json|csv"). In the help
// and the manual texts, "{default}" stands for the default value, so that it is written
// once.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lab {

struct OptionDescription {
    std::string_view name;            // "--tracks", or "FILE" for an operand
    std::string_view value;           // "N", "faithful|wide"; empty for a flag
    std::string_view help;            // the --help text, in plain text
    std::string_view default_value;   // as typed on a command line; empty when none
    std::string_view group;           // "Disk", "Output": where the option belongs
    std::string_view manual = {};     // the manual's paragraph, in roff; empty: the help
    std::string_view short_name = {}; // "-h"; empty for most
    // For a program with subcommands, those that take the option, as bits the program
    // numbers (simdisque-lab's Command); 0 for a program without.
    unsigned commands = 0;
};

enum class HelpLayout {
    // "  --name VALUE" padded to column 30, then the help on one line; the operands under
    // "Positionals:", the options under "Options:", as CLI11 lays them out.
    columns,
    // "--name VALUE" padded to column 10, then the help as written, each of its later lines
    // indented by 10.
    hanging,
};

struct ProgramDescription {
    std::string_view name;         // "simdisque-batch"
    int section = 1;               // of the manual: 1 commands, 6 games and demos
    std::string_view date;         // of the manual page, "2026-12-22"
    std::string_view manual_title; // "User Commands"
    HelpLayout layout = HelpLayout::columns;
    bool grouped = false;         // the help and the manual show the options by group
    std::string_view help_before; // --help: the text before the options
    std::string_view help_after;  // --help: the text after them
    std::span<const OptionDescription> options;
    std::string_view manual_before;       // roff between .TH and .SH OPTIONS
    std::string_view manual_options_note; // roff after the list of options
    std::string_view manual_after;        // roff: the sections after OPTIONS
};

// Plain text as roff text: a backslash doubled, '-' as a minus, and a line that would
// start a request or a control escaped.
std::string roff(std::string_view text);

// The option's help with its default written in.
std::string option_help(const OptionDescription& o);

// The whole --help text, ending with a newline.
std::string help_text(const ProgramDescription& p);

// The manual page, in roff (man macros); version is the package's ("1.0.0").
std::string manual_page(const ProgramDescription& p, std::string_view version);

// The option of that name ("--tracks", "FILE"), or null.
const OptionDescription* find_option(const ProgramDescription& p, std::string_view name);

// Every program described here, for the manual pages' generator.
std::span<const ProgramDescription* const> programs();

} // namespace lab
