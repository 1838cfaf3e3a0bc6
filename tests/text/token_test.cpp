#include "text/token.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(token, a_token_is_written_out_whole_when_short_and_by_its_start_when_long) {
    const std::string nines(100000, '9');
    const std::string start(32, '9');
    std::string zeros;
    for (int i = 0; i < 8; ++i)
        zeros += "\\x00";
    struct Case {
        std::string token;
        std::string shortened;
        std::string quoted;
    };
    const Case cases[] = {
        {"12", "12", "\"12\""},
        {"", "", "\"\""},
        {std::string(40, 'x'), std::string(40, 'x'), "\"" + std::string(40, 'x') + "\""},
        {nines, start + "... (100000 characters)", "\"" + start + "...\" (100000 characters)"},
        // Control bytes, quotes and backslashes as \xNN: a message can neither move a
        // terminal's cursor nor leave its quotes ambiguous.
        {"a\tb\x1b[2J", "a\\x09b\\x1b[2J", "\"a\\x09b\\x1b[2J\""},
        {"say \"hi\"\\", "say \\x22hi\\x22\\x5c", "\"say \\x22hi\\x22\\x5c\""},
        // Eleven control bytes are 44 characters written out: past 40, cut at 32 written.
        {std::string(11, '\0'), zeros + "... (11 characters)",
         "\"" + zeros + "...\" (11 characters)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::shortened(c.token), c.shortened) << c.token.size();
        EXPECT_EQ(text::quoted(c.token), c.quoted) << c.token.size();
    }
}

TEST(token, printable_tells_how_many_characters_it_wrote_out) {
    size_t shown = 0;
    EXPECT_EQ(text::printable("ab\ncd", 4, shown), "ab");
    EXPECT_EQ(shown, 2u);
    EXPECT_EQ(text::printable("ab\ncd", 6, shown), "ab\\x0a");
    EXPECT_EQ(shown, 3u);
    EXPECT_EQ(text::cut("abc"), "abc...");
}

} // namespace
