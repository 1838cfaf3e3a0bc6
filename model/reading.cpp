#include "model/reading.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "text/number.h"

namespace model {

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Appends a digit to value unless it would leave limit.
bool push_digit(uint64_t& value, char c, uint64_t limit) {
    const auto d = static_cast<uint64_t>(c - '0');
    if (value > (limit - d) / 10) return false;
    value = value * 10 + d;
    return true;
}

} // namespace

LineReader::LineReader(std::istream& in, std::string name)
    : lines_(in, max_line_chars, text::LineEdges::windows), name_(std::move(name)) {}

bool LineReader::next(std::string_view& line) {
    switch (lines_.next(line)) {
    case text::LineRead::line:
        return true;
    case text::LineRead::end:
        return false;
    case text::LineRead::too_long:
        fail("the line is longer than " + std::to_string(max_line_chars) +
             " characters: is this a text file?");
    case text::LineRead::read_error:
        break;
    }
    fail("cannot read the file");
}

void LineReader::fail(const std::string& reason) const {
    throw BadInput(name_ + ":" + std::to_string(lines_.number()) + ": " + reason);
}

std::vector<std::string_view> blank_fields(std::string_view line, bool comments) {
    if (comments) line = line.substr(0, line.find('#'));
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::vector<std::string_view> comma_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t comma = line.find(',');
        fields.push_back(trimmed(line.substr(0, comma)));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

Parsed parse_whole(std::string_view text, uint64_t& value) {
    if (text.empty()) return Parsed::not_a_number;
    for (const char c : text)
        if (!digit(c)) return Parsed::not_a_number;
    uint64_t v = 0;
    for (const char c : text)
        if (!push_digit(v, c, std::numeric_limits<uint64_t>::max())) return Parsed::out_of_range;
    value = v;
    return Parsed::ok;
}

Parsed parse_decimal(std::string_view text, double& value) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    size_t digits = 0;
    size_t points = 0;
    for (const char c : text) {
        if (digit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return Parsed::not_a_number;
    }
    if (digits == 0 || points > 1) return Parsed::not_a_number;
    double v = 0;
    bool beyond = false;
    if (!text::nearest_double(text, v, beyond)) return Parsed::not_a_number;
    if (beyond || !std::isfinite(v)) return Parsed::out_of_range;
    value = negative ? -v : v;
    return Parsed::ok;
}

Parsed parse_fixed(std::string_view text, int decimals, int64_t& value) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && fraction.empty()) return Parsed::not_a_number;
    for (const std::string_view part : {whole, fraction})
        for (const char c : part)
            if (!digit(c)) return Parsed::not_a_number;
    constexpr auto limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t v = 0;
    for (const char c : whole)
        if (!push_digit(v, c, limit)) return Parsed::out_of_range;
    for (int i = 0; i < decimals; ++i) {
        const auto place = static_cast<size_t>(i);
        const char c = place < fraction.size() ? fraction[place] : '0';
        if (!push_digit(v, c, limit)) return Parsed::out_of_range;
    }
    value = static_cast<int64_t>(v);
    return Parsed::ok;
}

} // namespace model
