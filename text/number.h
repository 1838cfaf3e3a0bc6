// The numbers typed in options, on every command line and from Python: one syntax for all
// of them, so that a value one program takes is taken by every other.
//
//   [+|-] DIGITS [. [DIGITS]] [(e|E) [+|-] DIGITS]     or     [+|-] . DIGITS [exponent]
//
// "200", "+200", "007", "2e2", "0.5", ".5", "5.", "4e-1", "1E+3". Nothing else: no blank,
// no "0x", no "inf" or "nan", no thousands separator, no decimal comma. A whole-number
// option takes any text of the syntax whose value is whole ("2e2" is 200, "2.5e1" is 25) and
// refuses a fraction ("2.5"); a decimal option takes any, correctly rounded to the nearest
// double. Values are read exactly: a whole number is never rounded through a double.
//
// Request files and block traces keep their own documented field grammars (the faithful
// program's reader in engine/fichier_requetes.h, the modelled disk's in model/reading.h):
// what a file holds is not an option.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

enum class NumberRead {
    ok,
    not_a_number, // not in the syntax above
    not_whole,    // in the syntax, but with more decimal places than the option takes
    out_of_range, // in the syntax, but beyond what the value's type holds
};

// Whether the whole text is in the syntax.
bool number_syntax(std::string_view text);

// A whole number.
NumberRead read_whole(std::string_view text, int64_t& value);
// A whole number of 0 or more: a negative one is out of range ("-0" is 0).
NumberRead read_whole(std::string_view text, uint64_t& value);
// A number with at most `places` decimal places, counted in units of 10^-places: "1.5" with
// one place is 15, "15e-1" too, "1.25" is not_whole. read_whole is places = 0.
NumberRead read_fixed(std::string_view text, int places, int64_t& value);
// A decimal number, the double nearest to it; a value beyond the largest double is out of
// range, one too small for the smallest is 0. A zero is read as 0, never as -0, so that the
// text written back from it shows no sign.
NumberRead read_decimal(std::string_view text, double& value);

// The standard library's nearest double to a text of digits with at most one '.' and an
// exponent, without a sign (a reader has checked its grammar): std::from_chars where the
// library has its floating-point form, strtod where it does not (the page's, emscripten's,
// whose C library knows only the "C" locale and so reads '.' as the mark). `beyond`: the
// value lies past the largest double, or below the smallest and was rounded to 0. False when
// the text is not all read.
bool nearest_double(std::string_view unsigned_text, double& value, bool& beyond);

// "MIN..MAX" as the range messages name a range.
std::string range_text(int64_t least, int64_t most);
std::string range_text(uint64_t least, uint64_t most);
// The largest double as the range messages write it, "1.7976931348623157e308".
extern const char* const largest_decimal;

} // namespace text
