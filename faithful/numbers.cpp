#include "faithful/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace lab {

namespace {

// A double's fixed form has at most 309 digits before the point.
constexpr int max_decimals = 17;
using TextBuffer = std::array<char, 320 + max_decimals>;

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::string written(double v, bool fixed_form, int precision) {
    TextBuffer t{};
    const auto format = fixed_form ? std::chars_format::fixed : std::chars_format::general;
    const auto r = std::to_chars(t.data(), t.data() + t.size(), v, format, precision);
    if (r.ec != std::errc()) return "nan";
    return std::string(t.data(), r.ptr);
}

#else

// The page's standard library has no floating-point std::to_chars; its C library has no
// locales beyond "C", so printf's decimal mark there is always a point.
std::string written(double v, bool fixed_form, int precision) {
    TextBuffer t{};
    const char* form = fixed_form ? "%.*f" : "%.*g";
    const int n = std::snprintf(t.data(), t.size(), form, precision, v);
    if (n < 0 || static_cast<size_t>(n) >= t.size()) return "nan";
    return std::string(t.data(), static_cast<size_t>(n));
}

#endif

} // namespace

std::string ticks_as_ms(int64_t ticks) {
    std::string s = ticks < 0 && ticks > -10 ? "-0" : std::to_string(ticks / 10);
    if (ticks % 10 != 0) {
        s += '.';
        s += std::to_string(std::llabs(ticks % 10));
    }
    return s;
}

std::string two_decimals(double v) {
    std::string s = fixed(v, 2);
    if (s == "-0.00") s = "0.00";
    return s;
}

std::string fixed(double v, int decimals) {
    return written(v, true, std::clamp(decimals, 0, max_decimals));
}

std::string significant(double v, int digits) {
    return written(v, false, std::clamp(digits, 0, max_decimals));
}

} // namespace lab
