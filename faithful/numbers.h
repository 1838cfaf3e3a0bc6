// The numbers the lab writes for a script or a reader in English: a decimal point, never
// the screens' comma (the program's screens write "12,5" in the faithful modules), and
// never the host's: a Python session or a notebook may have set a locale whose decimal
// mark is a comma, and these texts do not follow it.
#pragma once

#include <cstdint>
#include <string>

namespace lab {

// Ticks (0.1 ms) as milliseconds, the tenth shown only when there is one: 125 is "12.5",
// 120 is "12", -5 is "-0.5".
std::string ticks_as_ms(int64_t ticks);

// Two decimals after a decimal point, every digit of the whole part kept and no sign on
// a zero: "80.00", "0.30", "-3.50", and "0.00" for -0.001.
std::string two_decimals(double v);

// The texts of printf's "%.*f" and "%.*g" in the "C" locale, whatever the process's
// locale: `decimals` digits after the point (0 to 17), correctly rounded ("2.50", "3"),
// and up to `digits` significant digits without trailing zeros ("0.1235", "1e+07").
std::string fixed(double v, int decimals);
std::string significant(double v, int digits);

} // namespace lab
