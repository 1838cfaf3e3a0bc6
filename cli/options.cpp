/*
 * Turns a program's table of options into two texts: the plain help that help_text lays out in one
 * of two styles, and the roff source that manual_page builds. Both walk the options in table order
 * and take the help from option_help, which writes the default in before any escaping. Headings
 * appear where the group changes from one option to the next, so the options of a group must stand
 * together in the table.
 */
#include "cli/options.h"

#include "cli/programs.h"
#include "text/case.h"

#include <algorithm>

namespace lab {

namespace {

// An empty value simply removes the mark.
std::string with_default(std::string_view text, std::string_view value) {
    std::string s(text);
    constexpr std::string_view mark = "{default}";
    // The search resumes after the inserted value, so a value that itself held the mark would not
    // be expanded again and the loop ends.
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + value.size()))
        s.replace(at, mark.size(), value);
    return s;
}

bool is_operand(const OptionDescription& o) {
    return !o.name.starts_with("-");
}

// What the left column shows: "-h,--help", "--tracks N", "FILE".
std::string left_column(const OptionDescription& o) {
    std::string s;
    if (!o.short_name.empty()) s += std::string(o.short_name) + ",";
    s += o.name;
    if (!o.value.empty() && !is_operand(o)) s += " " + std::string(o.value);
    return s;
}

// The caller keeps group between calls, starting empty, so options with no group at the head of
// the table get no heading.
void group_heading(const ProgramDescription& p, const OptionDescription& o, std::string_view& group,
                   std::string& s, std::string_view lead) {
    if (!p.grouped || o.group == group) return;
    group = o.group;
    s += std::string(lead) + std::string(group) + ":\n";
}

std::string columns_help(const ProgramDescription& p) {
    constexpr size_t column = 30;
    const auto line = [&](const std::string& left, const std::string& help) {
        std::string s = "  " + left;
        // The indent counts towards the 30: "  --tracks N" is 12 characters and gets 18 spaces,
        // while a left part of 28 or more pushes the help to the next line.
        if (s.size() >= column) return s + "\n" + std::string(column, ' ') + help + "\n";
        return s + std::string(column - s.size(), ' ') + help + "\n";
    };
    std::string s(p.help_before);
    const bool operands = std::any_of(p.options.begin(), p.options.end(), is_operand);
    if (operands) {
        s += "Positionals:\n";
        for (const OptionDescription& o : p.options)
            if (is_operand(o)) s += line(left_column(o), option_help(o));
        s += "\n";
    }
    s += "Options:\n";
    std::string_view group;
    for (const OptionDescription& o : p.options) {
        if (is_operand(o)) continue;
        group_heading(p, o, group, s, "\n");
        s += line(left_column(o), option_help(o));
    }
    s += "\n";
    return s + std::string(p.help_after);
}

std::string hanging_help(const ProgramDescription& p) {
    constexpr size_t column = 10;
    std::string s(p.help_before);
    std::string_view group;
    for (const OptionDescription& o : p.options) {
        group_heading(p, o, group, s, "");
        const std::string left = left_column(o);
        // A left part of 10 characters or more still gets one space, so "--tracks N" has its help
        // start one column late rather than touch it.
        s += left + (left.size() < column ? std::string(column - left.size(), ' ') : " ");
        const std::string help = option_help(o);
        for (const char c : help) {
            s += c;
            if (c == '\n') s += std::string(column, ' ');
        }
        s += "\n";
    }
    return s + std::string(p.help_after);
}

// The tag of an option's paragraph: ".B \-\-defaults", ".BI \-\-tracks " N"",
// ".B \-\-clock faithful\fR|\fPwide", ".I FILE", ".BR \-h ", " \-\-help".
std::string manual_tag(const OptionDescription& o) {
    if (is_operand(o)) return ".I " + roff(o.name);
    std::string name = roff(o.name);
    // .BR alternates bold and roman over its arguments, so the quoted comma comes out roman
    // between two bold names.
    if (!o.short_name.empty()) return ".BR " + roff(o.short_name) + " \", \" " + name;
    if (o.value.empty()) return ".B " + name;
    if (o.value.find('|') == std::string_view::npos)
        return ".BI " + name + " \" " + roff(o.value) + "\"";
    std::string choices;
    // The font changes go in after roff has run, as it would escape their backslashes;
    // "faithful|wide" becomes "faithful\fR|\fPwide".
    for (const char c : roff(o.value))
        choices += c == '|' ? std::string("\\fR|\\fP") : std::string(1, c);
    return ".B " + name + " " + choices;
}

std::string upper(std::string_view s) {
    return text::upper_case(s);
}

} // namespace

std::string roff(std::string_view text) {
    std::string s;
    bool line_start = true;
    for (const char c : text) {
        // The zero-width \& keeps the character from being first on its line, so ".5" is printed
        // instead of being read as a request.
        if (line_start && (c == '.' || c == '\'')) s += "\\&";
        if (c == '\\')
            s += "\\e";
        else if (c == '-')
            s += "\\-";
        else
            s += c;
        line_start = c == '\n';
    }
    return s;
}

std::string option_help(const OptionDescription& o) {
    return with_default(o.help, o.default_value);
}

std::string help_text(const ProgramDescription& p) {
    return p.layout == HelpLayout::columns ? columns_help(p) : hanging_help(p);
}

std::string manual_page(const ProgramDescription& p, std::string_view version) {
    std::string s = ".TH " + upper(p.name) + " " + std::to_string(p.section) + " " +
                    std::string(p.date) + " \"simdisque " + std::string(version) + "\" \"" +
                    std::string(p.manual_title) + "\"\n";
    s += p.manual_before;
    s += ".SH OPTIONS\n";
    std::string_view group;
    for (const OptionDescription& o : p.options) {
        if (p.grouped && o.group != group) {
            group = o.group;
            s += ".SS " + roff(group) + "\n";
        }
        s += ".TP\n" + manual_tag(o) + "\n";
        // The manual text is already roff and must not be escaped again, whereas the plain help is
        // escaped with its default in place.
        s += o.manual.empty() ? roff(option_help(o)) : with_default(o.manual, o.default_value);
        s += "\n";
    }
    s += p.manual_options_note;
    s += p.manual_after;
    return s;
}

// Only the long or operand name matches, not the short one; the pointer leads into the program's
// own table.
const OptionDescription* find_option(const ProgramDescription& p, std::string_view name) {
    for (const OptionDescription& o : p.options)
        if (o.name == name) return &o;
    return nullptr;
}

std::span<const ProgramDescription* const> programs() {
    // The array is static because the span returned only refers to it.
    static const ProgramDescription* const all[] = {&simdisque_program, &batch_program};
    return all;
}

} // namespace lab
