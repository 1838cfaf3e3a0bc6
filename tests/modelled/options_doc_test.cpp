// docs/LAB.md's table of every option is the options' one description written out: a row
// an option, in the description's order, and cannot drift from it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "modelled/options.h"

namespace {

using namespace lab::modelled;

// A table cell: a '|' of the text escaped, as Markdown wants it.
std::string cell(std::string_view text) {
    std::string s;
    for (const char c : text)
        s += c == '|' ? std::string("\\|") : std::string(1, c);
    return s;
}

std::string options_table() {
    std::string t = "| Option | Value | Commands | What it does |\n| --- | --- | --- | --- |\n";
    for (const OptionDescription& o : option_descriptions()) {
        std::string commands;
        for (const Command c : lab::modelled::commands())
            if (takes(o, c))
                commands += (commands.empty() ? "" : ", ") + std::string(command_name(c));
        t += "| `" + std::string(o.name) + "` | " +
             (o.value.empty() ? "" : "`" + cell(o.value) + "`") + " | " + commands + " | " +
             cell(o.help) + " |\n";
    }
    return t;
}

TEST(options_doc, lab_md_lists_every_option_as_the_description_gives_it) {
    std::ifstream f(LAB_MD, std::ios::binary);
    const std::string doc{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    const std::string table = options_table();
    EXPECT_NE(doc.find(table), std::string::npos)
        << "docs/LAB.md should hold, under \"Every option\":\n"
        << table;
}

} // namespace
