#include "text/case.h"

#include <gtest/gtest.h>

namespace {

TEST(case_folding, ascii_letters_alone_are_folded) {
    EXPECT_EQ(text::lower_case("C-LOOK:2e1"), "c-look:2e1");
    EXPECT_EQ(text::upper_case("sstf,vr:0.2"), "SSTF,VR:0.2");
    // The bytes of UTF-8 (and of any other code) are left alone, whatever the locale.
    EXPECT_EQ(text::upper_case("d\xc3\xa9j\xe9"), "D\xc3\xa9J\xe9");
    EXPECT_TRUE(text::same_ignoring_case("Fifo", "FIFO"));
    EXPECT_TRUE(text::same_ignoring_case("", ""));
    EXPECT_FALSE(text::same_ignoring_case("fifo", "fif"));
    EXPECT_FALSE(text::same_ignoring_case("\xc3\xa9", "\xc3\x89"));
    EXPECT_FALSE(text::same_ignoring_case("[", "{"));
}

} // namespace
