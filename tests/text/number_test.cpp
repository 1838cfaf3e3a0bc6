#include "text/number.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using text::NumberRead;

constexpr NumberRead ok = NumberRead::ok;
constexpr NumberRead bad = NumberRead::not_a_number;
constexpr NumberRead fraction = NumberRead::not_whole;
constexpr NumberRead range = NumberRead::out_of_range;

TEST(number, the_syntax_takes_signs_points_and_exponents_and_nothing_else) {
    for (const char* t : {"200", "+200", "-3", "007", "2e2", "2E2", "2e+2", "25e-1", "0.5", ".5",
                          "5.", "4e-1", "+.5e1", "-0"})
        EXPECT_TRUE(text::number_syntax(t)) << t;
    for (const char* t : {"", "+", "-", ".", "e2", "1e", "1e+", "0x10", " 1", "1 ", "1,5", "++1",
                          "1..2", "1.2.3", "inf", "nan", "1e2.5", "1_000", "\xef\xbc\x91"})
        EXPECT_FALSE(text::number_syntax(t)) << t;
}

TEST(number, a_whole_number_is_read_exactly_whatever_its_form) {
    struct Case {
        const char* text;
        NumberRead result;
        int64_t value;
    };
    const Case cases[] = {
        {"200", ok, 200},
        {"+200", ok, 200},
        {"2e2", ok, 200},
        {"2.5e1", ok, 25},
        {"2500e-2", ok, 25},
        {"0.0e99999999999999999999", ok, 0},
        {"-0", ok, 0},
        {"-9223372036854775808", ok, std::numeric_limits<int64_t>::min()},
        {"9223372036854775807", ok, std::numeric_limits<int64_t>::max()},
        // Past a double's 53 bits: no rounding.
        {"9007199254740993", ok, 9007199254740993},
        {"9.007199254740993e15", ok, 9007199254740993},
        {"9223372036854775808", range, 0},
        {"1e19", range, 0},
        {"1e99999999999999999999", range, 0},
        {"99999999999999999999", range, 0},
        {"2.5", fraction, 0},
        {"1e-1", fraction, 0},
        {"1e-400", fraction, 0},
        {"1.5e400", range, 0},
        {"1.", ok, 1},
        {"x", bad, 0},
        {"1e3 ", bad, 0},
    };
    for (const Case& c : cases) {
        int64_t v = 0;
        EXPECT_EQ(text::read_whole(c.text, v), c.result) << c.text;
        if (c.result == ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(number, an_unsigned_whole_number_reaches_two_to_the_64_minus_one) {
    uint64_t v = 0;
    EXPECT_EQ(text::read_whole("18446744073709551615", v), ok);
    EXPECT_EQ(v, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(text::read_whole("1.8446744073709551615e19", v), ok);
    EXPECT_EQ(v, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(text::read_whole("18446744073709551616", v), range);
    EXPECT_EQ(text::read_whole("-1", v), range);
    EXPECT_EQ(text::read_whole("-0", v), ok);
    EXPECT_EQ(v, 0u);
}

TEST(number, fixed_places_count_tenths_and_refuse_finer_ones) {
    struct Case {
        const char* text;
        NumberRead result;
        int64_t tenths;
    };
    const Case cases[] = {{"12.5", ok, 125},
                          {"125e-1", ok, 125},
                          {"1.25e1", ok, 125},
                          {"-0.5", ok, -5},
                          {"4", ok, 40},
                          {"0.25", fraction, 0},
                          {"1e-2", fraction, 0},
                          {"922337203685477580.7", ok, INT64_MAX},
                          {"922337203685477580.8", range, 0}};
    for (const Case& c : cases) {
        int64_t v = 0;
        EXPECT_EQ(text::read_fixed(c.text, 1, v), c.result) << c.text;
        if (c.result == ok) {
            EXPECT_EQ(v, c.tenths) << c.text;
        }
    }
}

TEST(number, a_decimal_is_the_nearest_double_and_never_infinite) {
    struct Case {
        const char* text;
        NumberRead result;
        double value;
    };
    const Case cases[] = {
        {"1e-5", ok, 1e-5},
        {"+4e3", ok, 4000},
        {"0.1", ok, 0.1},
        {".5", ok, 0.5},
        {"5.", ok, 5},
        {"-2.5", ok, -2.5},
        {"5e-324", ok, 5e-324},
        {"1e-400", ok, 0},
        {"1.7976931348623157e308", ok, std::numeric_limits<double>::max()},
        {"1e309", range, 0},
        {"-1e309", range, 0},
        {"0x1p3", bad, 0},
        {"inf", bad, 0},
        {"nan", bad, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(text::read_decimal(c.text, v), c.result) << c.text;
        if (c.result == ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // 311 digits, as a seek figure was typed, and a zero keeps no sign.
    double v = -1;
    EXPECT_EQ(text::read_decimal(std::string(311, '9'), v), range);
    EXPECT_EQ(text::read_decimal("-0", v), ok);
    EXPECT_FALSE(std::signbit(v));
}

} // namespace
