// Drawing primitives and the three waits, straight into the visible frame buffer.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gfx/ecran.h"
#include "gfx/gfx.h"
#include "gfx/segment.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/vga.h"

using namespace gfx_ecran;

void GFX_MODE(int16_t mode) {
    vga::int10_mode(static_cast<uint8_t>(mode & 0xFF));
}

void GFX_EFFACEECRAN(int16_t couleur) {
    // 32000 word stores of the colour byte doubled into both halves.
    const uint8_t octet = static_cast<uint8_t>(couleur);
    const uint16_t mot = static_cast<uint16_t>(octet | (octet << 8));
    const Tampon ecran = tampon();
    for (std::size_t i = 0; i < ecran.size() / 2; ++i)
        std::memcpy(&ecran[2 * i], &mot, sizeof mot);
    plat::noter_effacement();
}

void GFX_ECRITPIXEL(int16_t x, int16_t y, int16_t couleur) {
    poser(tampon(), decalage(x, y), static_cast<uint8_t>(couleur));
}

int16_t GFX_LIREPIXEL(int16_t x, int16_t y) {
    return lire(tampon(), decalage(x, y));
}

void GFX_LIGNEH(int16_t x1, int16_t x2, int16_t y, int16_t color) {
    int debut = x1, fin = x2;
    if (debut > fin) std::swap(debut, fin);
    remplir(tampon(), decalage(debut, y), fin - debut + 1, static_cast<uint8_t>(color));
}

void GFX_LIGNEV(int16_t y1, int16_t y2, int16_t x, int16_t color) {
    int debut = y1, fin = y2;
    if (debut > fin) std::swap(debut, fin);
    const Tampon ecran = tampon();
    long position = decalage(x, debut);
    for (int n = fin - debut + 1; n > 0; --n, position += vga::largeur_px)
        poser(ecran, position, static_cast<uint8_t>(color));
}

void GFX_LIGNE(int16_t xo, int16_t yo, int16_t x1, int16_t y1, uint8_t color) {
    int dx = x1 - xo, dy = y1 - yo;
    int pas_colonne = 1, pas_ligne = vga::largeur_px;
    if (dx < 0) {
        pas_colonne = -1;
        dx = -dx;
    }
    if (dy < 0) {
        pas_ligne = -vga::largeur_px;
        dy = -dy;
    }
    const Tampon ecran = tampon();
    int erreur = 0;
    long position = decalage(xo, yo);
    if (dx > dy) {
        // The row step comes only once the term passes dx, so such a line stops one
        // row short of y1.
        for (int n = 0; n <= dx; ++n) {
            poser(ecran, position, color);
            position += pas_colonne;
            erreur += dy;
            if (erreur > dx) {
                erreur -= dx;
                position += pas_ligne;
            }
        }
    } else {
        for (int n = 0; n <= dy; ++n) {
            poser(ecran, position, color);
            position += pas_ligne;
            erreur += dx;
            if (erreur > 0) {
                erreur -= dy;
                position += pas_colonne;
            }
        }
    }
}

void GFX_SEGMENT(int16_t xa, int16_t ya, int16_t xb, int16_t yb, int16_t couleur) {
    const Tampon ecran = tampon();
    GFX_POINTS_SEGMENT(xa, ya, xb, yb, [&](int x, int y) {
        poser(ecran, decalage(x, y), static_cast<uint8_t>(couleur));
    });
}

void GFX_RECTANGLE(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t color) {
    // The corners are not exchanged: with y1 > y2 no row is drawn, with x1 > x2 every
    // span is empty.
    const Tampon ecran = tampon();
    const int largeur = x2 - x1 + 1;
    for (int y = y1; y <= y2; ++y)
        remplir(ecran, decalage(x1, y), largeur, static_cast<uint8_t>(color));
}

void VERTICAL_RETRACE() {
    // A retrace already in progress is waited out, so the wait ends at the start of
    // the next one.
    while (vga::inp(vga::port_etat) & vga::bit_retrace) {
    }
    while (!(vga::inp(vga::port_etat) & vga::bit_retrace)) {
    }
}

void TIME_DELAY(int16_t clicks) {
    const uint32_t debut = vga::bios_ticks();
    int ecart = 0;
    // The difference is taken on 16 bits and signed, so a count that jumps back at
    // midnight also ends the wait once the jump reaches clicks.
    while (std::abs(ecart) < clicks) {
        const uint32_t maintenant = vga::bios_ticks();
        ecart = static_cast<int16_t>(static_cast<uint16_t>(maintenant - debut));
    }
}

void WAITKEY() {
    // getch waits for the key itself, which comes to the same as polling kbhit first.
    dos::getch();
}
