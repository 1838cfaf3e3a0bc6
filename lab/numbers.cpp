#include "lab/numbers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace lab {

std::string ticks_as_ms(int64_t ticks) {
    std::string s = ticks < 0 && ticks > -10 ? "-0" : std::to_string(ticks / 10);
    if (ticks % 10 != 0) {
        s += '.';
        s += std::to_string(std::llabs(ticks % 10));
    }
    return s;
}

std::string two_decimals(double v) {
    std::array<char, 512> buffer{}; // the largest double has 309 digits
    const int n = std::snprintf(buffer.data(), buffer.size(), "%.2f", v);
    if (n < 0) return "nan";
    std::string s(buffer.data(), std::min(static_cast<size_t>(n), buffer.size() - 1));
    if (s == "-0.00") s = "0.00";
    return s;
}

} // namespace lab
