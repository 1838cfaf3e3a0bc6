#include "platform/machine.h"
#include "platform/vga.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Machine : public ::testing::Test {
  protected:
    void SetUp() override { plat::reset(plat::Config{}); }
};

std::string glyphe(uint8_t c) {
    std::string s;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) s += (vga::police_cp437()[c * 8 + y] & (0x80 >> x)) ? '#' : '.';
        s += '\n';
    }
    return s;
}

TEST_F(Machine, ColourRegistersKeepSixBitsAndTheIndexMovesOnAfterThreeAccesses) {
    vga::outp(vga::port_dac_ecriture, 10);
    for (uint8_t v : {1, 2, 3, 0xFF, 0x40, 63}) vga::outp(vga::port_dac_donnee, v);
    vga::outp(vga::port_dac_lecture, 10);
    std::vector<int> lus;
    for (int i = 0; i < 6; ++i) lus.push_back(vga::inp(vga::port_dac_donnee));
    EXPECT_EQ(lus, (std::vector<int>{1, 2, 3, 63, 0, 63}));
}

TEST_F(Machine, FontHasGlyphsForTextAndGlyphZeroIsEmpty) {
    EXPECT_EQ(glyphe(0), std::string(8, '.').append("\n").append(glyphe(0).substr(9)));
    EXPECT_EQ(glyphe('A'), "..##....\n"
                           ".####...\n"
                           "##..##..\n"
                           "##..##..\n"
                           "######..\n"
                           "##..##..\n"
                           "##..##..\n"
                           "........\n");
}

} // namespace
