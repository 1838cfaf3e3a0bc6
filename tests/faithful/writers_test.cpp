// The writers' texts made a line at a time: the JSON written by hand is the document's own
// dump, byte for byte; the table's log lines are printf's; a text handed on in pieces is
// the text made whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "faithful/plan.h"
#include "faithful/run.h"
#include "faithful/writers.h"

namespace {

lab::PolicyResult policy(const char* name, std::vector<lab::Service> log) {
    lab::PolicyResult s{};
    s.name = name;
    s.served = static_cast<int64_t>(log.size());
    s.log = std::move(log);
    return s;
}

// Results that reach every shape of the document: no strategy, an empty log with null
// responses, means that are whole, halves and long fractions, steps with and without a
// request, no steps at all.
std::vector<lab::Results> shapes() {
    std::vector<lab::Results> all;
    all.emplace_back();
    lab::Results one{};
    one.passes = 32000;
    one.policies.push_back(policy("FIFO", {}));
    all.push_back(std::move(one));
    lab::Results many{};
    many.passes = 1234;
    auto fifo = policy("FIFO", {{12, 3, 4}, {-7, 200, 0}, {INT64_MAX, 1, 15}});
    fifo.mean_response_ticks = 12.5;
    fifo.max_response_ticks = 40;
    fifo.track_moves = 3;
    fifo.steps = {{100, 55, 45, 45, 0}, {55, 199, 144, 189, std::nullopt}};
    auto scan = policy("SCAN", {{0, 1, 0}});
    scan.mean_response_ticks = 1.0 / 3.0;
    scan.max_response_ticks = 0;
    auto look = policy("LOOK", {{5, 9, 9}});
    look.mean_response_ticks = 3.0;
    many.policies.push_back(std::move(fifo));
    many.policies.push_back(std::move(scan));
    many.policies.push_back(std::move(look));
    all.push_back(std::move(many));
    return all;
}

TEST(writers, the_json_written_by_hand_is_the_documents_dump) {
    for (const lab::Results& r : shapes())
        for (const lab::Numbering n : {lab::Numbering::tracks, lab::Numbering::cylinders})
            for (const bool steps : {false, true})
                EXPECT_EQ(lab::json_text(r, n, steps),
                          lab::json_document(r, n, steps).dump(2) + "\n")
                    << r.policies.size() << " strategies, steps " << steps;
}

TEST(writers, a_log_line_is_printfs) {
    const int64_t big = std::numeric_limits<int64_t>::max();
    const int64_t least = std::numeric_limits<int64_t>::min();
    const int32_t far = std::numeric_limits<int32_t>::max();
    const int32_t below = std::numeric_limits<int32_t>::min();
    const lab::Service cases[] = {
        {0, 1, 0},       {125, 54, 1},          {-5, 3, 4}, {-15, 3, 4}, {1234567890, 9999999, 15},
        {big, far, far}, {least, below, below},
    };
    lab::Results r{};
    r.policies.push_back(policy("FIFO", {std::begin(cases), std::end(cases)}));
    const std::string table = lab::table_text(r);
    for (const lab::Service& v : cases) {
        char ms[64], line[256];
        std::snprintf(ms, sizeof ms, "%lld,%lld ms", static_cast<long long>(v.tick / 10),
                      std::llabs(static_cast<long long>(v.tick % 10)));
        std::snprintf(line, sizeof line, "\n%7lld %7lld %12s\n", static_cast<long long>(v.track),
                      static_cast<long long>(v.sector), ms);
        EXPECT_NE(table.find(line), std::string::npos) << line;
    }
}

TEST(writers, a_text_handed_on_in_pieces_is_the_whole_text) {
    // Enough services for several pieces of a mebibyte in every format.
    std::vector<lab::Service> log;
    for (int64_t i = 0; i < 120000; ++i)
        log.push_back({i * 3, static_cast<int32_t>(i % 10000 + 1), static_cast<int32_t>(i % 16)});
    lab::Results r{};
    r.passes = 360000;
    r.policies.push_back(policy("FIFO", log));
    r.policies.push_back(policy("PCTP", log));
    for (const lab::Format f : {lab::Format::table, lab::Format::json, lab::Format::csv}) {
        lab::Plan p;
        p.output = f;
        std::string joined;
        size_t pieces = 0;
        lab::TextWriter out([&](std::string_view piece) {
            joined += piece;
            ++pieces;
            return true;
        });
        lab::write_results(p, r, out);
        EXPECT_TRUE(out.finish());
        EXPECT_GT(pieces, 2u);
        EXPECT_EQ(joined, lab::results_text(p, r));
    }
    // A piece that cannot be handed on fails the text, and nothing more is handed on.
    size_t after = 0;
    bool failed = false;
    lab::TextWriter out([&](std::string_view) {
        after += failed ? 1 : 0;
        failed = true;
        return false;
    });
    lab::write_results(lab::Plan{}, r, out);
    EXPECT_FALSE(out.finish());
    EXPECT_EQ(after, 0u);
}

} // namespace
