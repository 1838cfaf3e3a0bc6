// Our logarithm, the one the workloads' exponential draws go through: it must give the
// doubles the committed outputs were drawn with (GNU libc 2.36's log, FMA build), including
// where that log is not correctly rounded, in every build, the page's WebAssembly among them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/logarithm.h"
#include "model/random.h"

namespace {

uint64_t bits(double x) {
    uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

TEST(model_logarithm, gives_these_doubles) {
    struct Case {
        double x, log;
        const char* what;
    };
    const Case cases[] = {
        {2.0, 0x1.62e42fefa39efp-1, "ln 2"},
        {0.5, -0x1.62e42fefa39efp-1, "ln 1/2"},
        {10.0, 0x1.26bb1bbb55516p+1, "ln 10"},
        {0x1.0000000000001p0, 0x1.fffffffffffffp-53, "the double after 1"},
        {0x1.fffffffffffffp-1, -0x1p-53, "the double before 1"},
        {0x1p-53, -0x1.25e4f7b2737fap+5, "the smallest argument a draw gives"},
        {0x1p-1074, -0x1.74385446d71c3p+9, "the smallest subnormal"},
        {0x1.fffffffffffffp+1023, 0x1.62e42fefa39efp+9, "the largest double"},
        // Where libc's log is half an ulp off, the correctly rounded double being the
        // neighbour: the draws must keep libc's, as the committed outputs have it.
        {0x1.d7a2b4efebb96p-1, -0x1.505afe480c2f5p-4, "table path, rounded toward zero"},
        {0x1.7f73f80f21f5fp-1, -0x1.280bcfbc21401p-2, "table path, rounded away"},
        {0x1.7a2f9186af458p-3, -0x1.b071989ab865ep+0, "table path, a smaller exponent"},
        {0x1.e2bf574f2a6f5p-1, -0x1.e1f19fceb01acp-5, "near 1, rounded toward zero"},
        {0x1.eaff5bf80d3dcp-1, -0x1.5720758107c92p-5, "near 1, rounded away"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bits(model::logarithm(c.x)), bits(c.log)) << c.what;
}

TEST(model_logarithm, takes_the_edges_as_the_c_library_does) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(bits(model::logarithm(1.0)), bits(0.0));
    EXPECT_EQ(model::logarithm(0.0), -inf);
    EXPECT_EQ(model::logarithm(-0.0), -inf);
    EXPECT_EQ(model::logarithm(inf), inf);
    EXPECT_TRUE(std::isnan(model::logarithm(-1.0)));
    EXPECT_TRUE(std::isnan(model::logarithm(-inf)));
    EXPECT_TRUE(std::isnan(model::logarithm(std::numeric_limits<double>::quiet_NaN())));
}

TEST(model_logarithm, the_exponential_gaps_are_those_drawn_with_the_c_library_before) {
    // Three seeds' first 10^6 gaps at 40 a second, hashed (FNV-1a over their bits): the
    // hash was made with the desktop's own log, before the draws went through ours.
    uint64_t h = 1469598103934665603u;
    for (uint64_t seed : {uint64_t{1}, uint64_t{2}, uint64_t{0x5eed}}) {
        model::Random r(seed);
        for (int i = 0; i < 1000000; ++i)
            h = (h ^ bits(r.exponential(0.04))) * 1099511628211u;
    }
    EXPECT_EQ(h, 0x58ce20d50cba092cu);
}

} // namespace
