// The screen as a person sees it, 640x480 (4:3), drawn by one function for every backend:
// the headless dumps, the window's texture and the page's canvas show the same pixels.
#pragma once

#include "platform/machine.h"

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

} // namespace plat
