// Pixels, spans, lines, rectangles, the mode switch and the three waits.
#include <set>
#include <utility>

#include "machine_test.h"
#include "platform/dos.h"

namespace {

using Dessin = MachineGfx;

TEST_F(Dessin, efface_ecran_fills_every_pixel_and_keeps_the_low_byte) {
    GFX_EFFACEECRAN(261);
    EXPECT_EQ(compter(5), vga::taille_ecran);
    GFX_EFFACEECRAN(0);
    EXPECT_EQ(compter(0), vga::taille_ecran);
}

TEST_F(Dessin, colour_arguments_store_their_low_byte) {
    GFX_ECRITPIXEL(3, 4, 261);
    EXPECT_EQ(pixel(3, 4), 5);
    EXPECT_EQ(GFX_LIREPIXEL(3, 4), 5);
    GFX_LIGNEH(0, 9, 10, 261);
    GFX_LIGNEV(20, 29, 50, -1);
    GFX_RECTANGLE(100, 100, 101, 101, 0x1FF);
    EXPECT_EQ(pixel(9, 10), 5);
    EXPECT_EQ(pixel(50, 29), 255);
    EXPECT_EQ(pixel(101, 101), 255);
    EXPECT_EQ(GFX_LIREPIXEL(50, 29), 255) << "a pixel reads back as 0 to 255, not signed";
}

TEST_F(Dessin, spans_take_their_ends_in_either_order) {
    struct Case {
        const char* nom;
        int a, b, largeur;
    };
    const Case cases[] = {
        {"ends in order", 5, 10, 6},
        {"ends exchanged", 10, 5, 6},
        {"equal ends set one pixel", 7, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        GFX_EFFACEECRAN(0);
        GFX_LIGNEH(static_cast<int16_t>(c.a), static_cast<int16_t>(c.b), 20, 9);
        EXPECT_EQ(compter(9), c.largeur);
        for (int x = std::min(c.a, c.b); x <= std::max(c.a, c.b); ++x)
            EXPECT_EQ(pixel(x, 20), 9);

        GFX_EFFACEECRAN(0);
        GFX_LIGNEV(static_cast<int16_t>(c.a), static_cast<int16_t>(c.b), 30, 9);
        EXPECT_EQ(compter(9), c.largeur);
        for (int y = std::min(c.a, c.b); y <= std::max(c.a, c.b); ++y)
            EXPECT_EQ(pixel(30, y), 9);
    }
}

TEST_F(Dessin, a_span_past_the_right_edge_goes_on_at_the_next_row) {
    GFX_LIGNEH(318, 321, 10, 4);
    EXPECT_EQ(pixel(318, 10), 4);
    EXPECT_EQ(pixel(319, 10), 4);
    EXPECT_EQ(pixel(0, 11), 4);
    EXPECT_EQ(pixel(1, 11), 4);
    EXPECT_EQ(compter(4), 4);
}

TEST_F(Dessin, rectangle_fills_rows_from_y1_to_y2_and_never_exchanges_corners) {
    struct Case {
        const char* nom;
        int x1, y1, x2, y2;
        long pixels;
    };
    const Case cases[] = {
        {"a 3x2 block", 10, 20, 12, 21, 6},
        {"y1 = y2 fills one row of x2 - x1 + 1", 10, 20, 19, 20, 10},
        {"y1 > y2 sets nothing", 10, 21, 19, 20, 0},
        {"x1 > x2 sets nothing", 19, 20, 10, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        GFX_EFFACEECRAN(0);
        GFX_RECTANGLE(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1),
                      static_cast<int16_t>(c.x2), static_cast<int16_t>(c.y2), 6);
        EXPECT_EQ(compter(6), c.pixels);
        if (c.pixels) {
            EXPECT_EQ(pixel(c.x1, c.y1), 6);
            EXPECT_EQ(pixel(c.x2, c.y2), 6);
        }
    }
}

std::set<std::pair<int, int>> pixels_de(uint8_t couleur) {
    std::set<std::pair<int, int>> s;
    for (int i = 0; i < vga::taille_ecran; ++i)
        if (ecran()[i] == couleur) s.insert({i % 320, i / 320});
    return s;
}

TEST_F(Dessin, ligne_draws_one_pixel_per_step_of_its_longer_side) {
    struct Case {
        const char* nom;
        int xo, yo, x1, y1;
        std::size_t pixels;
        std::pair<int, int> dernier; // the far end it reaches
    };
    const Case cases[] = {
        {"steep: 11 pixels ending on (3, 10)", 0, 0, 3, 10, 11, {3, 10}},
        {"a point", 5, 5, 5, 5, 1, {5, 5}},
        {"flat: 11 pixels on row 0", 0, 0, 10, 0, 11, {10, 0}},
        {"vertical", 7, 3, 7, 9, 7, {7, 9}},
        {"diagonal ends on its end", 0, 0, 5, 5, 6, {5, 5}},
        {"backwards and steep ends on its end", 20, 30, 17, 20, 11, {17, 20}},
        {"flatter than 45 degrees stops one row short", 0, 0, 10, 3, 11, {10, 2}},
        {"backwards and flat stops one row short", 30, 13, 20, 10, 11, {20, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        GFX_EFFACEECRAN(0);
        GFX_LIGNE(static_cast<int16_t>(c.xo), static_cast<int16_t>(c.yo),
                  static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), 12);
        const auto s = pixels_de(12);
        EXPECT_EQ(s.size(), c.pixels);
        EXPECT_TRUE(s.count({c.xo, c.yo}));
        EXPECT_TRUE(s.count(c.dernier));
    }
}

// The chart's segment reaches its far end where GFX_LIGNE stops a row short, and picks
// its rows by the nearest pixel.
TEST_F(Dessin, segment_draws_both_ends_and_every_pixel_between) {
    struct Case {
        const char* nom;
        int xa, ya, xb, yb;
        std::set<std::pair<int, int>> attendu;
    };
    const Case cases[] = {
        {"flatter than 45 degrees",
         0,
         0,
         10,
         3,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}},
        {"backwards and steep", 2, 4, 0, 0, {{2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        {"a point", 5, 5, 5, 5, {{5, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        GFX_EFFACEECRAN(0);
        GFX_SEGMENT(static_cast<int16_t>(c.xa), static_cast<int16_t>(c.ya),
                    static_cast<int16_t>(c.xb), static_cast<int16_t>(c.yb), 12);
        EXPECT_EQ(pixels_de(12), c.attendu);
    }
}

TEST_F(Dessin, flat_line_row_steps_come_only_past_dx) {
    GFX_LIGNE(0, 0, 10, 3, 12);
    const std::set<std::pair<int, int>> attendu = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1},
                                                   {6, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 2}};
    EXPECT_EQ(pixels_de(12), attendu);
}

// Nothing lands outside the 64000 bytes, whatever the coordinates; inside them a byte
// is still y * 320 + x.
TEST_F(Dessin, nothing_is_written_or_read_outside_the_frame_buffer) {
    GFX_EFFACEECRAN(9);
    EXPECT_EQ(GFX_LIREPIXEL(-1, 0), 0);
    EXPECT_EQ(GFX_LIREPIXEL(0, 200), 0);
    EXPECT_EQ(GFX_LIREPIXEL(32767, 32767), 0);
    EXPECT_EQ(GFX_LIREPIXEL(320, 0), 9) << "column 320 is the start of the next row";

    GFX_ECRITPIXEL(-1, 0, 1);
    GFX_ECRITPIXEL(0, 200, 1);
    GFX_ECRITPIXEL(-32768, -32768, 1);
    GFX_ECRITPIXEL(32767, 32767, 1);
    GFX_LIGNEH(0, 319, 200, 1);
    GFX_LIGNEH(0, 319, -1, 1);
    GFX_LIGNEV(-100, -1, 5, 1);
    GFX_LIGNEV(200, 32767, 5, 1);
    GFX_RECTANGLE(0, 200, 319, 32767, 1);
    GFX_RECTANGLE(0, -32768, 319, -1, 1);
    GFX_LIGNE(-32768, 32767, 32767, 32767, 1);
    GFX_LIGNE(0, -32768, 0, -1, 1);
    GFX_PRINTF(0, 200, 1, "hors", 0);
    GFX_PRINTF(0, -8, 1, "hors", 0);
    EXPECT_EQ(compter(9), vga::taille_ecran);
}

TEST_F(Dessin, huge_spans_are_cut_to_the_screen) {
    GFX_LIGNEH(-32768, 32767, 100, 3);
    EXPECT_EQ(compter(3), vga::taille_ecran) << "row 100 +- 32768 columns covers every byte";
    GFX_RECTANGLE(-32768, -32768, 32767, 32767, 4);
    EXPECT_EQ(compter(4), vga::taille_ecran);
    GFX_LIGNEV(-32768, 32767, 5, 7);
    EXPECT_EQ(compter(7), 200);
    for (int y = 0; y < 200; ++y)
        EXPECT_EQ(pixel(5, y), 7);
    GFX_LIGNE(-32768, -32768, 32767, 32767, 8);
    EXPECT_EQ(pixel(199, 199), 8) << "the diagonal's visible part";
}

TEST_F(Dessin, spans_at_the_buffer_ends_keep_what_lies_inside) {
    GFX_EFFACEECRAN(0);
    GFX_LIGNEH(310, 329, 199, 2);
    EXPECT_EQ(compter(2), 10) << "columns 310-319 of the last row, the rest dropped";
    GFX_EFFACEECRAN(0);
    GFX_LIGNEH(-10, 9, 0, 2);
    EXPECT_EQ(compter(2), 10) << "columns 0-9 of the first row, the rest dropped";
}

TEST_F(Dessin, mode_switch_goes_through_the_bios) {
    GFX_EFFACEECRAN(7);
    GFX_MODE(0x0103); // only the low byte is the mode
    EXPECT_EQ(vga::mode_courant(), 0x03);
    GFX_MODE(0x13);
    EXPECT_EQ(vga::mode_courant(), 0x13);
    EXPECT_EQ(compter(0), vga::taille_ecran) << "the switch clears the screen";
}

TEST_F(Dessin, vertical_retrace_called_during_a_retrace_waits_for_the_next_one) {
    VERTICAL_RETRACE();
    const double debut = plat::horloge_ms();
    VERTICAL_RETRACE();
    EXPECT_NEAR(plat::horloge_ms() - debut, 1000.0 / 70, 0.01) << "one refresh at 70 Hz";
}

// The BIOS tick is 65536 periods of the 1193182 Hz timer.
constexpr double tick_ms = 65536 * 1000.0 / 1193182;

TEST_F(Dessin, time_delay_ends_at_the_tick_that_makes_its_count) {
    struct Case {
        int16_t clicks;
        double au_moins_ms, au_plus_ms;
    };
    const Case cases[] = {
        {0, 0, 0},
        {-5, 0, 0},
        {1, 0, tick_ms},
        {3, 2 * tick_ms, 3 * tick_ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks);
        // Each right after a one-tick wait, as the fades call it: a one-tick wait then
        // lasts until the next tick, not two.
        TIME_DELAY(1);
        const double avant = plat::horloge_ms();
        TIME_DELAY(c.clicks);
        const double duree = plat::horloge_ms() - avant;
        EXPECT_GE(duree, c.au_moins_ms);
        EXPECT_LE(duree, c.au_plus_ms + 0.01);
    }
}

TEST_F(Dessin, waitkey_takes_one_key) {
    plat::ajouter_touches("ab");
    WAITKEY();
    EXPECT_EQ(dos::getch(), 'b');
    EXPECT_FALSE(dos::kbhit());
}

} // namespace
