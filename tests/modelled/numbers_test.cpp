// simdisque-lab's numbers: every option in the one syntax of text/number.h, range
// messages that name the range, and no run whose times overflow a double written as
// results.
#include "tests/modelled/launcher.h"

#include <string>

namespace {

// Builds a decimal too long to spell out. The length decides the side of the largest double, about
// 1.798e308: 308 nines come just under 1e308 and still fit, 311 nines do not.
std::string nines(size_t n) {
    return std::string(n, '9');
}

// Runs both spellings of each pair with the same tail and compares the whole CSV, so they must
// lead to the same figures byte for byte.
TEST(numbers, options_take_a_sign_and_an_exponent_and_run_as_their_plain_form) {
    struct Case {
        const char* written;
        const char* plain;
    };
    // A whole-number option judges the value and not the spelling: 7.2e1 has a decimal point but
    // equals 72, so --sectors takes it.
    const Case cases[] = {
        {"--overhead 1e0", "--overhead 1"},
        {"--rpm 4e3", "--rpm 4000"},
        {"--arrivals poisson:4e1", "--arrivals poisson:40"},
        {"--cylinders +200", "--cylinders 200"},
        {"--cylinders 2e2 --heads +1 --sectors 7.2e1", "--cylinders 200 --heads 1 --sectors 72"},
        {"--seek linear:1e0,4e-1", "--seek linear:1,0.4"},
        {"--seed +7 --reads 5e-1 --warmup 1e0", "--seed 7 --reads 0.5 --warmup 1"},
        {"--policies vr:2e-1,bsatf:1e1", "--policies vr:0.2,bsatf:10"},
        {"--overhead 1e-5 --phase 5e-05", "--overhead 0.00001 --phase 0.00005"},
    };
    for (const Case& c : cases) {
        const std::string tail = " --count 20 --format csv";
        const Outcome written = run_lab(std::string("run ") + c.written + tail);
        // This run overwrites the first one's files, which are named after the test; by then the
        // first one's text is already held in written.
        const Outcome plain = run_lab(std::string("run ") + c.plain + tail);
        // Needed beside the equality: two refused runs that both print nothing would compare
        // equal.
        EXPECT_EQ(written.status, 0) << c.written << ": " << written.err;
        EXPECT_EQ(written.out, plain.out) << c.written;
    }
    // The chart of a run whose options have exponents, as any other.
    const Outcome o = run_lab("run --rpm 4e3 --overhead 1e-5 --count 20 --cdf exponents.svg");
    ASSERT_EQ(o.status, 0) << o.err;
    // The chart's relative name lands in TEST_DIR because run_lab changes to that folder first.
    EXPECT_TRUE(well_formed_xml(read_text(in_test_dir("exponents.svg"))));
}

TEST(numbers, a_traces_device_option_takes_the_syntax_where_its_lines_keep_theirs) {
    // run_lab pastes its arguments into a shell command, so the path carries its own quotes.
    const std::string trace = std::string(" '") + DOCS_TRACES + "/sample.blkparse' --from blkparse";
    const Outcome written = run_lab("run" + trace + " --device 8e0,+0 --policies fcfs");
    const Outcome plain = run_lab("run" + trace + " --device 8,0 --policies fcfs");
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, plain.out);
    // 8.5 is a decimal number but not a whole one, so it is refused where 8e0 passes.
    const Outcome bad = run_lab("run" + trace + " --device 8.5,0");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--device \"8.5,0\": a blkparse device is MAJOR,MINOR"),
              std::string::npos)
        << bad.err;
}

TEST(numbers, a_policys_parameter_prints_as_a_decimal_without_an_exponent) {
    const Outcome o =
        run_lab("run --policies deadline:1e8,bsatf:1e6,vr:1e-7 --count 5 --format csv");
    ASSERT_EQ(o.status, 0) << o.err;
    // The newline ties the name to the start of a CSV row. In the next two checks the comma also
    // ends the value, so BSATF:10000000 would not match.
    EXPECT_NE(o.out.find("\nDEADLINE:100000000"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\nBSATF:1000000,"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\nVR:0.0000001,"), std::string::npos) << o.out;
    // Rules out positive exponents anywhere in the output; VR's negative one is ruled out by the
    // exact match above.
    EXPECT_EQ(o.out.find("e+"), std::string::npos) << o.out;
}

TEST(numbers, bad_numbers_are_refused_with_the_kind_or_the_range) {
    struct Case {
        std::string args;
        std::string message;
    };
    // The kind is judged before the range: 2.5e0 is not whole, while 1e10 is whole but above
    // 4294967295. In the long --seek case the quoted text has 7 characters of "linear:", 311 nines
    // and 2 of ",1", hence 320.
    const Case cases[] = {
        {"--cylinders 2.5e0", "--cylinders \"2.5e0\": not a whole number (1..4294967295)"},
        {"--cylinders 1e10", "--cylinders \"1e10\": out of range (1..4294967295)"},
        {"--warmup 99999999999999999999", "out of range (0..18446744073709551615)"},
        {"--overhead 1e400", "--overhead \"1e400\": out of range (-1.7976931348623157e308.."},
        {"--rpm 0x10", "--rpm \"0x10\": not a decimal number"},
        {"--policies bsatf:99999999999999999999",
         "BSATF:W \"99999999999999999999\" is out of range (1..4294967295)"},
        {"--policies vr:1e400", "VR:R \"1e400\" is out of range (0..1.7976931348623157e308)"},
        {"--policies bsatf:2.5", "BSATF:W takes a whole number of 1 or more, not \"2.5\""},
        // Whole as typed, not once rounded to the double 1.
        {"--policies bsatf:1.0000000000000001",
         "BSATF:W takes a whole number of 1 or more, not \"1.0000000000000001\""},
        {"--seek linear:" + nines(311) + ",1",
         "(311 characters) in \"linear:9999999999999999999999999...\" (320 characters) is out "
         "of range (0..1.7976931348623157e308)"},
        {"--rpm 1e16", "the disk: rpm 1e+16 is out of range (more than 0, at most 60000000000"},
        {"--seek curve:1,1,1,1e308,2",
         "a seek across 1961 cylinders (curve:1,1,1,1e+308,2) takes more than the largest double"},
    };
    for (const Case& c : cases) {
        const Outcome o = run_lab("run --count 5 " + c.args);
        EXPECT_EQ(o.status, 2) << c.args;
        EXPECT_EQ(o.out, "") << c.args;
        // Searched for and not compared whole, since a message here may be just the part of the
        // error text that matters.
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args << ": " << o.err;
    }
}

TEST(numbers, times_that_overflow_a_double_are_refused_and_never_written) {
    // A seek of 1e308 ms: the second request would end past the largest double. An
    // overhead of 308 nines the same. The seeks of 1e307 each add up past it.
    const std::string overflowing[] = {
        "run --seek linear:1e308,1 --count 5 --format json",
        "run --overhead " + nines(308) + " --count 5",
        "run --overhead " + nines(308) + " --count 5 --format csv --requests -",
        "run --seek linear:1e307,0 --arrivals constant:1e-300 --count 30 --format csv",
        "sweep --seek linear:1e308,1 --rates 10 --replications 2 --count 5 --out ovf",
    };
    // In the constant:1e-300 case the requests arrive practically together and queue. At 1e307 ms
    // a seek, the eighteenth seek passes 1.798e308, so 30 requests leave room for it.
    for (const std::string& args : overflowing) {
        const Outcome o = run_lab(args);
        EXPECT_EQ(o.status, 2) << args << ": " << o.err;
        EXPECT_NE(o.err.find("overflow"), std::string::npos) << args << ": " << o.err;
        for (const char* word : {"nan", "inf"})
            EXPECT_EQ(occurrences(o.out, word), 0u) << args << ": " << o.out;
    }
}

} // namespace
