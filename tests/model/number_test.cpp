/*
 * Checks the conversions between doubles and decimal text in both directions. Fixed cases pin the
 * exact texts with and without an exponent, then parse finite ones back to the same double. A
 * fixed-seed sweep holds the printf-based versions to std::to_chars, character for character. The
 * last test covers the reader: which texts it takes, which it refuses, and how it treats negative
 * zero.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/number.h"

namespace {

TEST(number, the_shortest_decimals_read_back_the_same_double) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* text;    // shortest
        // Null leaves out only the comparison with an expected text; the decimal form is still
        // made and read back below.
        const char* decimal; // shortest_decimal
    };
    const Case cases[] = {
        {0.1, "0.1", "0.1"},
        {1.0 / 3, "0.3333333333333333", "0.3333333333333333"},
        {100, "100", "100"},
        {60000.0 / 360, "166.66666666666666", "166.66666666666666"},
        {-2.5, "-2.5", "-2.5"},
        {-0.0, "-0", "-0"},
        {1500, "1500", "1500"},
        {1e-7, "1e-07", "0.0000001"},
        {1e22, "1e+22", "10000000000000000000000"},
        {1e300, "1e+300", nullptr},
        {5e-324, "5e-324", nullptr},
        {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
        {inf, "inf", "inf"},
        {-inf, "-inf", "-inf"},
        {std::nan(""), "nan", "nan"},
        {-std::nan(""), "nan", "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model::shortest(c.value), c.text) << c.text;
        if (c.decimal) {
            EXPECT_EQ(model::shortest_decimal(c.value), c.decimal) << c.text;
        }
        // NaN compares unequal to itself, so the read-back check could not hold for it; the
        // infinities stop at their texts too.
        if (!std::isfinite(c.value)) continue;
        for (const std::string& text :
             {model::shortest(c.value), model::shortest_decimal(c.value)}) {
            double back = 0;
            std::from_chars(text.data(), text.data() + text.size(), back);
            // This == cannot tell -0 from 0; the sign of zero is held by the "-0" texts above.
            EXPECT_EQ(back, c.value) << text;
        }
    }
}

// The page's standard library has no floating-point std::to_chars: its texts, found with
// snprintf and strtod, are std::to_chars's.
TEST(number, the_page_finds_the_same_texts_without_to_chars) {
    // Doubles over every magnitude, and the edges where fixed and scientific forms meet.
    std::vector<double> values = {0,
                                  -0.0,
                                  1,
                                  10,
                                  1e15,
                                  1e16,
                                  1e17,
                                  123456.0,
                                  1e-5,
                                  1e-4,
                                  0.001,
                                  1e21,
                                  1e22,
                                  5e-324,
                                  1.5e308,
                                  0.1,
                                  2.5e-7,
                                  1234567890123456789.0,
                                  9007199254740993.0};
    uint64_t state = 1;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        double v = 0;
        // The shift clears the sign bit, so the sign comes from i: odd keeps v, even negates it.
        // An exponent field of all ones gives an infinity or NaN, which isfinite drops.
        const uint64_t bits = state >> 1; // finite doubles of every exponent and sign
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(i % 2 ? v : -v);
        // Adds a value of at most three decimals, from 0 to 999.999: a remainder of 123456 gives
        // 123.456. Random bit patterns seldom have such short texts.
        values.push_back(static_cast<double>(state % 1000000) / 1000.0);
    }
    // Room for the longest fixed texts: 1.5e308 takes 309 digits, 5e-324 takes 326 characters.
    std::vector<char> text(1100);
    for (const double v : values) {
        // to_chars writes no terminating null, so the text ends at the returned ptr. It is copied
        // and compared before the next call reuses the buffer.
        const auto general = std::to_chars(text.data(), text.data() + text.size(), v);
        ASSERT_EQ(model::shortest_by_printf(v), std::string(text.data(), general.ptr)) << v;
        const auto fixed =
            std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
        ASSERT_EQ(model::shortest_decimal_by_printf(v), std::string(text.data(), fixed.ptr)) << v;
    }
}

TEST(number, numbers_are_read_whole_and_finite_and_zero_without_a_sign) {
    EXPECT_EQ(model::read_number("166.66666666666666"), 60000.0 / 360);
    EXPECT_EQ(model::read_number("1e3"), 1000);
    // Compared as text because -0 == 0 would pass as numbers.
    EXPECT_EQ(model::shortest(*model::read_number("-0")), "0");
    // The options' one syntax: a '+' and an exponent are taken.
    EXPECT_EQ(model::read_number("+1e-5"), 1e-5);
    // Trailing text, a leading space, non-finite names, overflow, nothing at all, and hexadecimal,
    // where a decimal parse would stop after the 0.
    for (const char* refused : {"1.5x", " 1", "nan", "inf", "1e999", "", "0x1"})
        EXPECT_FALSE(model::read_number(refused)) << refused;
}

} // namespace
