#include "text/line_reader.h"

namespace text {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

} // namespace

BoundedLines::BoundedLines(std::istream& in, size_t bound, LineEdges edges)
    : in_(in), bound_(bound), edges_(edges) {
    // Room for the longest line, what its edges may add, one more character to see that a
    // line is longer, and getline's terminating zero.
    const size_t edge = edges == LineEdges::windows ? byte_order_mark.size() + 1 : 0;
    buffer_.resize(bound + edge + 2);
}

LineRead BoundedLines::next(std::string_view& line) {
    if (in_.eof()) return LineRead::end;
    if (!in_.rdbuf()) {
        ++number_;
        return LineRead::read_error;
    }
    // A file buffer that cannot read (a folder) throws inside getline, which sets the bad
    // bit.
    in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (in_.bad()) {
        ++number_;
        return LineRead::read_error;
    }
    const auto read = static_cast<size_t>(in_.gcount());
    if (in_.eof() && read == 0) return LineRead::end;
    ++number_;
    // Without eof, a failed getline stored a full buffer without finding the line end.
    const bool whole = in_.eof() || !in_.fail();
    if (!whole) {
        in_.clear();
        return LineRead::too_long;
    }
    std::string_view s(buffer_.data(), in_.eof() ? read : read - 1);
    if (edges_ == LineEdges::windows) {
        if (number_ == 1 && s.starts_with(byte_order_mark)) s.remove_prefix(byte_order_mark.size());
        if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    }
    if (s.size() > bound_) return LineRead::too_long;
    line = s;
    return LineRead::line;
}

} // namespace text
