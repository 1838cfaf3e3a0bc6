// Text in the 8x8 ROM font, one cell per character, painted a glyph row at a time.
#include <array>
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

// For each glyph row byte, its eight pixels left to right as FFh (set) or 00h: bit 7 is
// the leftmost pixel.
using Masque = std::array<uint8_t, 8>;
constexpr std::array<Masque, 256> masques = [] {
    std::array<Masque, 256> t{};
    for (int octet = 0; octet < 256; ++octet)
        for (int colonne = 0; colonne < 8; ++colonne)
            t[static_cast<std::size_t>(octet)][static_cast<std::size_t>(colonne)] =
                (octet & (0x80 >> colonne)) ? 0xFF : 0x00;
    return t;
}();

// Only the part of a cell inside the screen is drawn, each row on its own: a cell that
// runs past x = 319 is cut at the row's end instead of going on at the left edge one
// row lower, over whatever is drawn there. Corners are in int, so a long text far to
// the right goes on off the screen instead of wrapping back through 16 bits.
void dessiner_cellule(Tampon ecran, int xc, int yc, uint8_t c, uint8_t couleur, bool transparent) {
    const int premiere_colonne = std::max(0, -xc);
    const int fin_colonnes = std::min(8, vga::largeur_px - xc);
    const int premiere_rangee = std::max(0, -yc);
    const int fin_rangees = std::min(8, vga::hauteur_px - yc);
    if (premiere_colonne >= fin_colonnes || premiere_rangee >= fin_rangees) return;
    const auto largeur = static_cast<std::size_t>(fin_colonnes - premiere_colonne);
    const uint8_t* lignes = glyphe(c);
    for (int rangee = premiere_rangee; rangee < fin_rangees; ++rangee) {
        const Masque& masque = masques[lignes[rangee]];
        const auto debut = static_cast<std::size_t>(decalage(xc + premiere_colonne, yc + rangee));
        const auto pixels = ecran.subspan(debut, largeur);
        const uint8_t* bits = masque.data() + premiere_colonne;
        // Glyph pixels take the colour; the others keep what is there (transparent) or
        // take colour 0.
        for (std::size_t k = 0; k < largeur; ++k) {
            const uint8_t fond = transparent ? pixels[k] : 0;
            pixels[k] = static_cast<uint8_t>((bits[k] & couleur) | (~bits[k] & fond));
        }
    }
}

} // namespace

void GFX_PRINTCHAR(int16_t xc, int16_t yc, uint8_t c, int16_t color, int16_t transparent) {
    dessiner_cellule(tampon(), xc, yc, c, static_cast<uint8_t>(color), transparent != 0);
}

void GFX_PRINTF(int16_t x, int16_t y, int16_t color, const char* string, int16_t transparent) {
    plat::noter_texte(x, y, color & 0xFF, transparent != 0, string);
    const Tampon ecran = tampon();
    // The terminating zero is drawn too: its empty glyph blanks the cell after the
    // text when opaque, so a text redrawn one character shorter leaves nothing behind.
    // Cells past the right edge draw nothing, and neither does any cell after them.
    const std::size_t longueur = std::strlen(string);
    int xc = x;
    for (std::size_t i = 0; i <= longueur && xc < vga::largeur_px; ++i, xc += 8)
        dessiner_cellule(ecran, xc, y, static_cast<uint8_t>(string[i]), static_cast<uint8_t>(color),
                         transparent != 0);
}
