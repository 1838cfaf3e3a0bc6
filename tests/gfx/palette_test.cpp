// One register at a time, and ranges saved into and loaded from a palette record.
#include "machine_test.h"

namespace {

using Palette = MachineGfx;

TEST_F(Palette, a_register_reads_back_what_was_written) {
    RGB_color c{12, 34, 56};
    GFX_ECRIRECOULEUR_REG(200, &c);
    RGB_color lu{};
    EXPECT_EQ(GFX_LIRECOULEUR_REG(200, &lu), &lu);
    EXPECT_EQ(lu, c);
    GFX_ECRIRECOULEUR_REG(0x100 + 7, &c); // the low byte is the register
    EXPECT_EQ(lire_registre(7), c);
}

TEST_F(Palette, saved_whole_palette_restores_every_register) {
    RGB_palette p{};
    GFX_LIREPALETTE(0, 255, &p);
    const auto avant = copie_registres();
    for (int reg = 0; reg < 256; ++reg)
        ecrire_registre(reg, static_cast<uint8_t>(reg % 64), 1, 2);
    GFX_CHARGEPALETTE(0, 255, &p);
    EXPECT_EQ(copie_registres(), avant);
}

RGB_palette palette_marquee() {
    RGB_palette p{};
    p.start_reg = -7;
    p.end_reg = -7;
    for (auto& c : p.colors)
        c = RGB_color{99, 99, 99};
    return p;
}

TEST_F(Palette, a_range_save_fills_only_its_entries_and_records_the_range) {
    for (int reg = 0; reg < 256; ++reg)
        ecrire_registre(reg, static_cast<uint8_t>(reg % 64), 0, 0);
    RGB_palette p = palette_marquee();
    GFX_LIREPALETTE(10, 20, &p);
    EXPECT_EQ(p.start_reg, 10);
    EXPECT_EQ(p.end_reg, 20);
    for (int reg = 0; reg < 256; ++reg) {
        SCOPED_TRACE(reg);
        const bool lu = reg >= 10 && reg <= 20;
        EXPECT_EQ(p.colors[reg].red, lu ? reg % 64 : 99);
    }
}

TEST_F(Palette, an_empty_range_reads_and_writes_nothing_but_is_recorded) {
    RGB_palette p = palette_marquee();
    GFX_LIREPALETTE(20, 10, &p);
    EXPECT_EQ(p.start_reg, 20);
    EXPECT_EQ(p.end_reg, 10);
    EXPECT_EQ(p.colors[15].red, 99);
    const auto avant = copie_registres();
    GFX_CHARGEPALETTE(20, 10, &p);
    EXPECT_EQ(copie_registres(), avant);
}

TEST_F(Palette, load_goes_by_its_arguments_not_the_saved_range) {
    RGB_palette p{};
    for (int reg = 0; reg < 256; ++reg)
        p.colors[reg] = RGB_color{static_cast<uint8_t>(reg % 64), 5, 6};
    p.start_reg = 10;
    p.end_reg = 20;
    GFX_CHARGEPALETTE(0, 255, &p);
    for (int reg = 0; reg < 256; ++reg)
        EXPECT_EQ(lire_registre(reg), p.colors[reg]) << reg;
}

TEST_F(Palette, a_range_past_the_record_is_cut_to_0_through_255) {
    RGB_palette p = palette_marquee();
    GFX_LIREPALETTE(-40, 300, &p); // would reach 40 entries before and after the record
    EXPECT_EQ(p.start_reg, -40);
    EXPECT_EQ(p.end_reg, 300);
    EXPECT_EQ(p.colors[0], lire_registre(0));
    EXPECT_EQ(p.colors[255], lire_registre(255));
    for (auto& c : p.colors)
        c = RGB_color{1, 2, 3};
    GFX_CHARGEPALETTE(-32768, 32767, &p);
    for (int reg = 0; reg < 256; ++reg)
        EXPECT_EQ(lire_registre(reg), (RGB_color{1, 2, 3})) << reg;
}

} // namespace
