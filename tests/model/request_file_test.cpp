// Request files of the modelled disk: what a file reads as, each refusal with its file
// and line, the bounds on lines and messages, and the writer read back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/reading.h"
#include "model/request_file.h"

using namespace model;

namespace {

Requests read(const std::string& text, uint64_t capacity = 1000) {
    std::istringstream in(text);
    return read_request_file(in, "req.txt", capacity);
}

std::string refusal(const std::string& text, uint64_t capacity = 1000) {
    try {
        read(text, capacity);
    } catch (const BadInput& e) {
        return e.what();
    }
    return "(accepted)";
}

} // namespace

TEST(request_file, reads_requests_in_file_order) {
    const Requests r = read("\xEF\xBB\xBF# a comment line\r\n"
                            "12.5 100 8 R   # and a comment after a request\r\n"
                            "\n"
                            "\t0\t992 8\tW\n"
                            "3 0 1 R"); // the last line without its line end
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].arrival_ms, 12.5);
    EXPECT_EQ(r[0].block, 100u);
    EXPECT_EQ(r[0].sectors, 8u);
    EXPECT_EQ(r[0].op, Op::read);
    EXPECT_EQ(r[1].arrival_ms, 0.0);
    EXPECT_EQ(r[1].block, 992u); // the last 8 blocks of the disk: it fits exactly
    EXPECT_EQ(r[1].op, Op::write);
    EXPECT_EQ(r[2].arrival_ms, 3.0);
}

TEST(request_file, refuses_with_the_file_and_line_named) {
    struct Case {
        const char* shows;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"a faithful three-field file", "# old\n10 3 7\n",
         "req.txt:2: three fields: this looks like a faithful request file (TIME_MS TRACK "
         "SECTOR); the modelled disk reads TIME_MS BLOCK SECTORS OP, OP R or W"},
        {"a field missing", "1 2 R\n",
         "req.txt:1: missing field: expected TIME_MS BLOCK "
         "SECTORS OP, found 3 fields"},
        {"a field too many", "1 2 3 R x\n", "req.txt:1: extra field"},
        {"a negative time", "0 1 1 R\n-1 1 1 R\n", "req.txt:2: time \"-1\" is negative"},
        {"a time with an exponent", "1e3 1 1 R\n",
         "req.txt:1: time \"1e3\" is not a decimal number of milliseconds"},
        {"an operation other than R or W", "1 1 1 r\n",
         "req.txt:1: operation \"r\" is neither R nor W"},
        {"zero sectors", "1 1 0 W\n", "req.txt:1: a request of 0 sectors"},
        {"a block beyond the disk", "1 1000 1 R\n",
         "req.txt:1: block 1000 is beyond the disk (blocks 0..999)"},
        {"a request running past the end", "1 995 8 R\n",
         "req.txt:1: the request of 8 sectors from block 995 runs past the end of the disk "
         "(blocks 0..999)"},
        {"a block beyond 64 bits", "1 99999999999999999999 1 R\n",
         "req.txt:1: block \"99999999999999999999\" is out of range"},
        {"a negative block", "1 -1 1 R\n", "req.txt:1: block \"-1\" is not a whole number"},
        {"a file without a request", "# nothing\n\n",
         "req.txt: no request (one a line: TIME_MS BLOCK SECTORS OP)"},
        {"a huge token, quoted shortened", "1 " + std::string(1000, '9') + "x 1 R\n",
         "req.txt:1: block \"99999999999999999999999999999999...\" (1001 characters) is not "
         "a whole number"},
        {"a control byte, quoted escaped", "1 2\x1b[2J 1 R\n",
         "req.txt:1: block \"2\\x1b[2J\" is not a whole number"},
        {"a line without an end (/dev/zero)", std::string(1 << 20, '\0'),
         "req.txt:1: the line is longer than 4096 characters: is this a text file?"},
        {"a long line after good ones", "1 1 1 R\n" + std::string(5000, ' ') + "\n",
         "req.txt:2: the line is longer than 4096 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        const std::string m = refusal(c.text);
        EXPECT_EQ(m.substr(0, c.message.size()), c.message) << m;
    }
}

TEST(request_file, the_writer_reads_back_the_same_requests) {
    const Requests written = {{0.1, 0, 8, Op::read},
                              {1.0 / 3.0, 5, 1, Op::write},
                              {1e-7, 992, 8, Op::read},
                              {1e20, 17, 3, Op::write}};
    std::ostringstream out;
    write_request_file(out, written);
    EXPECT_EQ(out.str(), "# TIME_MS BLOCK SECTORS OP\n"
                         "0.1 0 8 R\n"
                         "0.3333333333333333 5 1 W\n"
                         "0.0000001 992 8 R\n"
                         "100000000000000000000 17 3 W\n");
    const Requests back = read(out.str());
    ASSERT_EQ(back.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(back[i].arrival_ms, written[i].arrival_ms);
        EXPECT_EQ(back[i].block, written[i].block);
        EXPECT_EQ(back[i].sectors, written[i].sectors);
        EXPECT_EQ(back[i].op, written[i].op);
    }
}

TEST(request_file, a_file_is_opened_by_its_path) {
    EXPECT_THROW(read_request_file(std::string("/nonexistent/req.txt"), 1000), BadInput);
    try {
        read_request_file(std::string("/"), 1000);
        FAIL() << "a directory was read";
    } catch (const BadInput& e) {
        EXPECT_STREQ(e.what(), "/: cannot read: it is a directory");
    }
}
