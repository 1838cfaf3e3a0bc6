// Byte access to the 64000-byte frame buffer, shared by the drawing, text and picture
// routines. A routine fetches the buffer once, as a span of exactly the screen's size,
// and works through it. Offsets are computed in int, so no coordinate can overflow them,
// and a byte that would fall outside the buffer is dropped (read: 0) instead of touching
// memory beyond the screen.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/vga.h"

namespace gfx_ecran {

using Tampon = std::span<uint8_t, vga::taille_ecran>;

inline Tampon tampon() {
    return Tampon(vga::video_buffer(), vga::taille_ecran);
}

// The row start y * 320, as y * 256 + y * 64.
inline int debut_ligne(int y) {
    return (y << 8) + (y << 6);
}

inline int decalage(int x, int y) {
    return debut_ligne(y) + x;
}

inline bool dans_ecran(long decalage) {
    return decalage >= 0 && decalage < vga::taille_ecran;
}

inline void poser(Tampon ecran, long decalage, uint8_t couleur) {
    if (dans_ecran(decalage)) ecran[static_cast<std::size_t>(decalage)] = couleur;
}

inline uint8_t lire(Tampon ecran, long decalage) {
    return dans_ecran(decalage) ? ecran[static_cast<std::size_t>(decalage)] : 0;
}

// Fills count bytes from debut, keeping only the part that lies in the buffer. The
// count is cut before anything is written, so a huge span costs no more than the screen.
inline void remplir(Tampon ecran, long debut, long nombre, uint8_t couleur) {
    if (nombre <= 0) return;
    long fin = debut + nombre; // one past the last byte
    if (debut < 0) debut = 0;
    if (fin > vga::taille_ecran) fin = vga::taille_ecran;
    if (debut >= fin) return;
    const auto morceau =
        ecran.subspan(static_cast<std::size_t>(debut), static_cast<std::size_t>(fin - debut));
    std::fill(morceau.begin(), morceau.end(), couleur);
}

} // namespace gfx_ecran
