// Workloads drawn from a seed: the generator's numbers, the requests of each arrival
// process and address pattern (stated, computed apart from this code by the recipe of
// docs/LAB.md), their rates and fractions over many draws, and the options' refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/random.h"
#include "model/reading.h"
#include "model/workload.h"

using namespace model;

namespace {

constexpr uint64_t hp97560_blocks = 1962 * 19 * 72;

struct Expected {
    double arrival_ms;
    uint64_t block;
    char op;
};

Workload workload(const std::string& arrivals, const std::string& addresses, uint64_t count,
                  uint64_t seed) {
    Workload w;
    w.arrivals = parse_arrivals(arrivals);
    w.addresses = parse_addresses(addresses);
    w.count = count;
    w.seed = seed;
    return w;
}

void expect_requests(const Requests& got, const std::vector<Expected>& want, uint32_t sectors) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        EXPECT_EQ(got[i].arrival_ms, want[i].arrival_ms);
        EXPECT_EQ(got[i].block, want[i].block);
        EXPECT_EQ(got[i].sectors, sectors);
        EXPECT_EQ(got[i].op == Op::read ? 'R' : 'W', want[i].op);
    }
}

std::string message_of(auto&& f) {
    try {
        f();
    } catch (const BadInput& e) {
        return e.what();
    }
    return "(accepted)";
}

} // namespace

TEST(random, is_splitmix64_with_uniforms_from_the_top_53_bits) {
    Random zero(0);
    EXPECT_EQ(zero.next(), 0xe220a8397b1dcdafu);
    EXPECT_EQ(zero.next(), 0x6e789e6aa1b965f4u);
    EXPECT_EQ(zero.next(), 0x06c45d188009454fu);
    Random one(1);
    EXPECT_EQ(one.uniform(), 0.5665615751722809); // 10451216379200822465 >> 11, times 2^-53
    // below() draws again the 2^64 mod n smallest values: with n = 3 that is 1 value.
    Random r(0);
    EXPECT_EQ(r.below(3), 0xe220a8397b1dcdafu % 3);
}

TEST(workload, fixed_seeds_give_these_requests) {
    {
        SCOPED_TRACE("poisson:40, uniform on hp97560's blocks, seed 1");
        expect_requests(generate(workload("poisson:40", "uniform", 4, 1), hp97560_blocks),
                        {{20.90013836925898, 1106183, 'R'},
                         {35.59097005347178, 966630, 'R'},
                         {88.05121508230502, 1404877, 'R'},
                         {127.54778090632647, 1785314, 'R'}},
                        8);
    }
    {
        SCOPED_TRACE("constant:3 with half reads, seed 7: one every third of a second");
        Workload w = workload("constant:3", "uniform", 3, 7);
        w.reads = 0.5;
        expect_requests(generate(w, hp97560_blocks),
                        {{333.3333333333333, 2673461, 'R'},
                         {666.6666666666666, 1393754, 'W'},
                         {1000.0, 2161622, 'R'}},
                        8);
    }
    {
        SCOPED_TRACE("onoff:100,20,80, seed 3: on from 0 to 20 ms, off to 100, on again");
        expect_requests(generate(workload("onoff:100,20,80", "uniform", 6, 3), 1000),
                        {{1.2041813930872671, 840, 'R'},
                         {1.9607610552939214, 691, 'R'},
                         {3.4127051443521346, 959, 'R'},
                         {105.35264929242624, 867, 'R'},
                         {111.89507800650442, 172, 'R'},
                         {207.93412339515132, 520, 'R'}},
                        8);
    }
    {
        SCOPED_TRACE("hot:0.9,0.1 on 1000 blocks, seed 5: the hot region is blocks 0..99");
        expect_requests(generate(workload("poisson:40", "hot:0.9,0.1", 6, 5), 1000),
                        {{12.225300576865342, 11, 'R'},
                         {17.430446297426872, 683, 'R'},
                         {31.328258721283195, 43, 'R'},
                         {83.16486429343033, 359, 'R'},
                         {127.62638266924708, 82, 'R'},
                         {130.6767474461211, 78, 'R'}},
                        8);
    }
    {
        SCOPED_TRACE("sequential:4 of 10 sectors on 100 blocks, seed 2: a run wraps to 0");
        Workload w = workload("constant:1", "sequential:4", 12, 2);
        w.request_sectors = 10;
        expect_requests(generate(w, 100),
                        {{1000, 35, 'R'},
                         {2000, 45, 'R'},
                         {3000, 55, 'R'},
                         {4000, 65, 'R'},
                         {5000, 75, 'R'},
                         {6000, 85, 'R'},
                         {7000, 0, 'R'},
                         {8000, 76, 'R'},
                         {9000, 86, 'R'},
                         {10000, 50, 'R'},
                         {11000, 60, 'R'},
                         {12000, 70, 'R'}},
                        10);
    }
}

TEST(workload, rates_and_fractions_hold_over_many_draws) {
    constexpr uint64_t n = 200000;
    {
        SCOPED_TRACE("poisson:50: 50 a second, gaps of CV 1, every request on the disk");
        Workload w = workload("poisson:50", "uniform", n, 11);
        w.reads = 0.7;
        const Requests r = generate(w, 5000);
        double sum = 0, sum2 = 0, previous = 0;
        uint64_t reads = 0;
        for (const Request& q : r) {
            const double gap = q.arrival_ms - previous;
            previous = q.arrival_ms;
            sum += gap;
            sum2 += gap * gap;
            reads += q.op == Op::read;
            EXPECT_LE(q.block + q.sectors, 5000u);
        }
        const double mean = sum / n;
        EXPECT_NEAR(mean, 20.0, 0.2);
        EXPECT_NEAR((sum2 / n - mean * mean) / (mean * mean), 1.0, 0.03);
        EXPECT_NEAR(static_cast<double>(reads) / n, 0.7, 0.005);
        EXPECT_GT(r.front().arrival_ms, 0.0); // the first after its gap, not at 0
    }
    {
        SCOPED_TRACE("onoff:200,10,30: nothing in the off-periods, 50 a second overall");
        const Requests r = generate(workload("onoff:200,10,30", "uniform", n, 12), 5000);
        for (const Request& q : r)
            ASSERT_LT(std::fmod(q.arrival_ms, 40.0), 10.0) << q.arrival_ms;
        EXPECT_NEAR(n / r.back().arrival_ms * 1000, 50.0, 0.5);
    }
    {
        SCOPED_TRACE("hot:0.8,0.25: 80 % of the requests on the first quarter");
        const Requests r = generate(workload("poisson:1", "hot:0.8,0.25", n, 13), 4000);
        uint64_t hot = 0;
        for (const Request& q : r) {
            const bool in_hot = q.block + q.sectors <= 1000;
            EXPECT_TRUE(in_hot || q.block >= 1000) << q.block; // no request across the border
            hot += in_hot;
        }
        EXPECT_NEAR(static_cast<double>(hot) / n, 0.8, 0.005);
    }
    {
        SCOPED_TRACE("sequential:5: runs of 5 requests on average");
        const Requests r = generate(workload("poisson:1", "sequential:5", n, 14), 1000000);
        uint64_t runs = 1;
        for (size_t i = 1; i < r.size(); ++i)
            runs += r[i].block != r[i - 1].block + r[i - 1].sectors;
        EXPECT_NEAR(static_cast<double>(n) / static_cast<double>(runs), 5.0, 0.1);
    }
}

TEST(workload, options_are_read_back_as_written) {
    EXPECT_EQ(arrivals_text(parse_arrivals("Poisson:40")), "poisson:40");
    EXPECT_EQ(arrivals_text(parse_arrivals("constant:0.5")), "constant:0.5");
    EXPECT_EQ(arrivals_text(parse_arrivals("onoff:100,20,0")), "onoff:100,20,0");
    EXPECT_EQ(addresses_text(parse_addresses("hot:.8,0.2")), "hot:0.8,0.2");
    EXPECT_EQ(addresses_text(parse_addresses("sequential:16")), "sequential:16");
    EXPECT_EQ(addresses_text(parse_addresses("UNIFORM")), "uniform");
    EXPECT_EQ(addresses_text(parse_addresses("hot:.9,0.1@0.70+Sequential:8@.3")),
              "hot:0.9,0.1@0.7+sequential:8@0.3");
    for (const char* sizes : {"8", "8:0.5/16:0.5", "uniform:1..128"}) {
        Workload w;
        parse_request_sizes(sizes, w);
        EXPECT_EQ(sizes_text(w), sizes);
    }
    EXPECT_EQ(parse_seed("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(parse_reads("1"), 1.0);
    EXPECT_EQ(think_text(parse_think("EXP:2.50")), "exp:2.5");
    EXPECT_EQ(think_text(parse_think("0")), "0");
    EXPECT_EQ(parse_closed("4294967295"), UINT32_MAX);
}

// Stated by the recipe of docs/LAB.md (pick, draw_size, Pattern): the size drawn after the
// operation, then the part of the mix, then its block; a sequential part goes on from its
// own last request between the others' requests.
TEST(workload, sizes_and_patterns_mixed_are_drawn_in_the_recipes_order) {
    struct Sized {
        double arrival_ms;
        uint64_t block;
        uint32_t sectors;
    };
    const struct Case {
        const char* what;
        const char* arrivals;
        const char* addresses;
        const char* sizes;
        uint64_t capacity, count, seed;
        std::vector<Sized> want;
    } cases[] = {
        {"two sizes, a hot part and a sequential one",
         "constant:10",
         "hot:0.9,0.1@0.7+sequential:8@0.3",
         "8:0.5/16:0.5",
         1000,
         6,
         3,
         {{100, 56, 16},
          {200, 959, 8},
          {300, 967, 16},
          {400, 983, 16},
          {500, 21, 8},
          {600, 61, 8}}},
        {"sizes uniform over 1..64",
         "poisson:40",
         "uniform",
         "uniform:1..64",
         500,
         4,
         9,
         {{28.671130582564917, 218, 55},
          {36.28517132663211, 357, 13},
          {42.46581354820563, 33, 33},
          {148.74323833840285, 5, 18}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workload w = workload(c.arrivals, c.addresses, c.count, c.seed);
        parse_request_sizes(c.sizes, w);
        const Requests got = generate(w, c.capacity);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].arrival_ms, c.want[i].arrival_ms) << i;
            EXPECT_EQ(got[i].block, c.want[i].block) << i;
            EXPECT_EQ(got[i].sectors, c.want[i].sectors) << i;
        }
    }
}

// A single size or pattern written as a list of one, or a range of one, draws nothing more
// than the plain option: the same seed gives the same requests.
TEST(workload, a_list_of_one_draws_as_the_plain_option) {
    const struct Case {
        const char *plain_addresses, *plain_size, *addresses, *size;
    } cases[] = {
        {"uniform", "8", "uniform@1", "8:1"},
        {"hot:0.9,0.1", "16", "hot:0.9,0.1@1", "uniform:16..16"},
        {"sequential:4", "8", "sequential:4@1", "8"},
    };
    for (const Case& c : cases) {
        Workload plain = workload("poisson:40", c.plain_addresses, 200, 7);
        parse_request_sizes(c.plain_size, plain);
        Workload listed = workload("poisson:40", c.addresses, 200, 7);
        parse_request_sizes(c.size, listed);
        const Requests a = generate(plain, hp97560_blocks), b = generate(listed, hp97560_blocks);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_TRUE(a[i].arrival_ms == b[i].arrival_ms && a[i].block == b[i].block &&
                        a[i].sectors == b[i].sectors && a[i].op == b[i].op)
                << c.addresses << " " << c.size << ", request " << i;
    }
    // Over many draws the weights hold.
    Workload w = workload("poisson:40", "hot:0.9,0.1@0.25+uniform@0.75", 100000, 3);
    parse_request_sizes("8:0.2/64:0.8", w);
    uint64_t large = 0;
    for (const Request& q : generate(w, hp97560_blocks))
        large += q.sectors == 64;
    EXPECT_NEAR(static_cast<double>(large) / 100000, 0.8, 0.005);
}

TEST(workload, a_closed_workload_draws_its_think_times_where_arrivals_would_be) {
    // Stated by the recipe of docs/LAB.md: per request, -ln(1 - u)·MS, then the operation,
    // then the address.
    Workload w = workload("poisson:40", "uniform", 3, 3);
    w.reads = 0.5;
    w.closed = Closed{2, parse_think("exp:5")};
    std::vector<double> think;
    expect_requests(generate(w, hp97560_blocks, &think),
                    {{0, 1550085, 'W'}, {0, 2224331, 'R'}, {0, 1573490, 'W'}}, 8);
    EXPECT_EQ(think,
              (std::vector<double>{0.6020906965436336, 0.3782898311033272, 0.7259720445291065}));
    // A constant think time draws nothing: the requests are a constant rate's.
    w.closed->think = parse_think("1.5");
    think.clear();
    const Requests closed = generate(w, hp97560_blocks, &think);
    EXPECT_EQ(think, (std::vector<double>(3, 1.5)));
    w.closed.reset();
    w.arrivals = parse_arrivals("constant:10");
    const Requests open = generate(w, hp97560_blocks);
    for (size_t i = 0; i < open.size(); ++i) {
        EXPECT_EQ(closed[i].block, open[i].block);
        EXPECT_EQ(closed[i].op, open[i].op);
    }
    // A request file's think times come from the seed alone.
    EXPECT_EQ(think_times(parse_think("exp:2.5"), 3, 9),
              (std::vector<double>{2.867113058256492, 3.4726945078402287, 0.7708089267918388}));
    EXPECT_EQ(think_times(parse_think("4"), 2, 9), (std::vector<double>{4, 4}));
}

TEST(workload, bad_option_values_are_named) {
    struct Case {
        const char* shows;
        std::function<void()> parse;
        const char* message;
    };
    const std::string huge(5000, '7');
    const Case cases[] = {
        {"an unknown process", [] { parse_arrivals("burst:4"); },
         "--arrivals \"burst:4\": not an arrival process (poisson:RATE, constant:RATE or "
         "onoff:RATE,ON_MS,OFF_MS)"},
        {"a rate left out", [] { parse_arrivals("poisson"); },
         "--arrivals \"poisson\": expected poisson:RATE, RATE in requests per second"},
        {"a rate that is not a number", [] { parse_arrivals("poisson:4x"); },
         "--arrivals \"poisson:4x\": the rate \"4x\" is not a decimal number"},
        {"a rate of 0", [] { parse_arrivals("constant:0"); },
         "--arrivals \"constant:0\": the rate must be more than 0"},
        {"a negative off-period", [] { parse_arrivals("onoff:10,5,-1"); },
         "--arrivals \"onoff:10,5,-1\": the off-period must be 0 or more"},
        {"an on-off without its periods", [] { parse_arrivals("onoff:10"); },
         "--arrivals \"onoff:10\": expected onoff:RATE,ON_MS,OFF_MS"},
        {"a huge rate quoted shortened", [&] { parse_arrivals("poisson:" + huge + "x"); },
         "the rate \"77777777777777777777777777777777...\" (5001 characters) is not a decimal"},
        {"a hot fraction above 1", [] { parse_addresses("hot:1.5,0.2"); },
         "--addresses \"hot:1.5,0.2\": the fraction of requests must be between 0 and 1"},
        {"a hot region of the whole disk", [] { parse_addresses("hot:0.5,1"); },
         "the fraction of blocks must be more than 0 and less than 1"},
        {"a run shorter than a request", [] { parse_addresses("sequential:0.5"); },
         "--addresses \"sequential:0.5\": the mean run must be 1 or more"},
        {"uniform with a parameter", [] { parse_addresses("uniform:3"); },
         "expected uniform, without a parameter"},
        {"a size of 0", [] { parse_request_size("0"); },
         "--request-size \"0\": out of range (1..4294967295)"},
        {"weights that do not sum to 1",
         [] {
             Workload w;
             parse_request_sizes("8:0.5/16:0.4", w);
         },
         "--request-size \"8:0.5/16:0.4\": the weights must sum to 1"},
        {"a size of a list without its weight",
         [] {
             Workload w;
             parse_request_sizes("8/16:1", w);
         },
         "each size of a list is SECTORS:WEIGHT, not \"8\""},
        {"a range upside down",
         [] {
             Workload w;
             parse_request_sizes("uniform:9..2", w);
         },
         "LOW must be at most HIGH"},
        {"a range of no size",
         [] {
             Workload w;
             parse_request_sizes("uniform:0..2", w);
         },
         "the size \"0\" is not a whole number of sectors"},
        {"a part of a mix without its weight", [] { parse_addresses("uniform+hot:0.9,0.1@1"); },
         "each part of a mix is PATTERN@WEIGHT, not \"uniform\""},
        {"a mix whose weights do not sum to 1",
         [] { parse_addresses("uniform@0.5+sequential:4@0.6"); }, "the weights must sum to 1"},
        {"a mix of a bad pattern", [] { parse_addresses("uniform@0.5+hot:2,0.1@0.5"); },
         "the fraction of requests must be between 0 and 1"},
        {"a mix's largest size too large for its hot part",
         [] {
             Workload w;
             w.addresses = parse_addresses("hot:0.5,0.01@0.5+uniform@0.5");
             parse_request_sizes("4:0.5/16:0.5", w);
             generate(w, 1000);
         },
         "the hot region (10 of 1000 blocks) holds no 16-sector request"},
        {"a fractional count", [] { parse_count("1.5"); },
         "--count \"1.5\": not a whole number (1..18446744073709551615)"},
        {"a seed beyond 64 bits", [] { parse_seed("18446744073709551616"); },
         "--seed \"18446744073709551616\": out of range"},
        {"a read fraction above 1", [] { parse_reads("2"); },
         "--reads \"2\": the fraction of reads must be between 0 and 1"},
        {"requests larger than the disk",
         [] {
             Workload w;
             w.request_sectors = 9;
             generate(w, 8);
         },
         "--request-size 9: larger than the disk (8 blocks)"},
        {"a rate so small that the times overflow",
         [] {
             Workload w;
             w.arrivals = parse_arrivals("poisson:0." + std::string(305, '0') + "1");
             generate(w, 1000);
         },
         "would arrive beyond the largest time"},
        {"more requests than any memory holds",
         [] {
             Workload w;
             w.count = UINT64_MAX;
             generate(w, 1000);
         },
         "--count 18446744073709551615: more requests than the memory holds (24 bytes each)"},
        {"a hot region too small for one request",
         [] {
             Workload w;
             w.addresses = parse_addresses("hot:0.5,0.001");
             generate(w, 1000);
         },
         "--addresses hot:0.5,0.001: the hot region (1 of 1000 blocks) holds no 8-sector "
         "request"},
        {"no one outstanding", [] { parse_closed("0"); },
         "--closed \"0\": out of range (1..4294967295)"},
        {"a negative think time", [] { parse_think("-1"); },
         "--think \"-1\": the think time must be 0 or more"},
        {"an exponential think time of 0", [] { parse_think("exp:0"); },
         "--think \"exp:0\": the mean think time must be more than 0"},
        {"another distribution", [] { parse_think("normal:3"); },
         "--think \"normal:3\": expected MS or exp:MS, a time in milliseconds"},
        {"a think time beyond any run", [] { parse_think("exp:1" + std::string(13, '0')); },
         "the think time must be at most 10^12 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        EXPECT_NE(message_of(c.parse).find(c.message), std::string::npos) << message_of(c.parse);
    }
}
