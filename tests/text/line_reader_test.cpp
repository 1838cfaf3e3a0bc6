#include "text/line_reader.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using text::line_edges;
using text::line_read;

// The lines read, and how the reading ended ("end", "too long at 2", "read error at 1").
std::string lines_of(const std::string& input, size_t bound, line_edges edges) {
    std::istringstream in(input);
    text::line_reader r(in, bound, edges);
    std::string seen;
    std::string_view line;
    for (;;) {
        switch (r.next(line)) {
        case line_read::line:
            seen += "[" + std::string(line) + "]";
            continue;
        case line_read::end:
            return seen + " end";
        case line_read::too_long:
            return seen + " too long at " + std::to_string(r.number());
        case line_read::read_error:
            return seen + " read error at " + std::to_string(r.number());
        }
    }
}

TEST(line_reader, each_caller_passes_its_bound_and_its_edges) {
    const std::string four = "abcd";
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string input;
        line_edges edges;
        std::string read;
    };
    const Case cases[] = {
        {"", line_edges::raw, " end"},
        {"\n", line_edges::raw, "[] end"},
        {"ab\ncd", line_edges::raw, "[ab][cd] end"},
        {four + "\n" + four + "\n", line_edges::raw, "[abcd][abcd] end"},
        {four + "e\n", line_edges::raw, " too long at 1"},
        {"ab\n" + four + "e", line_edges::raw, "[ab] too long at 2"},
        // Raw bytes keep the mark and the '\r', both counted in the bound.
        {"ab\r\n", line_edges::raw, "[ab\r] end"},
        {four + "\r\n", line_edges::raw, " too long at 1"},
        // Windows edges drop them, uncounted; the mark only where the input opens.
        {bom + four + "\r\n" + four + "\r\n", line_edges::windows, "[abcd][abcd] end"},
        {"ab\n" + bom + "c\n", line_edges::windows, "[ab][" + bom + "c] end"},
        {four + "e\r\n", line_edges::windows, " too long at 1"},
        {std::string(100000, '\0'), line_edges::windows, " too long at 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines_of(c.input, 4, c.edges), c.read) << c.input;
}

TEST(line_reader, a_folder_is_a_read_error) {
    std::ifstream folder("/");
    text::line_reader r(folder, 4096, line_edges::windows);
    std::string_view line;
    EXPECT_EQ(r.next(line), line_read::read_error);
}

} // namespace
