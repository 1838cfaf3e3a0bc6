// simdisque-lab: the disk-arm policies on a modelled disk. The command line is declared
// from the options' one description and handed to the lab library as typed; everything
// else (checking, running, writing) is the library's.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "modelled/drive_show.h"
#include "modelled/lab.h"
#include "modelled/options.h"
#include "cli/messages.h"
#include "cli/output.h"

namespace {

namespace modelled = lab::modelled;

constexpr int bad_input = 2;
constexpr int write_failed = 1;

void declare(CLI::App& sub, modelled::Command c, modelled::Options& given) {
    for (const modelled::OptionDescription& o : modelled::option_descriptions()) {
        if (!modelled::takes(o, c)) continue;
        const std::string name(o.name);
        if (o.value.empty() && name.rfind("--", 0) == 0) {
            sub.add_flag_function(
                   name, [&given, name](int64_t) { given[name] = ""; }, std::string(o.help))
                ->group(std::string(o.group));
            continue;
        }
        sub.add_option_function<std::string>(
               name, [&given, name](const std::string& v) { given[name] = v; }, std::string(o.help))
            ->type_name(std::string(o.value))
            ->group(std::string(o.group));
    }
}

// The parser's refusal, under the program's name. A first word that is neither an option
// nor a subcommand ("runn") is named as such: the parser would only say that a subcommand
// is required.
std::string refusal_text(int argc, char** argv, const std::string& parser_says) {
    const std::string program = "simdisque-lab: ";
    if (argc > 1 && argv[1][0] != '-') {
        std::string known;
        bool found = false;
        for (const modelled::Command c : modelled::commands()) {
            known += (known.empty() ? "" : ", ") + std::string(modelled::command_name(c));
            found = found || std::string_view(argv[1]) == modelled::command_name(c);
        }
        if (!found)
            return program + "\"" + lab::shortened(argv[1]) + "\"" + " is not a subcommand (" +
                   known + "); simdisque-lab --help lists them\n";
    }
    return program + lab::with_words_shortened(parser_says);
}

// Another command's option ("sweep --closed 2"), refused by the library's own rule for it,
// which names the option and the command (and why, where there is more to say), where the
// parser would list every word it did not expect, values first.
std::optional<std::string> foreign_option(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    const std::span<const modelled::Command> all = modelled::commands();
    const auto c = std::find_if(all.begin(), all.end(), [&](modelled::Command k) {
        return std::string_view(argv[1]) == modelled::command_name(k);
    });
    if (c == all.end()) return std::nullopt;
    for (int i = *c == modelled::Command::drive ? 3 : 2; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--") break;
        if (word.rfind("--", 0) != 0) continue;
        const std::string name(word.substr(0, word.find('=')));
        const modelled::OptionDescription* taken = nullptr;
        for (const modelled::OptionDescription& o : modelled::option_descriptions())
            if (name == o.name && modelled::takes(o, *c)) taken = &o;
        if (taken) {
            if (!taken->value.empty() && word.find('=') == std::string_view::npos) ++i;
            continue;
        }
        // A word that is no option at all is left to the parser, which quotes it shortened.
        bool known = false;
        for (const modelled::OptionDescription& o : modelled::option_descriptions())
            known = known || name == o.name;
        if (!known) continue;
        try {
            // Each refuses its options first: this one is refused before anything else.
            std::vector<std::string> warnings;
            if (*c == modelled::Command::drive)
                modelled::drive_show_text({{name, ""}}, warnings);
            else
                modelled::make_plan(*c, {{name, ""}}, "");
        } catch (const std::exception& e) {
            return std::string("simdisque-lab: ") + e.what() + "\n";
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    lab::report_file_size_limit();
    CLI::App app{modelled::program_summary(), "simdisque-lab"};
    app.footer(modelled::notes());
    app.set_version_flag("--version", std::string("simdisque-lab ") + modelled::version());
    app.require_subcommand(1);
    modelled::Options given;
    modelled::Command chosen = modelled::Command::run;
    for (const modelled::Command c : modelled::commands()) {
        CLI::App* sub = app.add_subcommand(modelled::command_name(c), modelled::command_summary(c));
        if (c == modelled::Command::drive) {
            // "drive show": the command's options are its one action's.
            sub->require_subcommand(1);
            sub = sub->add_subcommand("show", modelled::command_summary(c));
        }
        declare(*sub, c, given);
        sub->callback([&chosen, c] { chosen = c; });
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The help or the version, written whole or reported as any output is.
        std::ostringstream text, refusal;
        if (app.exit(e, text, refusal) != 0) {
            // The parser's refusals quote what was typed, shortened.
            const std::optional<std::string> foreign = dynamic_cast<const CLI::ExtrasError*>(&e)
                                                           ? foreign_option(argc, argv)
                                                           : std::nullopt;
            std::cerr << (foreign ? *foreign : refusal_text(argc, argv, refusal.str()));
            return bad_input;
        }
        auto fault = lab::write_stdout(text.str());
        if (!fault) fault = lab::close_stdout();
        if (!fault) return 0;
        std::cerr << "simdisque-lab: " << *fault << "\n";
        return write_failed;
    }
    return modelled::run_command(chosen, given, modelled::command_line(argc, argv));
}
