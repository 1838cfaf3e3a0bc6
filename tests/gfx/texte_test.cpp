// 8x8 text cells, opaque and transparent, and the text list of the headless dump.
#include <string>

#include "machine_test.h"

namespace {

using Texte = MachineGfx;

// True when the cell at (x, y) shows glyph c: glyph pixels in couleur, the others fond.
bool cellule_montre(int x, int y, const uint8_t* glyphe, uint8_t couleur, uint8_t fond) {
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 8; ++k) {
            const uint8_t attendu = (glyphe[r] & (0x80 >> k)) ? couleur : fond;
            if (pixel(x + k, y + r) != attendu) return false;
        }
    return true;
}

const uint8_t* rom(char c) {
    return vga::rom_char_set() + static_cast<uint8_t>(c) * 8;
}

TEST_F(Texte, empty_text_paints_only_the_zero_cell) {
    GFX_EFFACEECRAN(9);
    GFX_PRINTF(0, 0, 15, "", 0);
    EXPECT_EQ(compter(0), 64);
    EXPECT_TRUE(cellule_montre(0, 0, rom('\0'), 15, 0));

    GFX_EFFACEECRAN(9);
    GFX_PRINTF(0, 0, 15, "", 1);
    EXPECT_EQ(compter(9), vga::taille_ecran);
}

TEST_F(Texte, opaque_text_paints_its_cells_and_one_cell_of_zero_after_them) {
    GFX_EFFACEECRAN(9);
    GFX_PRINTF(16, 40, 0x10F, "Ab", 0);
    EXPECT_TRUE(cellule_montre(16, 40, rom('A'), 15, 0));
    EXPECT_TRUE(cellule_montre(24, 40, rom('b'), 15, 0));
    EXPECT_TRUE(cellule_montre(32, 40, rom('\0'), 15, 0));
    EXPECT_EQ(compter(9), vga::taille_ecran - 3 * 64) << "24 columns, 8 rows, nothing else";
}

TEST_F(Texte, transparent_text_keeps_every_non_glyph_pixel) {
    for (int i = 0; i < vga::taille_ecran; ++i)
        ecran()[i] = static_cast<uint8_t>(1 + i % 7);
    const auto avant = copie_ecran();
    GFX_PRINTF(100, 50, 200, "Xy", 1);
    for (int i = 0; i < vga::taille_ecran; ++i) {
        const int x = i % 320, y = i / 320;
        bool glyphe = false;
        if (y >= 50 && y < 58 && x >= 100 && x < 116) {
            const char c = x < 108 ? 'X' : 'y';
            glyphe = rom(c)[y - 50] & (0x80 >> ((x - 100) % 8));
        }
        ASSERT_EQ(ecran()[i], glyphe ? 200 : avant[i]) << x << "," << y;
    }
}

TEST_F(Texte, a_shorter_text_redrawn_in_place_leaves_no_trace) {
    GFX_EFFACEECRAN(0);
    GFX_PRINTF(40, 100, 7, "(99,4)", 0);
    const auto seul = copie_ecran();
    GFX_EFFACEECRAN(0);
    GFX_PRINTF(40, 100, 7, "(100,4)", 0);
    GFX_PRINTF(40, 100, 7, "(99,4)", 0);
    EXPECT_EQ(copie_ecran(), seul);
}

TEST_F(Texte, cells_are_cut_at_the_left_and_right_edges_of_their_own_rows) {
    // 4100 cells from x = -32768: the last four and the zero's reach x 0 to 39.
    const std::string loin(4100, 'A');
    struct Cas {
        int x, y;
        const char* texte;
        int peints; // pixels painted (glyph or background), all inside the text's own rows
        const char* pourquoi;
    };
    const Cas cas[] = {
        {256, 20, "ABCDEFGH", 8 * 64, "the zero's cell past x = 319 is dropped, not drawn at x 0"},
        {316, 40, "A", 4 * 8, "a cell across the edge keeps its four columns on screen"},
        {-4, 60, "A", 12 * 8, "a cell left of x = 0 keeps its right half, not the row above"},
        {320, 80, "AB", 0, "a text that starts past the edge draws nothing"},
        {0, -4, "A", 2 * 32, "a cell above y = 0 keeps its bottom rows"},
        {-32768, 100, loin.c_str(), 5 * 64,
         "a text from the far left keeps the five cells that reach the screen"},
    };
    for (const Cas& c : cas) {
        GFX_EFFACEECRAN(9);
        GFX_PRINTF(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 15, c.texte, 0);
        EXPECT_EQ(compter(9), vga::taille_ecran - c.peints) << c.pourquoi;
        for (int y = 0; y < 200; ++y) {
            if (y >= c.y && y < c.y + 8) continue;
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(pixel(x, y), 9) << c.pourquoi << " at " << x << "," << y;
        }
    }
    // What stays on screen is the glyph itself: H whole at 312, A's halves at the edges.
    GFX_EFFACEECRAN(9);
    GFX_PRINTF(256, 20, 15, "ABCDEFGH", 0);
    EXPECT_TRUE(cellule_montre(312, 20, rom('H'), 15, 0));
    GFX_PRINTF(316, 40, 15, "A", 0);
    GFX_PRINTF(-4, 60, 15, "A", 0);
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(pixel(316 + k, 40 + r), (rom('A')[r] & (0x80 >> k)) ? 15 : 0);
            EXPECT_EQ(pixel(k, 60 + r), (rom('A')[r] & (0x08 >> k)) ? 15 : 0);
        }
}

TEST_F(Texte, cell_rows_below_the_last_row_are_dropped) {
    GFX_EFFACEECRAN(9);
    GFX_PRINTF(0, 196, 15, "AB", 0);
    // Three cells keep their top four rows each; the rest would lie past the last byte.
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(pixel(k, 196 + r), (rom('A')[r] & (0x80 >> k)) ? 15 : 0);
            EXPECT_EQ(pixel(8 + k, 196 + r), (rom('B')[r] & (0x80 >> k)) ? 15 : 0);
            EXPECT_EQ(pixel(16 + k, 196 + r), 0);
        }
    EXPECT_EQ(compter(9), vga::taille_ecran - 3 * 32);
}

TEST_F(Texte, codes_from_128_draw_their_code_page_437_glyph) {
    GFX_EFFACEECRAN(9);
    GFX_PRINTCHAR(0, 0, 0xC9, 4, 0);
    EXPECT_TRUE(cellule_montre(0, 0, vga::police_cp437() + 0xC9 * 8, 4, 0));
    GFX_PRINTCHAR(8, 0, 'A', 4, 1);
    EXPECT_EQ(pixel(8, 7), 9) << "'A' has an empty bottom row, left alone when transparent";
}

TEST_F(Texte, each_text_is_noted_once_for_the_dump_and_a_clear_forgets_them) {
    GFX_EFFACEECRAN(0);
    GFX_PRINTF(8, 76, 0x1D1, "Temps", 1);
    GFX_PRINTF(55, 12, 3, "FIFO", 0);
    const std::string texte = plat::texte_ecran();
    EXPECT_NE(texte.find("8 76 209 t Temps"), std::string::npos) << texte;
    EXPECT_NE(texte.find("55 12 3 o FIFO"), std::string::npos) << texte;
    GFX_EFFACEECRAN(0);
    EXPECT_EQ(plat::texte_ecran().find("FIFO"), std::string::npos);
}

} // namespace
