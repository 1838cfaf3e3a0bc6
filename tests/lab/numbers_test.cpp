#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lab/numbers.h"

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

} // namespace
