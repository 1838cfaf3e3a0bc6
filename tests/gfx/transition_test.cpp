// The two fades, the two wipes and the dissolve.
#include <vector>

#include "machine_test.h"
#include "platform/dos.h"

namespace {

using Transition = MachineGfx;

// A picture with no pixel of colour 0 and a palette with every level used.
void preparer() {
    for (int i = 0; i < vga::taille_ecran; ++i)
        ecran()[i] = static_cast<uint8_t>(1 + i % 255);
    for (int reg = 0; reg < 256; ++reg)
        ecrire_registre(reg, static_cast<uint8_t>(reg % 64), static_cast<uint8_t>(63 - reg % 64),
                        static_cast<uint8_t>((reg * 7) % 64));
}

TEST_F(Transition, unknown_effects_change_nothing) {
    preparer();
    const auto image = copie_ecran();
    const auto palette = copie_registres();
    for (int16_t effet : std::initializer_list<int16_t>{5, -1, 100}) {
        GFX_TRANSITION(effet);
        EXPECT_EQ(copie_ecran(), image) << effet;
        EXPECT_EQ(copie_registres(), palette) << effet;
    }
}

TEST_F(Transition, fade_to_black_lowers_every_level_by_3_and_leaves_registers_0_and_255) {
    preparer();
    ecrire_registre(1, 63, 63, 63);
    ecrire_registre(2, 42, 42, 42);
    ecrire_registre(3, 62, 5, 4);
    ecrire_registre(254, 61, 3, 0);
    ecrire_registre(0, 10, 20, 30);
    ecrire_registre(255, 63, 62, 61);
    const auto image = copie_ecran();
    const double debut = plat::horloge_ms();
    GFX_TRANSITION(0);
    const double duree_ms = plat::horloge_ms() - debut;
    EXPECT_EQ(lire_registre(1), (RGB_color{3, 3, 3}));
    EXPECT_EQ(lire_registre(2), (RGB_color{0, 0, 0}));
    EXPECT_EQ(lire_registre(3), (RGB_color{2, 0, 0}));
    EXPECT_EQ(lire_registre(254), (RGB_color{0, 0, 0}));
    EXPECT_EQ(lire_registre(0), (RGB_color{10, 20, 30}));
    EXPECT_EQ(lire_registre(255), (RGB_color{63, 62, 61}));
    for (int reg = 4; reg < 254; ++reg) {
        const RGB_color c = lire_registre(reg);
        EXPECT_LE(c.red, 3) << reg;
        EXPECT_LE(c.green, 3) << reg;
        EXPECT_LE(c.blue, 3) << reg;
    }
    EXPECT_EQ(copie_ecran(), image) << "a fade works on the palette only";
    // One timer tick after each of the 20 steps: about 1.1 s.
    EXPECT_GT(duree_ms, 19 * 65536 * 1000.0 / 1193182);
    EXPECT_LE(duree_ms, 20 * 65536 * 1000.0 / 1193182 + 0.01);
}

TEST_F(Transition, fade_to_white_raises_every_register_to_63) {
    preparer();
    ecrire_registre(0, 1, 2, 3);
    ecrire_registre(255, 4, 5, 6);
    const auto image = copie_ecran();
    GFX_TRANSITION(1);
    for (int reg = 1; reg <= 254; ++reg)
        EXPECT_EQ(lire_registre(reg), (RGB_color{63, 63, 63})) << reg;
    EXPECT_EQ(lire_registre(0), (RGB_color{1, 2, 3}));
    EXPECT_EQ(lire_registre(255), (RGB_color{4, 5, 6}));
    EXPECT_EQ(copie_ecran(), image);
}

TEST_F(Transition, wipes_black_the_whole_screen_and_keep_the_palette) {
    struct Case {
        int16_t effet;
        int retraces;
    };
    for (const auto& c : {Case{2, 80}, Case{3, 50}}) {
        SCOPED_TRACE(c.effet);
        preparer();
        const auto palette = copie_registres();
        const double debut = plat::horloge_ms();
        GFX_TRANSITION(c.effet);
        EXPECT_EQ(compter(0), vga::taille_ecran);
        EXPECT_EQ(copie_registres(), palette);
        // One retrace a step, at 70 a second.
        const double retraces = (plat::horloge_ms() - debut) * 70 / 1000;
        EXPECT_GT(retraces, c.retraces - 1.5);
        EXPECT_LT(retraces, c.retraces + 1.5);
    }
}

// The dissolve takes y before x from the generator 300001 times: replaying the
// generator from the same reset gives exactly the pixels it blacked, and the generator
// is left 600002 numbers on.
TEST_F(Transition, dissolve_blacks_300001_random_places_and_nothing_else) {
    GFX_EFFACEECRAN(7);
    const auto palette = copie_registres();
    GFX_TRANSITION(4);
    const auto image = copie_ecran();
    EXPECT_EQ(copie_registres(), palette);
    std::vector<int> suite;
    for (int k = 0; k < 4; ++k)
        suite.push_back(dos::rand());

    plat::reset(plat::Config{});
    std::vector<uint8_t> attendu(vga::taille_ecran, 7);
    for (int n = 0; n <= 300000; ++n) {
        const int y = dos::rand() % 200;
        const int x = dos::rand() % 320;
        attendu[y * 320 + x] = 0;
    }
    std::vector<int> suite_attendue;
    for (int k = 0; k < 4; ++k)
        suite_attendue.push_back(dos::rand());

    EXPECT_EQ(image, attendu);
    EXPECT_EQ(suite, suite_attendue);
    const long restes = std::count(image.begin(), image.end(), 7);
    EXPECT_GT(restes, 0) << "places repeat, so some pixels keep their colour";
    EXPECT_LT(restes, vga::taille_ecran / 50);
}

} // namespace
