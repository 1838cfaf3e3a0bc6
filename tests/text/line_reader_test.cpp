#include "text/line_reader.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using text::LineEdges;
using text::LineRead;

// The lines read, and how the reading ended ("end", "too long at 2", "read error at 1").
std::string lines_of(const std::string& input, size_t bound, LineEdges edges) {
    std::istringstream in(input);
    text::BoundedLines r(in, bound, edges);
    std::string seen;
    std::string_view line;
    for (;;) {
        switch (r.next(line)) {
        case LineRead::line:
            seen += "[" + std::string(line) + "]";
            continue;
        case LineRead::end:
            return seen + " end";
        case LineRead::too_long:
            return seen + " too long at " + std::to_string(r.number());
        case LineRead::read_error:
            return seen + " read error at " + std::to_string(r.number());
        }
    }
}

TEST(bounded_lines, each_caller_passes_its_bound_and_its_edges) {
    const std::string four = "abcd";
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        std::string input;
        LineEdges edges;
        std::string read;
    };
    const Case cases[] = {
        {"", LineEdges::raw, " end"},
        {"\n", LineEdges::raw, "[] end"},
        {"ab\ncd", LineEdges::raw, "[ab][cd] end"},
        {four + "\n" + four + "\n", LineEdges::raw, "[abcd][abcd] end"},
        {four + "e\n", LineEdges::raw, " too long at 1"},
        {"ab\n" + four + "e", LineEdges::raw, "[ab] too long at 2"},
        // Raw bytes keep the mark and the '\r', both counted in the bound.
        {"ab\r\n", LineEdges::raw, "[ab\r] end"},
        {four + "\r\n", LineEdges::raw, " too long at 1"},
        // Windows edges drop them, uncounted; the mark only where the input opens.
        {bom + four + "\r\n" + four + "\r\n", LineEdges::windows, "[abcd][abcd] end"},
        {"ab\n" + bom + "c\n", LineEdges::windows, "[ab][" + bom + "c] end"},
        {four + "e\r\n", LineEdges::windows, " too long at 1"},
        {std::string(100000, '\0'), LineEdges::windows, " too long at 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines_of(c.input, 4, c.edges), c.read) << c.input;
}

TEST(bounded_lines, a_folder_is_a_read_error) {
    std::ifstream folder("/");
    text::BoundedLines r(folder, 4096, LineEdges::windows);
    std::string_view line;
    EXPECT_EQ(r.next(line), LineRead::read_error);
}

} // namespace
