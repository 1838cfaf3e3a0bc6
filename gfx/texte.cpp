// Text in the 8x8 ROM font, one cell per character, painted pixel by pixel through a
// shifting bit mask.
#include <cstring>

#include "gfx/ecran.h"
#include "gfx/gfx.h"
#include "platform/machine.h"
#include "platform/vga.h"

using namespace gfx_ecran;

namespace {

// The ROM font has glyphs for codes 0 to 127 only; a code from 128 up takes its
// glyph from the full code page 437 table, the one the text mode shows.
const uint8_t* glyphe(uint8_t c) {
    if (c < 128) return vga::rom_char_set() + c * 8;
    return vga::police_cp437() + c * 8;
}

// Each pixel is placed by its column and row, and one outside the screen is dropped: a
// cell that runs past x = 319 is cut at the row's end instead of going on at the left
// edge one row lower, over whatever is drawn there. Corners are in int, so a long text
// far to the right goes on off the screen instead of wrapping back through 16 bits.
void dessiner_cellule(int xc, int yc, uint8_t c, uint8_t couleur, bool transparent) {
    const uint8_t* lignes = glyphe(c);
    for (int rangee = 0; rangee < 8; ++rangee) {
        const int y = yc + rangee;
        if (y < 0 || y >= vga::hauteur_px) continue;
        uint8_t masque = 0x80;
        for (int colonne = 0; colonne < 8; ++colonne, masque >>= 1) {
            const int x = xc + colonne;
            if (x < 0 || x >= vga::largeur_px) continue;
            if (lignes[rangee] & masque)
                poser(decalage(x, y), couleur);
            else if (!transparent)
                poser(decalage(x, y), 0);
        }
    }
}

} // namespace

void GFX_PRINTCHAR(int16_t xc, int16_t yc, uint8_t c, int16_t color, int16_t transparent) {
    dessiner_cellule(xc, yc, c, static_cast<uint8_t>(color), transparent != 0);
}

void GFX_PRINTF(int16_t x, int16_t y, int16_t color, const char* string, int16_t transparent) {
    plat::noter_texte(x, y, color & 0xFF, transparent != 0, string);
    // The terminating zero is drawn too: its empty glyph blanks the cell after the
    // text when opaque, so a text redrawn one character shorter leaves nothing behind.
    const std::size_t longueur = std::strlen(string);
    for (std::size_t i = 0; i <= longueur; ++i)
        dessiner_cellule(x + 8 * static_cast<int>(i), y, static_cast<uint8_t>(string[i]),
                         static_cast<uint8_t>(color), transparent != 0);
}
