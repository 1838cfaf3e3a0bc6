// simdisque-batch: runs disk-arm policies side by side on a request file, the nine
// default requests, a textbook queue or a generated exercise, with the program's engine
// and run, and prints the results. It reads its command line and hands it to the lab.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <optional>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "faithful/batch.h"
#include "cli/messages.h"
#include "cli/programs.h"
#include "cli/output.h"

namespace {

// Every option of the description is taken as typed and checked by the lab's plan, so
// that one number syntax holds for all of them whatever CLI11 would accept.
void declare_options(CLI::App& app, lab::Options& given) {
    for (const lab::OptionDescription& o : lab::batch_program.options) {
        const std::string name(o.name);
        if (name == "--help") continue; // CLI11's own, printing the description's text
        const std::string help = lab::option_help(o);
        if (o.value.empty() && name.starts_with("--")) {
            app.add_flag_function(
                name, [&given, name](int64_t) { given[name] = ""; }, help);
            continue;
        }
        app.add_option_function<std::string>(
               name, [&given, name](const std::string& v) { given[name] = v; }, help)
            ->type_name(std::string(o.value));
    }
}

// The help, written whole or reported as any output is.
int print_help() {
    auto fault = lab::write_stdout(lab::help_text(lab::batch_program));
    if (!fault) fault = lab::close_stdout();
    if (!fault) return lab::exit_success;
    std::cerr << "simdisque-batch: " << *fault << "\n";
    return lab::exit_write_failed;
}

// An option that takes a value, given last or followed by another option ("--head
// --queue 1,2"), is named as wanting its value, rather than taken as the next option's
// misreading.
std::optional<std::string> missing_value(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") return std::nullopt;
        for (const lab::OptionDescription& o : lab::batch_program.options) {
            if (o.value.empty() || a != o.name) continue;
            if (i + 1 >= argc)
                return std::string(a) + " needs a value (" + std::string(o.value) + ")";
            const std::string_view next = argv[i + 1];
            if (next.starts_with("--") && next.size() > 2)
                return std::string(a) + " needs a value (" + std::string(o.value) +
                       "), not the option " + std::string(next);
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    lab::report_file_size_limit();
    CLI::App app{"", "simdisque-batch"};
    app.formatter_fn([](const CLI::App*, std::string, CLI::AppFormatMode) {
        return lab::help_text(lab::batch_program);
    });
    lab::Options given;
    declare_options(app, given);
    if (auto e = missing_value(argc, argv)) {
        std::cerr << "simdisque-batch: " << *e << "\n";
        return lab::exit_bad_input;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return print_help();
    } catch (const CLI::ParseError& e) {
        // The parser's refusals quote what was typed, shortened.
        std::ostringstream text;
        if (app.exit(e, std::cout, text) == 0) return lab::exit_success;
        std::cerr << "simdisque-batch: " << lab::with_words_shortened(text.str());
        return lab::exit_bad_input;
    }
    if (given.contains("--version")) {
        auto fault = lab::write_stdout(std::string("simdisque-batch ") + SIMDISQUE_VERSION + "\n");
        if (!fault) fault = lab::close_stdout();
        if (!fault) return lab::exit_success;
        std::cerr << "simdisque-batch: " << *fault << "\n";
        return lab::exit_write_failed;
    }
    // The environment's language, when no --lang is given: as the program reads it, an
    // empty one is none, an unknown one refused.
    if (const char* env = std::getenv("SIMDISQUE_LANG");
        env != nullptr && *env != '\0' && !given.contains("--lang")) {
        const std::string lang = env;
        if (lang != "fr" && lang != "en") {
            std::cerr << "simdisque-batch: SIMDISQUE_LANG: unknown language \""
                      << lab::shortened(lang) << "\" (fr or en)\n";
            return lab::exit_bad_input;
        }
        given["--lang"] = lang;
    }
    return lab::run_batch(given, "simdisque-batch");
}
