// The program's icon for the desktop: a disk platter seen from above, its tracks, the
// block the head reads lit in orange, and the head arm from its pivot, on a transparent
// ground. Drawn at any size, so that each size of the icon theme gets its own pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

// The sizes the desktop's icon theme asks for (hicolor/NxN/apps).
constexpr int icon_sizes_px[] = {16, 24, 32, 48, 64, 128, 256};

// size_px * size_px pixels, 8-bit red, green, blue and alpha, rows top first, colours not
// premultiplied.
std::vector<uint8_t> draw_icon(int size_px);

} // namespace art
