#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "faithful/numbers.h"

namespace {

TEST(numbers, ticks_are_written_as_milliseconds_with_a_point) {
    struct Case {
        int64_t ticks;
        const char* text;
    };
    const Case cases[] = {{125, "12.5"}, {120, "12"},  {0, "0"},
                          {-15, "-1.5"}, {-5, "-0.5"}, {-30, "-3"}};
    for (const Case& c : cases)
        EXPECT_EQ(lab::ticks_as_ms(c.ticks), c.text) << c.ticks;
}

TEST(numbers, decimals_are_rounded_from_the_exact_binary_value) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.125, 2, "0.12"},                    // exactly halfway: to the even digit
        {0.375, 2, "0.38"},                    // exactly halfway: to the even digit
        {2.675, 2, "2.67"},                    // stored just below 2.675
        {1.005, 2, "1.00"},                    // stored just below 1.005
        {0.25, 1, "0.2"},                      // exactly halfway
        {2.5, 0, "2"},                         // exactly halfway
        {3.5, 0, "4"},                         // exactly halfway
        {-3.5, 2, "-3.50"},                    // the sign kept
        {1e20, 2, "100000000000000000000.00"}, // every whole digit, no exponent
        {inf, 2, "inf"},                       // no decimals to give
        {-inf, 1, "-inf"},                     // no decimals to give
    };
    for (const Case& c : cases)
        EXPECT_EQ(lab::fixed(c.value, c.decimals), c.text) << c.text;
    EXPECT_EQ(lab::fixed(1.7976931348623157e308, 2).size(), 309u + 3u);
    EXPECT_EQ(lab::two_decimals(-0.001), "0.00");
    EXPECT_EQ(lab::two_decimals(-0.0), "0.00");
    EXPECT_EQ(lab::two_decimals(55.333), "55.33");
    EXPECT_EQ(lab::significant(1234567.0, 4), "1.235e+06");
    EXPECT_EQ(lab::significant(0.000123456, 4), "0.0001235");
    EXPECT_EQ(lab::significant(2.5, 10), "2.5");
}

// The writers replace printf's "%.*f" and "%.*g", whose texts stored charts and tables
// hold: in the "C" locale, which the tests run in, they are the same bytes.
TEST(numbers, the_texts_are_printfs_in_the_c_locale) {
    std::vector<double> values = {0,        -0.0, 0.5,  1.5,  0.05, 0.15,   9.995,   99.95,   1e-5,
                                  999999.5, 1e15, 1e16, 1e17, 1e21, 5e-324, 1.5e308, 123456.0};
    uint64_t state = 7;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        double v = 0;
        const uint64_t bits = state >> 1; // finite doubles of every exponent
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(i % 2 ? v : -v);
        // Coordinates and milliseconds, many of them on a halfway point.
        values.push_back(static_cast<double>(state % 2000000) / 2000.0 - 300.0);
    }
    std::vector<char> text(400);
    for (const double v : values) {
        for (const int decimals : {0, 1, 2}) {
            std::snprintf(text.data(), text.size(), "%.*f", decimals, v);
            ASSERT_EQ(lab::fixed(v, decimals), text.data()) << v << " " << decimals;
        }
        for (const int digits : {4, 10}) {
            std::snprintf(text.data(), text.size(), "%.*g", digits, v);
            ASSERT_EQ(lab::significant(v, digits), text.data()) << v << " " << digits;
        }
    }
}

} // namespace
