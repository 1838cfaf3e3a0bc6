/*
 * Turns a list of values into its mean and the half-width of a 95 % confidence interval.
 * interval95 measures the spread, then asks student_t95 for the multiplier that n - 1 degrees of
 * freedom call for. That comes from two constant tables, with interpolation in 1/freedom past the
 * end of the first.
 */
#include "modelled/student.h"

#include <array>
#include <cmath>
#include <utility>

namespace lab::modelled {

namespace {

// t(0.975, n) for n = 1..30.
constexpr std::array<double, 30> small_freedom = {
    12.706204736, 4.302652730, 3.182446305, 2.776445105, 2.570581836, 2.446911851,
    2.364624252,  2.306004135, 2.262157163, 2.228138852, 2.200985160, 2.178812830,
    2.160368656,  2.144786688, 2.131449546, 2.119905299, 2.109815578, 2.100922040,
    2.093024054,  2.085963447, 2.079613845, 2.073873068, 2.068657610, 2.063898562,
    2.059538553,  2.055529439, 2.051830516, 2.048407142, 2.045229642, 2.042272456};

// Beyond 30, then the normal quantile as the limit.
constexpr std::array<std::pair<int, double>, 6> large_freedom = {{{40, 2.021075390},
                                                                  {50, 2.008559112},
                                                                  {60, 2.000297822},
                                                                  {80, 1.990063421},
                                                                  {100, 1.983971519},
                                                                  {120, 1.979930405}}};
constexpr double normal_975 = 1.959963985;

} // namespace

double student_t95(int freedom) {
    if (freedom < 1) freedom = 1;
    if (freedom <= 30) return small_freedom[static_cast<size_t>(freedom - 1)];
    int n0 = 30;
    double t0 = small_freedom.back();
    for (const auto& [n1, t1] : large_freedom) {
        if (freedom <= n1) {
            // For 35 degrees, between 30 and 40, x is (1/30 - 1/35) / (1/30 - 1/40) = 0.571, so
            // the result is 2.0423 - 0.571 * 0.0212 = 2.0302.
            const double x = (1.0 / n0 - 1.0 / freedom) / (1.0 / n0 - 1.0 / n1);
            return t0 + x * (t1 - t0);
        }
        n0 = n1;
        t0 = t1;
    }
    // From 120 to infinity, 1/freedom runs from 1/120 to 0.
    const double x = 1 - 120.0 / freedom;
    // At 240 degrees x is 0.5, which gives 1.96995, midway between the entry for 120 and the
    // limit.
    return t0 + x * (normal_975 - t0);
}

Interval interval95(const std::vector<double>& values) {
    Interval r;
    const size_t n = values.size();
    if (n == 0) return r;
    double sum = 0;
    for (const double v : values)
        sum += v;
    r.mean = sum / static_cast<double>(n);
    // One value has a mean but no spread: going on would divide by n - 1 = 0, so the half-width
    // stays 0.
    if (n < 2) return r;
    double squares = 0;
    for (const double v : values)
        squares += (v - r.mean) * (v - r.mean);
    const double s = std::sqrt(squares / static_cast<double>(n - 1));
    r.half_width = student_t95(static_cast<int>(n - 1)) * s / std::sqrt(static_cast<double>(n));
    return r;
}

} // namespace lab::modelled
