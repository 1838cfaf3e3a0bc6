// Block traces onto a modelled disk: each format's fields and units, the rules every
// reader keeps (device filter, rounding out, time from the first request after a stable
// sort, modulo the capacity and fit at the end), bad lines and files of another format,
// and the sample traces of docs/traces.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/reading.h"
#include "model/traces.h"

using namespace model;

namespace {

struct Expected {
    double arrival_ms;
    uint64_t block;
    uint32_t sectors;
    char op;
};

Trace read(TraceFormat f, const std::string& text, uint64_t capacity = 10000,
           std::optional<Device> device = std::nullopt) {
    std::istringstream in(text);
    return read_trace(in, "t", f, capacity, device);
}

void expect_requests(const Requests& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        EXPECT_DOUBLE_EQ(got[i].arrival_ms, want[i].arrival_ms);
        EXPECT_EQ(got[i].block, want[i].block);
        EXPECT_EQ(got[i].sectors, want[i].sectors);
        EXPECT_EQ(got[i].op == Op::read ? 'R' : 'W', want[i].op);
    }
}

std::string refusal(TraceFormat f, const std::string& text, uint64_t capacity = 10000,
                    std::optional<Device> device = std::nullopt) {
    try {
        read(f, text, capacity, device);
    } catch (const BadInput& e) {
        return e.what();
    }
    return "(accepted)";
}

} // namespace

TEST(traces, blkparse_takes_the_d_events_or_the_q_without_them) {
    const std::string events = "  8,0    0        1     1.000000000  42  Q   R 100 + 8 [fio]\n"
                               "  8,0    0        2     1.000002000  42  D   R 100 + 8 [fio]\n"
                               "  8,0    0        3     1.000500000  42  Q  WS 300 + 16 [fio]\n"
                               "  8,0    0        4     1.000700000  42  D  WS 300 + 16 [fio]\n"
                               "  8,0    0        5     1.000800000  42  Q FWS [jbd2]\n"
                               "  8,0    0        6     1.000900000  42  D  FN [jbd2]\n"
                               "  8,0    0        7     1.001000000   0  m   N some message\n"
                               "  8,0    0        8     1.004000000   0  C   R 100 + 8 [0]\n"
                               "CPU0 (8,0):\n"
                               " Reads Queued:           1,        4KiB\n"
                               "Events (8,0): 8 entries\n";
    expect_requests(read(TraceFormat::blkparse, events).requests,
                    {{0, 100, 8, 'R'}, {0.698, 300, 16, 'W'}});
    // Queue events alone: the trace of a device below the one that issues.
    expect_requests(read(TraceFormat::blkparse,
                         "8,0 2 1 0.500000000 7 Q RA 64 + 32 [cat]\n"
                         "8,0 2 2 0.500000100 7 Q W 8 + 0 [cat]\n" // no data: skipped
                         "8,0 2 3 0.750000000 7 Q W 0 + 8 [cat]\n")
                        .requests,
                    {{0, 64, 32, 'R'}, {250, 0, 8, 'W'}});
}

TEST(traces, each_csv_and_disksim_format_reads_its_fields_in_its_units) {
    {
        SCOPED_TRACE("spc: LBA in sectors, the size in bytes rounded up, seconds");
        expect_requests(read(TraceFormat::spc, "0,20,4096,r,10.5\n"
                                               "1,40,1000,W,10.5025\n"
                                               "0,60,512,w,11\n")
                            .requests,
                        {{0, 20, 8, 'R'}, {2.5, 40, 2, 'W'}, {500, 60, 1, 'W'}});
    }
    {
        SCOPED_TRACE("msr: a header, 100 ns ticks, byte offsets rounded out to sectors");
        expect_requests(read(TraceFormat::msr,
                             "Timestamp,Hostname,DiskNumber,Type,Offset,Size,ResponseTime\n"
                             "128166372003061629,hm,1,Read,1024,4096,1531\n"
                             "128166372003111629,hm,1,Write,1100,1000,20\n" // 1100..2099
                             "128166372003061630,hm,0,Write,0,512,7\n")
                            .requests,
                        {{0, 2, 8, 'R'}, {0.0001, 0, 1, 'W'}, {5, 2, 3, 'W'}});
    }
    {
        SCOPED_TRACE("disksim: milliseconds, blocks, bit 0 of hexadecimal flags for a read");
        expect_requests(read(TraceFormat::disksim, "# a comment\n"
                                                   "3.25 0 100 8 1\n"
                                                   "4.25\t1\t200\t16\t0x10\n"
                                                   "5 0 300 4 b\n")
                            .requests,
                        {{0, 100, 8, 'R'}, {1, 200, 16, 'W'}, {1.75, 300, 4, 'R'}});
    }
}

TEST(traces, times_count_from_the_first_request_after_a_stable_sort) {
    // Out of order, with a tie kept in file order.
    expect_requests(read(TraceFormat::disksim, "9 0 1 1 1\n"
                                               "7 0 2 1 1\n"
                                               "8 0 3 1 1\n"
                                               "7 0 4 1 0\n")
                        .requests,
                    {{0, 2, 1, 'R'}, {0, 4, 1, 'W'}, {1, 3, 1, 'R'}, {2, 1, 1, 'R'}});
}

TEST(traces, a_device_is_kept_alone) {
    const std::string spc = "0,10,512,r,0\n1,20,512,r,1\n1,30,512,r,3\n";
    expect_requests(read(TraceFormat::spc, spc, 10000, Device{1, 0}).requests,
                    {{0, 20, 1, 'R'}, {2000, 30, 1, 'R'}});
    EXPECT_EQ(refusal(TraceFormat::spc, spc, 10000, Device{2, 0}),
              "t: no request for device 2 (the trace has 0, 1)");
    const std::string blk = "8,0 0 1 0.000000000 1 D R 5 + 1 [a]\n"
                            "8,16 0 1 0.100000000 1 D R 6 + 1 [a]\n";
    expect_requests(
        read(TraceFormat::blkparse, blk, 10000, parse_device(TraceFormat::blkparse, "8,16"))
            .requests,
        {{0, 6, 1, 'R'}});
    EXPECT_EQ(parse_device(TraceFormat::msr, "3"), (Device{3, 0}));
    EXPECT_THROW(parse_device(TraceFormat::blkparse, "8"), BadInput);
    EXPECT_THROW(parse_device(TraceFormat::disksim, "8,0"), BadInput);
}

TEST(traces, blocks_beyond_the_disk_wrap_and_requests_fit_at_its_end) {
    const Trace t = read(TraceFormat::disksim,
                         "0 0 1005 8 1\n" // 1005 mod 1000 = 5
                         "1 0 996 8 1\n"  // runs past the end: 992
                         "2 0 1998 8 1\n" // 998, then 992
                         "3 0 992 8 1\n", // fits exactly
                         1000);
    expect_requests(t.requests,
                    {{0, 5, 8, 'R'}, {1, 992, 8, 'R'}, {2, 992, 8, 'R'}, {3, 992, 8, 'R'}});
    EXPECT_EQ(t.wrapped, 2u);
    EXPECT_EQ(t.moved, 2u);
    EXPECT_EQ(trace_warning("t", t, 1000),
              "t: 2 of 4 requests started beyond the disk's 1000 blocks and were taken modulo "
              "its capacity; 2 of 4 requests ran past the disk's end and start earlier to fit");
    EXPECT_EQ(trace_warning("t", read(TraceFormat::disksim, "0 0 1 1 1\n"), 1000), "");
}

TEST(traces, bad_lines_and_other_formats_are_refused) {
    struct Case {
        const char* shows;
        TraceFormat format;
        std::string text;
        std::string message;
    };
    const std::string spc = "0,10,512,r,0\n";
    const Case cases[] = {
        {"spc given a DiskSim trace", TraceFormat::spc, "0.0 0 100 8 1\n",
         "t:1: not an SPC trace line (ASU,LBA,SIZE_BYTES,OPCODE,TIMESTAMP_S): expected 5 "
         "fields, found 1"},
        {"msr given an SPC trace", TraceFormat::msr, spc,
         "t:1: not an MSR trace line (Timestamp,Hostname,DiskNumber,Type,Offset,Size,"
         "ResponseTime): expected 7 fields, found 5"},
        {"disksim given an MSR trace", TraceFormat::disksim,
         "128166372003061629,hm,1,Read,1024,4096,1531\n",
         "t:1: not a DiskSim trace line (TIME_MS DEVICE BLOCK SIZE_BLOCKS FLAGS): expected 5 "
         "fields, found 1"},
        {"blkparse given an SPC trace", TraceFormat::blkparse, spc,
         "t: no blkparse event line (MAJOR,MINOR CPU SEQUENCE SECONDS PID ACTION RWBS SECTOR "
         "+ COUNT): is it blkparse's default text output?"},
        {"a bad opcode after good lines", TraceFormat::spc, spc + "0,11,512,x,1\n",
         "t:2: opcode \"x\" is none of r, R, w and W"},
        {"a negative time", TraceFormat::disksim, "1 0 1 1 1\n-1 0 1 1 1\n",
         "t:2: time \"-1\" is negative"},
        {"an MSR type other than Read or Write", TraceFormat::msr,
         "1,h,0,Read,0,512,1\n2,h,0,Trim,0,512,1\n",
         "t:2: type \"Trim\" is neither Read nor Write"},
        {"an MSR request ending beyond 2^64 bytes", TraceFormat::msr,
         "1,h,0,Read,0,512,1\n2,h,0,Read,18446744073709551615,512,1\n",
         "t:2: the request of 512 bytes at 18446744073709551615 ends beyond 2^64 bytes"},
        {"a request larger than the disk", TraceFormat::disksim, "0 0 0 20000 1\n",
         "t:1: a request of 20000 sectors is larger than the disk (10000 blocks)"},
        {"DiskSim flags that are not hexadecimal", TraceFormat::disksim, "1 0 1 1 1\n1 0 1 1 z\n",
         "t:2: flags \"z\" are not a hexadecimal number"},
        {"a truncated blkparse event", TraceFormat::blkparse,
         "8,0 0 1 0.000000000 1 D R 5 + 1 [a]\n8,0 0 2 0.000000001 1 D R 5\n",
         "t:2: a D event without its SECTOR + COUNT"},
        {"a blkparse time without its nanoseconds", TraceFormat::blkparse,
         "8,0 0 1 0.5 1 D R 5 + 1 [a]\n", "t:1: time \"0.5\" is not SECONDS.NANOSECONDS"},
        {"a blkparse trace without data", TraceFormat::blkparse, "8,0 0 1 0.000000000 1 D FN [a]\n",
         "t: no request in the trace (no Q or D event that reads or writes)"},
        {"a file without a request", TraceFormat::disksim, "# nothing\n",
         "t: no request in the trace"},
        {"a line without an end", TraceFormat::msr, std::string(100000, 'x'),
         "t:1: the line is longer than 4096 characters"},
        {"an MSR type in another case than the format writes it", TraceFormat::msr,
         "1,h,0,Read,0,512,1\n2,h,0,read,0,512,1\n",
         "t:2: type \"read\" is neither Read nor Write"},
        {"an MSR field opening a quote it does not close", TraceFormat::msr,
         "1,h,0,Read,0,512,1\n2,\"lab,0,Read,0,512,1,2\n",
         "t:2: field \"\\x22lab\" opens a quote it does not close"},
        {"DiskSim flags wider than 64 bits", TraceFormat::disksim,
         "1 0 1 1 1\n1 0 1 1 10000000000000001\n",
         "t:2: flags \"10000000000000001\" are wider than 64 bits"},
        {"a blkparse RWBS both a read and a write", TraceFormat::blkparse,
         "8,0 0 1 0.000000000 1 D RW 5 + 1 [a]\n", "t:1: RWBS \"RW\" is both a read and a write"},
        {"a huge number quoted shortened", TraceFormat::spc,
         spc + "0," + std::string(2000, '1') + ",512,r,0\n",
         "t:2: LBA \"11111111111111111111111111111111...\" (2000 characters) is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        const std::string m = refusal(c.format, c.text);
        EXPECT_EQ(m.substr(0, c.message.size()), c.message) << m;
    }
}

TEST(traces, the_sample_traces_read_onto_the_hp97560) {
    constexpr uint64_t hp97560_blocks = 1962 * 19 * 72;
    struct Case {
        TraceFormat format;
        const char* file;
        size_t requests;
        uint64_t wrapped;
        uint64_t moved;
        double last_ms;
    };
    const Case cases[] = {
        {TraceFormat::blkparse, "sample.blkparse", 8, 1, 0, 349.9946},
        {TraceFormat::spc, "sample.spc", 10, 1, 1, 380},
        {TraceFormat::msr, "sample.msr.csv", 8, 1, 0, 372},
        {TraceFormat::disksim, "sample.disksim", 10, 1, 1, 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Trace t =
            read_trace(std::string(DOCS_TRACES) + "/" + c.file, c.format, hp97560_blocks);
        EXPECT_EQ(t.requests.size(), c.requests);
        EXPECT_EQ(t.wrapped, c.wrapped);
        EXPECT_EQ(t.moved, c.moved);
        EXPECT_EQ(t.requests.front().arrival_ms, 0.0);
        EXPECT_DOUBLE_EQ(t.requests.back().arrival_ms, c.last_ms);
    }
}

TEST(traces, a_validation_trace_is_replayed_in_file_order_with_its_measurements) {
    const Trace t = read(TraceFormat::validate,
                         "R Hit    1975456   4  15362.00000  56074.00000\n"
                         "# blank lines and comments are skipped\n"
                         "\n"
                         "W Miss 100 8 3024.5 0\n"
                         "R\tDoub\t10\t1\t1072.000000\t13954.157844\n",
                         2000000);
    // Not sorted, not taken from the first, not fitted: each at the measured drive's time.
    expect_requests(t.requests,
                    {{0, 1975456, 4, 'R'}, {71.436, 100, 8, 'W'}, {74.4605, 10, 1, 'R'}});
    ASSERT_EQ(t.measured_ms.size(), 3u);
    EXPECT_DOUBLE_EQ(t.measured_ms[0], 15.362);
    EXPECT_DOUBLE_EQ(t.measured_ms[1], 3.0245);
    EXPECT_DOUBLE_EQ(t.measured_ms[2], 1.072);
    // Each request waits the previous one's NEXT_US; the first is issued at once.
    EXPECT_EQ(t.think_ms, (std::vector<double>{0, 56.074, 0}));
    EXPECT_TRUE(trace_replays(TraceFormat::validate));
    EXPECT_FALSE(trace_replays(TraceFormat::disksim));
    EXPECT_TRUE(read(TraceFormat::disksim, "0 0 1 1 1\n").think_ms.empty());
    EXPECT_EQ(trace_format_list(), "blkparse, spc, msr, disksim or validate");
    EXPECT_EQ(parse_trace_format("VALIDATE"), TraceFormat::validate);
    EXPECT_THROW(parse_device(TraceFormat::validate, "0"), BadInput);
}

TEST(traces, a_validation_trace_off_the_disk_or_malformed_is_refused_by_its_line) {
    const std::string good = "R Hit 0 1 1 1\n";
    const std::string shape = "t:1: not a DiskSim validation trace line (OP BUFFER BLOCK SECTORS "
                              "RESPONSE_US NEXT_US): ";
    const std::pair<std::string, std::string> cases[] = {
        {good + "W Hit 1000 1 1 1\n", "t:2: block 1000 is beyond the disk's end (1000 blocks)"},
        {"R Hit 996 8 1 1\n",
         "t:1: the request of 8 sectors at block 996 runs past the disk's end (1000 blocks)"},
        {good + "R Hit 18446744073709551615 8 1 1\n",
         "t:2: block 18446744073709551615 is beyond the disk's end"},
        {"X Hit 1 1 1 1\n", shape + "operation \"X\" is neither R nor W"},
        {"0.750000 0 100 8 1\n", shape + "expected 6 fields, found 5"},
        {good + "R Hot 1 1 1 1\n", "t:2: buffer \"Hot\" is none of Hit, Miss, Doub and Trip"},
        {good + "R Hit 1 0 1 1\n", "t:2: a request of 0 sectors"},
        {good + "R Hit 1 1 -5 1\n", "t:2: response time \"-5\" is negative"},
        {good + "R Hit 1 1 5 1e3\n", "t:2: time to the next request \"1e3\" is not a decimal"},
        {"# only a comment\n", "t: no request in the trace"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const std::string m = refusal(TraceFormat::validate, text, 1000);
        EXPECT_EQ(m.substr(0, message.size()), message) << m;
    }
}
