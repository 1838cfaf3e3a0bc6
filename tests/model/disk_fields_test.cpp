#include "model/disk_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every field of the disk has its row, in the disk line's order, each row naming one option,
// one JSON key and one Python key of its own, and reading its value off the disk it is given.
TEST(disk_fields, each_field_is_written_from_its_row) {
    model::Disk d = model::find_preset("ostep")->disk;
    d.overhead_ms = 0.25;
    struct Case {
        const char* option;
        const char* json_key;
        const char* key;
        const char* words;
    };
    const std::vector<Case> cases = {
        {"--cylinders", "cylinders", "cylinders", "3 cylinders"},
        {"--heads", "heads", "heads", "1 head"}, // one head, not one heads
        {"--sectors", "sectors", "sectors", "12 sectors"},
        {"--rpm", "rpm", "rpm", "166.667 rpm"}, // to six digits, the JSON keeping the double
        {"--seek", "seek", "seek", "seek linear:0,40"},
        {"--overhead", "overhead_ms", "overhead", "overhead 0.25 ms"},
        {"--phase", "phase_sectors", "phase", "phase 6.5"},
    };
    ASSERT_EQ(model::disk_fields().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const model::DiskField& f = model::disk_fields()[i];
        SCOPED_TRACE(cases[i].option);
        EXPECT_STREQ(f.option, cases[i].option);
        EXPECT_STREQ(f.json_key, cases[i].json_key);
        EXPECT_STREQ(f.key, cases[i].key);
        EXPECT_EQ(model::field_words(f, d), cases[i].words);
        EXPECT_EQ(model::find_disk_field(f.option), &f);
        EXPECT_NE(std::string(f.help), "");
    }
    EXPECT_EQ(model::find_disk_field("--disk"), nullptr);
}

} // namespace
