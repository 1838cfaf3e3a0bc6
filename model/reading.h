// Reading the modelled disk's text inputs (request files, block traces): bounded lines,
// fields, the numbers of their fields, and the message of a refusal. An option's number is
// read by the options' one syntax (text/number.h). A line is never longer
// than a fixed bound, so that a file without line ends (/dev/zero) is refused at its
// first line instead of filling the memory, and a bad token is quoted shortened, so that
// a message stays a line long whatever the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_reader.h"
#include "text/token.h"

namespace model {

// Bad input: a file's line, an option's value. The message names the place and the
// reason ("requests.txt:3: block 9000 is beyond the disk (0..8639)"); the front ends
// print it and exit with status 2.
class BadInput : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The longest line a reader takes, its line end apart.
inline constexpr size_t max_line_chars = 4096;

// A token as a message quotes it (text/token.h): in double quotes, control bytes, quotes and
// backslashes written as \xNN, and a long one cut to its first 32 characters written out
// with its length told.
using text::quoted;

// Lines of a text input one at a time, counted from 1. A UTF-8 byte-order mark at the
// start is skipped (many Windows editors write one), and a Windows line end is taken as
// a line end.
class LineReader {
  public:
    LineReader(std::istream& in, std::string name);
    // The next line, without its line end; false at the end of the input. Throws BadInput
    // on a line longer than max_line_chars and on a read error.
    bool next(std::string_view& line);
    uint64_t number() const { return lines_.number(); }
    const std::string& name() const { return name_; }
    // "NAME:LINE: reason", thrown.
    [[noreturn]] void fail(const std::string& reason) const;

  private:
    text::BoundedLines lines_;
    std::string name_;
};

// Fields separated by spaces or tabs (not \v or \f), a '#' and the rest of the line
// dropped when comments is set.
std::vector<std::string_view> blank_fields(std::string_view line, bool comments);
// Fields separated by commas, each trimmed of the spaces and tabs around it.
std::vector<std::string_view> comma_fields(std::string_view line);

// The fields' numbers, as the formats document them (no exponent: a trace's field is
// never one).
enum class Parsed { ok, not_a_number, out_of_range };

// A whole number in decimal digits, nothing else (no sign, no blank).
Parsed parse_whole(std::string_view text, uint64_t& value);
// A decimal number: digits with at most one point and at least one digit ("12", "0.25",
// ".5", "3."), an optional leading '-', no exponent; correctly rounded to a double.
Parsed parse_decimal(std::string_view text, double& value);
// A decimal number as above without a sign, counted in units of 10^-decimals of itself
// ("1.5" with 3 decimals is 1500); digits beyond those places are dropped.
Parsed parse_fixed(std::string_view text, int decimals, int64_t& value);

} // namespace model
