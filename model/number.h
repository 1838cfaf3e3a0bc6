// Numbers as the tools write and read them for scripts and readers: the shortest decimal
// that reads back the same double ("0.2", "3", "383"), in the general form or without an
// exponent, and a strict reading of one. The one writer of these texts: the modelled
// disk's own texts, the lab's JSON, CSV and tables, and the page's build, whose standard
// library has no floating-point std::to_chars, all use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace model {

// The shortest decimal that reads back as the same double, as std::to_chars writes it
// ("0.1", "1e+300", "-0"); "nan", "inf" and "-inf" for the values that have no decimal.
std::string shortest(double value);

// The same digits never with an exponent, so that every number reader takes them ("0.0000001",
// "1500", "-0").
std::string shortest_decimal(double value);

// Both texts found with snprintf and strtod alone, for a standard library without the
// floating-point std::to_chars; held to std::to_chars's texts by a test. They follow the
// locale's decimal mark, and are right only in the "C" locale, the page's only one.
std::string shortest_by_printf(double value);
std::string shortest_decimal_by_printf(double value);

// The whole text as a finite decimal number in the options' one syntax (text/number.h:
// "8", "+0.400", "1e3"), or nothing: no spaces, no trailing characters, no "inf" or "nan",
// nothing beyond the largest double. A typed "-0" is read as 0: every number read so is a
// magnitude, whose text shows no sign on zero.
std::optional<double> read_number(std::string_view text);

} // namespace model
