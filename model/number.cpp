#include "model/number.h"

#include "text/number.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace model {

namespace {

std::string no_decimal(double v) {
    if (std::isnan(v)) return "nan";
    return v < 0 ? "-inf" : "inf";
}

// A finite double as its shortest digits: value = 0.d1d2d3... x 10^(exponent + 1), the
// first digit not 0 unless the value is.
struct digits_of {
    bool negative = false;
    std::string digits; // "0" for zero
    int exponent = 0;   // of the first digit
};

// Whether a text "%.*e" wrote reads back as v, as strtod would read it. A mantissa of at
// most 2^53 and a power of ten of at most 10^22 are each a double exactly, and one IEEE
// multiplication or division rounds their product or quotient once, to the double nearest
// the text (Clinger's fast path, "How to read floating point numbers accurately", 1990):
// nearly every figure a run writes is read back so, without strtod, which the page's C
// library works in long doubles of software.
bool reads_back(const char* text, double v) {
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* c = text;
    const bool negative = *c == '-';
    if (negative) ++c;
    uint64_t mantissa = 0;
    int decimals = 0;
    bool point = false;
    for (; *c != 'e'; ++c) {
        if (*c == '.') {
            point = true;
            continue;
        }
        mantissa = mantissa * 10 + static_cast<uint64_t>(*c - '0');
        if (point) ++decimals;
    }
    const int power = std::atoi(c + 1) - decimals;
    if (mantissa > (uint64_t{1} << 53) || power < -22 || power > 22)
        return std::strtod(text, nullptr) == v;
    const double m = static_cast<double>(mantissa);
    const double r = power >= 0 ? m * powers[power] : m / powers[-power];
    return (negative ? -r : r) == v;
}

digits_of shortest_digits(double v) {
    // The fewest significant digits that read back as v, from the correctly rounded
    // scientific forms. Every decimal of 15 digits or fewer reads back as itself among the
    // normal doubles (DBL_DIG), so one whose shortest form has 15 digits or fewer rounds to
    // that form at 15 digits, zeros after it: only 15, 16 and 17 digits need trying, where a
    // C library that reads and writes in long doubles (the page's) takes long over each. A
    // subnormal double holds fewer digits, and every length is tried.
    char text[40];
    const int first = std::isnormal(v) ? 14 : 0;
    // 17 digits read back as every double.
    for (int precision = first; precision <= 16; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, v);
        if (precision == 16 || reads_back(text, v)) break;
    }
    digits_of d;
    std::string s = text;
    d.negative = s[0] == '-';
    if (d.negative) s.erase(0, 1);
    const size_t e = s.find('e');
    d.exponent = std::atoi(s.c_str() + e + 1);
    d.digits = s.substr(0, e);
    if (d.digits.size() > 1) d.digits.erase(1, 1); // the point
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// The digits without an exponent.
std::string fixed_form(const digits_of& d, double v) {
    const auto n = static_cast<int>(d.digits.size());
    if (d.digits == "0") return "0";
    if (d.exponent >= n - 1) {
        // A whole number: of the texts as short, the exact one (1234567890123456768, not
        // ...800) is the nearest, as std::to_chars writes it.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(v));
        return whole;
    }
    if (d.exponent >= 0)
        return d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." +
               d.digits.substr(static_cast<size_t>(d.exponent + 1));
    return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
}

} // namespace

std::string shortest_by_printf(double value) {
    if (!std::isfinite(value)) return no_decimal(value);
    const digits_of d = shortest_digits(value);
    const std::string sign = d.negative ? "-" : "";
    if (d.digits == "0") return sign + "0";
    std::string scientific = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        scientific += '.';
        scientific += d.digits.substr(1);
    }
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    scientific += power;
    const std::string fixed = fixed_form(d, value);
    // As std::to_chars: the shorter form, fixed when they are as long.
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string shortest_decimal_by_printf(double value) {
    if (!std::isfinite(value)) return no_decimal(value);
    const digits_of d = shortest_digits(value);
    return (d.negative ? "-" : "") + fixed_form(d, value);
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::string shortest(double value) {
    if (!std::isfinite(value)) return no_decimal(value);
    std::array<char, 32> text{};
    const auto r = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), r.ptr);
}

std::string shortest_decimal(double value) {
    if (!std::isfinite(value)) return no_decimal(value);
    // A double's fixed form has at most 309 digits before the point and 1074 after it.
    std::array<char, 1100> text{};
    const auto r =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return std::string(text.data(), r.ptr);
}

#else

// A standard library without the floating-point std::to_chars (the page's): the same
// texts by another road. snprintf and strtod follow the locale's decimal mark, but the
// page's C library knows no locale beyond "C": there they always use a point.
std::string shortest(double value) {
    return shortest_by_printf(value);
}

std::string shortest_decimal(double value) {
    return shortest_decimal_by_printf(value);
}

#endif

std::optional<double> read_number(std::string_view text) {
    double value = 0;
    if (text::read_decimal(text, value) != text::NumberRead::ok) return std::nullopt;
    return value;
}

} // namespace model
