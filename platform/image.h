// The screen as a person sees it, 640x480 (4:3), drawn by one function for every backend:
// the headless dumps, the window's texture and the page's canvas show the same pixels.
#pragma once

#include "platform/machine.h"

#include "platform/vga.h"

#include <array>
#include <cstdint>
#include <span>

namespace plat {

// Where each 8-bit channel goes in a 32-bit pixel word, and the opaque alpha bits.
struct FormatPixel {
    int decalage_rouge = 0;
    int decalage_vert = 0;
    int decalage_bleu = 0;
    uint32_t opaque = 0;
};
// SDL's ARGB8888: one word, red in bits 16-23.
constexpr FormatPixel format_argb{16, 8, 0, 0xFF000000u};
// Bytes red, green, blue, alpha in memory on a little-endian machine: a canvas's ImageData.
constexpr FormatPixel format_rgba{0, 8, 16, 0xFF000000u};

constexpr std::size_t pixels_image = std::size_t{image_largeur} * image_hauteur;

// Draws the screen: in mode 13h each frame-buffer pixel through the colour registers, as
// 2x2.4 pixels; in mode 3 the 80x25 cells in the 8x8 font and the 16 text colours, as
// 1x2.4 pixels (200 rows stretched to 480 by nearest neighbour give the monitor's 4:3).
// With `curseur`, the text screen shows the PC's underline cursor at the console cursor.
void dessiner_image(std::span<uint32_t, pixels_image> image, FormatPixel format, bool curseur);

// A band of the screen's 200 pixel rows, premiere to fin - 1 (in mode 3, the pixel rows of
// the text cells: 8 to a cell row).
struct Bande {
    int premiere = 0;
    int fin = 0;
    bool vide() const { return fin <= premiere; }
    bool operator==(const Bande&) const = default;
};
constexpr Bande ecran_entier{0, vga::hauteur_px};

// The first picture row that screen row sy makes (sy = 200: one past the last); the rows
// of a band make the picture rows from its premiere's up to its fin's.
constexpr int ligne_image(int sy) {
    return (sy * image_hauteur + vga::hauteur_px - 1) / vga::hauteur_px;
}

// The same picture, drawn only in the picture rows that the band's screen rows make; the
// other rows of `image` are left as they are.
void dessiner_image(std::span<uint32_t, pixels_image> image, FormatPixel format, bool curseur,
                    Bande sources);

// What a backend showed last, so that it draws and sends only what has changed since.
class SuiviImage {
  public:
    // The screen rows whose picture may differ from the one shown last (the band from the
    // first to the last of them): the whole screen the first time, after a mode switch or
    // a colour register change; an empty band when nothing changed. The screen as it is now
    // is then taken as shown.
    Bande changements(bool curseur);

  private:
    bool montre_ = false;
    uint8_t mode_ = 0;
    std::array<uint8_t, vga::taille_ecran> ecran_{};
    std::array<std::array<uint8_t, 3>, 256> dac_{};
    std::array<uint16_t, 80 * 25> cellules_{};
    bool curseur_ = false;
    int curseur_col_ = 0, curseur_ligne_ = 0;
};

} // namespace plat
