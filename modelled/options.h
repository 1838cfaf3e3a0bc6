// simdisque-lab's options, described once: the command line is declared from this table,
// and --help and the manual page are written from it, so the three cannot disagree.
#pragma once

#include <map>
#include <span>
#include <string>

#include "cli/options.h"

namespace lab::modelled {

// The program's commands.
enum class Command : unsigned { run = 1, sweep = 2, exercise = 4, validate = 8, drive = 16 };

// A row of the options' one schema (cli/options.h), its commands the Commands that take it,
// or-ed: the same description as the other programs' options, with subcommands.
using OptionDescription = lab::OptionDescription;

std::span<const OptionDescription> option_descriptions();

// Every command, in the order the help and the manual page list them.
std::span<const Command> commands();

// Whether a command takes the option.
inline bool takes(const OptionDescription& o, Command c) {
    return (o.commands & static_cast<unsigned>(c)) != 0;
}

// The command's name ("run") and its one-line summary.
const char* command_name(Command c);
const char* command_summary(Command c);

// The program's description, and the notes printed after the options (--help's footer and
// the manual page's sections).
const char* program_summary();
const char* notes();

// The options as typed, by name ("--disk" -> "hp97560"; a flag -> ""; "FILE" -> "-"), for
// those given only. A binding or a test fills it without a command line.
using Options = std::map<std::string, std::string>;

// The manual page (roff, man macros) for the program, generated from the table by the lab
// library's option machinery (cli), as the other programs' pages are.
std::string manual_page(const std::string& version);

} // namespace lab::modelled
