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

// A file name is bytes: one in Latin-1, or cut in a character, must not make the document
// invalid JSON.
TEST(json_string, a_byte_of_no_utf8_character_is_written_as_the_replacement_character) {
    struct Case {
        const char* text;
        const char* json;
    };
    const std::string r = "\xef\xbf\xbd"; // U+FFFD
    const Case cases[] = {
        {"bad\xff\xfe.trace", "\"bad\xef\xbf\xbd\xef\xbf\xbd.trace\""},
        {"caf\xe9", "\"caf\xef\xbf\xbd\""},                           // Latin-1
        {"\xc3", "\"\xef\xbf\xbd\""},                                 // cut at the end
        {"\xc3(", "\"\xef\xbf\xbd(\""},                               // no continuation
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                 // overlong '/'
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""}, // a surrogate
        {"\xf4\x90\x80\x80",
         "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""}, // past U+10FFFF
        {"\xe2\x82\xac \xf0\x9f\x92\xbe \xf4\x8f\xbf\xbf",
         "\"\xe2\x82\xac \xf0\x9f\x92\xbe \xf4\x8f\xbf\xbf\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::json_string(c.text), c.json) << c.text;
    EXPECT_EQ(text::json_string("\xef\xbf\xbd"), "\"" + r + "\"");
}

} // namespace
