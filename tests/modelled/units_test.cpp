// The lab's own arithmetic and pictures, apart from any run: Student's quantiles, the
// intervals, the numbers' texts, the charts' XML.
#include <gtest/gtest.h>

#include <cmath>
#include <expat.h>
#include <string>

#include "modelled/charts.h"
#include "modelled/numbers.h"
#include "modelled/student.h"

namespace {

using namespace lab::modelled;

// P(|T| <= t) for Student's t with n degrees of freedom, by Simpson's rule on its density:
// a path of its own, so that the table is checked and not restated.
double coverage(double t, int n) {
    const double nu = n;
    const double c =
        std::exp(std::lgamma((nu + 1) / 2) - std::lgamma(nu / 2)) / std::sqrt(nu * std::acos(-1.0));
    const auto density = [&](double x) { return c * std::pow(1 + x * x / nu, -(nu + 1) / 2); };
    constexpr int steps = 20000;
    const double h = t / steps;
    double sum = density(0) + density(t);
    for (int i = 1; i < steps; ++i)
        sum += density(i * h) * (i % 2 ? 4 : 2);
    return 2 * sum * h / 3;
}

TEST(student, tabled_quantiles_cover_95_percent_and_interpolated_ones_nearly) {
    for (const int n : {1, 2, 3, 5, 9, 10, 19, 29, 30, 40, 60, 100, 120})
        EXPECT_NEAR(coverage(student_t95(n), n), 0.95, n == 1 ? 2e-6 : 1e-7) << n;
    for (const int n : {31, 35, 45, 70, 90, 110, 200, 1000})
        EXPECT_NEAR(coverage(student_t95(n), n), 0.95, 1e-4) << n;
    EXPECT_NEAR(student_t95(1000000), 1.96, 1e-3);
}

TEST(student, interval_of_stated_values) {
    // 1..5: mean 3, sample deviation sqrt(2.5), t(4) = 2.776445105: 2.776445105 / sqrt(2).
    const Interval i = interval95({1, 2, 3, 4, 5});
    EXPECT_DOUBLE_EQ(i.mean, 3);
    EXPECT_NEAR(i.half_width, 1.963243161, 1e-8);
    EXPECT_EQ(interval95({7}).half_width, 0);
    EXPECT_EQ(interval95({4, 4, 4}).half_width, 0);
}

TEST(numbers, two_decimals_round_and_never_sign_a_zero) {
    struct Case {
        double v;
        const char* two;
    };
    for (const Case& c : {Case{40, "40.00"}, Case{0.1 + 0.2, "0.30"}, Case{-0.0, "0.00"},
                          Case{-0.001, "0.00"}, Case{2.675, "2.67"}, Case{-3.5, "-3.50"}})
        EXPECT_EQ(two_decimals(c.v), c.two) << c.v;
    // The largest doubles keep every digit: a figure is never cut short.
    EXPECT_EQ(two_decimals(1e300).size(), 301u + 3u);
}

bool well_formed(const std::string& text) {
    XML_Parser p = XML_ParserCreate("UTF-8");
    const bool ok = XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_ERROR;
    XML_ParserFree(p);
    return ok;
}

TEST(charts, any_name_or_file_gives_well_formed_pictures) {
    CdfChart cdf{"a <title> & \"more\"", "trace \xff\x01.txt\nsecond line", {}, ""};
    cdf.curves.push_back({"A&B", "#102030", {1, 2, 2, 3, 100}, 2, 100, 100});
    cdf.curves.push_back({"empty", "#000000", {}, 0, 0, 0});
    const std::string c = cdf_svg(cdf);
    EXPECT_TRUE(well_formed(c)) << c;
    EXPECT_NE(c.find("A&amp;B"), std::string::npos);
    LoadChart load{"load", "x", "bars", {}};
    load.curves.push_back({"P<1>", "#ff0000", {{10, 5, 1}, {20, 8000, 3000}}});
    const std::string l = load_svg(load);
    EXPECT_TRUE(well_formed(l)) << l;
    // 5 to 11000 ms: more than a factor of 30, so by decades, with whole labels.
    EXPECT_NE(l.find("log scale"), std::string::npos);
    EXPECT_NE(l.find(">10000<"), std::string::npos);
}

// A response past 10^308 puts the time axis's last decade past the largest double: the
// axis stops at the largest double, its decades labelled, the curve across it.
TEST(charts, a_response_near_the_largest_double_keeps_the_time_axis) {
    CdfChart cdf{"t", "d", {}, ""};
    cdf.curves.push_back({"P", "#000000", {1, 1.5e308}, 1, 1.5e308, 1.5e308});
    const std::string c = cdf_svg(cdf);
    EXPECT_NE(c.find(">1e+308<"), std::string::npos) << c;
    EXPECT_EQ(c.find("inf"), std::string::npos) << c;
    EXPECT_EQ(c.find("nan"), std::string::npos) << c;
}

TEST(charts, a_million_responses_stay_a_few_thousand_points) {
    CdfChart cdf{"t", "d", {}, ""};
    std::vector<double> r(1000000);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = 1 + static_cast<double>(i) * 1e-3;
    cdf.curves.push_back({"P", "#000000", r, 500, 950, 990});
    EXPECT_LT(cdf_svg(cdf).size(), 200000u);
}

} // namespace
