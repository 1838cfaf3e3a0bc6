// Lines of a text input one at a time, each at most a bound long, so that an input without
// line ends (/dev/zero) is refused at its first line instead of filling the memory. Each
// reader passes the bound its format documents: the faithful program's request files
// 65,536 characters, the modelled disk's inputs 4,096.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace text {

enum class LineRead {
    line,       // a line, its '\n' dropped
    end,        // the end of the input
    too_long,   // a line longer than the bound: the rest of the input is left unread
    read_error, // the input could not be read (a folder, a device that fails)
};

// How a line's edges are taken.
enum class LineEdges {
    // The bytes between line ends, as they are: a reader that takes '\r' as a blank and
    // drops a byte-order mark itself.
    raw,
    // A UTF-8 byte-order mark opening the input and a '\r' before a line end dropped,
    // neither counted in the bound (many Windows editors write both).
    windows,
};

class BoundedLines {
  public:
    BoundedLines(std::istream& in, size_t bound, LineEdges edges);
    // The next line, valid until the next call.
    LineRead next(std::string_view& line);
    // The lines read so far, the one just read (or refused) included: a line's number,
    // counted from 1.
    uint64_t number() const { return number_; }
    size_t bound() const { return bound_; }

  private:
    std::istream& in_;
    size_t bound_;
    LineEdges edges_;
    std::string buffer_;
    uint64_t number_ = 0;
};

} // namespace text
