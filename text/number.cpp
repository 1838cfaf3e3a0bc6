#include "text/number.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace text {

const char* const largest_decimal = "1.7976931348623157e308";

namespace {

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// An exponent past this is past every double and every 64-bit number, however many digits
// the text gives before it: kept there, so that "1e99999999999999999999" reads as huge.
constexpr int64_t exponent_bound = 1000000;

// A number of the syntax taken apart: its sign, the digits before and after the point, and
// the exponent.
struct NumberParts {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
    int64_t exponent = 0;
};

bool scan(std::string_view t, NumberParts& p) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) p.negative = t[i++] == '-';
    const size_t whole_start = i;
    while (i < t.size() && digit(t[i]))
        ++i;
    p.whole = t.substr(whole_start, i - whole_start);
    if (i < t.size() && t[i] == '.') {
        const size_t fraction_start = ++i;
        while (i < t.size() && digit(t[i]))
            ++i;
        p.fraction = t.substr(fraction_start, i - fraction_start);
    }
    if (p.whole.empty() && p.fraction.empty()) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool below = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) below = t[i++] == '-';
        const size_t exponent_start = i;
        int64_t e = 0;
        for (; i < t.size() && digit(t[i]); ++i)
            e = std::min(exponent_bound, e * 10 + (t[i] - '0'));
        if (i == exponent_start) return false;
        p.exponent = below ? -e : e;
    }
    return i == t.size();
}

// The digit at place k of the digits before and after the point, read as one string.
char digit_at(const NumberParts& p, size_t k) {
    return k < p.whole.size() ? p.whole[k] : p.fraction[k - p.whole.size()];
}

// The magnitude in units of 10^-places, exactly.
NumberRead magnitude(const NumberParts& p, int places, uint64_t& value) {
    const size_t count = p.whole.size() + p.fraction.size();
    size_t first = 0; // the first significant digit
    while (first < count && digit_at(p, first) == '0')
        ++first;
    value = 0;
    if (first == count) return NumberRead::ok;
    // The value is digits[first, end) x 10^shift.
    size_t end = count;
    int64_t shift = p.exponent - static_cast<int64_t>(p.fraction.size()) + places;
    if (shift < 0) {
        const auto dropped = static_cast<uint64_t>(-shift);
        const size_t significant = count - first;
        if (dropped >= significant) return NumberRead::not_whole;
        end = count - static_cast<size_t>(dropped);
        for (size_t k = end; k < count; ++k)
            if (digit_at(p, k) != '0') return NumberRead::not_whole;
        shift = 0;
    }
    // 10^20 is past 2^64.
    if (static_cast<int64_t>(end - first) + shift > 20) return NumberRead::out_of_range;
    constexpr uint64_t most = std::numeric_limits<uint64_t>::max();
    uint64_t v = 0;
    for (size_t k = first; k < end; ++k) {
        const auto d = static_cast<uint64_t>(digit_at(p, k) - '0');
        if (v > (most - d) / 10) return NumberRead::out_of_range;
        v = v * 10 + d;
    }
    for (int64_t k = 0; k < shift; ++k) {
        if (v > most / 10) return NumberRead::out_of_range;
        v *= 10;
    }
    value = v;
    return NumberRead::ok;
}

// The power of ten of the first significant digit ("250" 2, "0.05" -2); 0 for a zero.
int64_t leading_power(const NumberParts& p) {
    for (size_t k = 0; k < p.whole.size(); ++k)
        if (p.whole[k] != '0') return static_cast<int64_t>(p.whole.size() - k - 1) + p.exponent;
    for (size_t k = 0; k < p.fraction.size(); ++k)
        if (p.fraction[k] != '0') return -static_cast<int64_t>(k + 1) + p.exponent;
    return 0;
}

} // namespace

bool number_syntax(std::string_view text) {
    NumberParts p;
    return scan(text, p);
}

NumberRead read_fixed(std::string_view text, int places, int64_t& value) {
    NumberParts p;
    if (!scan(text, p)) return NumberRead::not_a_number;
    uint64_t m = 0;
    if (const NumberRead r = magnitude(p, places, m); r != NumberRead::ok) return r;
    constexpr auto most = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (m > most + (p.negative ? 1 : 0)) return NumberRead::out_of_range;
    // INT64_MIN's magnitude is one past INT64_MAX: negated in unsigned arithmetic.
    value = p.negative ? static_cast<int64_t>(0 - m) : static_cast<int64_t>(m);
    return NumberRead::ok;
}

NumberRead read_whole(std::string_view text, int64_t& value) {
    return read_fixed(text, 0, value);
}

NumberRead read_whole(std::string_view text, uint64_t& value) {
    NumberParts p;
    if (!scan(text, p)) return NumberRead::not_a_number;
    uint64_t m = 0;
    if (const NumberRead r = magnitude(p, 0, m); r != NumberRead::ok) return r;
    if (p.negative && m != 0) return NumberRead::out_of_range;
    value = m;
    return NumberRead::ok;
}

bool nearest_double(std::string_view unsigned_text, double& value, bool& beyond) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const char* last = unsigned_text.data() + unsigned_text.size();
    const auto [end, error] = std::from_chars(unsigned_text.data(), last, value);
    beyond = error == std::errc::result_out_of_range;
    return beyond || (error == std::errc() && end == last);
#else
    const std::string copy(unsigned_text);
    char* end = nullptr;
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    beyond = std::isinf(value) || (value == 0 && errno == ERANGE);
    return end == copy.c_str() + copy.size();
#endif
}

NumberRead read_decimal(std::string_view text, double& value) {
    NumberParts p;
    if (!scan(text, p)) return NumberRead::not_a_number;
    // Read without its sign: std::from_chars takes no '+'.
    const std::string_view unsigned_text = text.substr(text[0] == '+' || text[0] == '-' ? 1 : 0);
    double v = 0;
    bool beyond = false;
    if (!nearest_double(unsigned_text, v, beyond)) return NumberRead::not_a_number;
    if (beyond) {
        // Past the largest double, or below the smallest, which rounds to 0.
        if (leading_power(p) > 0) return NumberRead::out_of_range;
        v = 0;
    }
    if (!std::isfinite(v)) return NumberRead::out_of_range;
    value = v == 0 ? 0.0 : (p.negative ? -v : v);
    return NumberRead::ok;
}

std::string range_text(int64_t least, int64_t most) {
    return std::to_string(least) + ".." + std::to_string(most);
}

std::string range_text(uint64_t least, uint64_t most) {
    return std::to_string(least) + ".." + std::to_string(most);
}

} // namespace text
