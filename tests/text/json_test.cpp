#include "text/json.h"

#include <gtest/gtest.h>

namespace {

TEST(json_string, quotes_backslashes_and_control_bytes_are_escaped_and_nothing_else) {
    struct Case {
        const char* text;
        const char* json;
    };
    const Case cases[] = {
        {"FIFO", "\"FIFO\""},
        {"", "\"\""},
        {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {"a\nb\tc\x1f", "\"a\\u000ab\\u0009c\\u001f\""},
        {"d\xc3\xa9j\xc3\xa0 \x7f", "\"d\xc3\xa9j\xc3\xa0 \x7f\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::json_string(c.text), c.json) << c.text;
    EXPECT_EQ(text::json_string(std::string_view("a\0b", 3)), "\"a\\u0000b\"");
}

} // namespace
