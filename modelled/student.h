// Student's t intervals over a few replications of a run: the sweep's error bars.
#pragma once

#include <vector>

namespace lab::modelled {

// The two-sided 95 % quantile of Student's t with `freedom` degrees of freedom
// (t such that P(|T| <= t) = 0.95): 12.706 for 1, 2.262 for 9, 1.960 as freedom grows.
// Tabled exactly up to 30 and at 40, 50, 60, 80, 100, 120; between those, interpolated
// linearly in 1/freedom, the standard reading of such a table. freedom >= 1.
double student_t95(int freedom);

struct Interval {
    double mean = 0;
    double half_width = 0; // of the 95 % interval for the mean; 0 for fewer than 2 values
};

// The mean of the values and the half-width t * s / sqrt(n) of its 95 % interval, s the
// sample standard deviation (n - 1 in the denominator).
Interval interval95(const std::vector<double>& values);

} // namespace lab::modelled
