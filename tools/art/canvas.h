// A 320x200 picture in 256 colours, as the program's VGA mode shows it, and the few
// drawing tools the pictures are made with. Everything is integer arithmetic so that
// the pictures come out byte for byte the same on every machine and every build.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace art {

constexpr int width_px = 320;
constexpr int height_px = 200;

// One colour register: 6-bit levels (0 to 63), as the VGA DAC holds them.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

struct Canvas {
    std::array<uint8_t, width_px * height_px> pixels{};
    std::array<Rgb, 256> palette{};
};

// Fills palette entries first .. first + count - 1 with an even blend from one colour to
// the other (both ends included).
void set_ramp(Canvas& c, int first, int count, Rgb from, Rgb to);

// Pixels outside the picture are ignored.
void put(Canvas& c, int x, int y, int colour);
int get(const Canvas& c, int x, int y);

// Rectangles take inclusive corners.
void fill_rect(Canvas& c, int x0, int y0, int x1, int y1, int colour);
void frame_rect(Canvas& c, int x0, int y0, int x1, int y1, int colour);
void hline(Canvas& c, int x0, int x1, int y, int colour);
void vline(Canvas& c, int x, int y0, int y1, int colour);
void line(Canvas& c, int x0, int y0, int x1, int y1, int colour);

// A rectangle with its four corners cut by `radius` pixels (a soft rounded look).
void fill_round_rect(Canvas& c, int x0, int y0, int x1, int y1, int radius, int colour);
void frame_round_rect(Canvas& c, int x0, int y0, int x1, int y1, int radius, int colour);

// Ellipses centred on (cx, cy) with half axes rx and ry (both at least 1).
void ellipse(Canvas& c, int cx, int cy, int rx, int ry, int colour);
void fill_ellipse(Canvas& c, int cx, int cy, int rx, int ry, int colour);
void fill_triangle(Canvas& c, int x0, int y0, int x1, int y1, int x2, int y2, int colour);

// The points the outline of an ellipse or a line passes through, each once.
std::vector<std::pair<int, int>> ellipse_points(int cx, int cy, int rx, int ry);
std::vector<std::pair<int, int>> line_points(int x0, int y0, int x1, int y1);
// Integer square root (rounded down).
int64_t isqrt(int64_t v);

// Shades between ramp entries first (at t = 0) and first + count - 1 (at t = span) with a
// 4x4 ordered dither, so that a ramp of a few entries still reads as a smooth blend.
int dithered(int x, int y, int t, int span, int first, int count);
// The rectangle shaded from top to bottom through the ramp.
void vertical_gradient(Canvas& c, int x0, int y0, int x1, int y1, int first, int count);

// A one-bit picture, used for lettering: glyphs are set into a mask, the mask may be
// enlarged and smoothed, and then painted in one colour or through a ramp.
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> bits; // w * h, 1 where the shape is
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && bits[static_cast<size_t>(y * w + x)] != 0;
    }
};

// The text set in the 8x8 font (8 pixels a character, ASCII only).
Mask text_mask(const uint8_t* font, std::string_view text);
// Pixel doubling with the Scale2x / Scale3x rules: diagonals come out smoothed.
Mask scale2x(const Mask& m);
Mask scale3x(const Mask& m);
// Plain enlargement, sx times wider and sy times taller.
Mask stretch(const Mask& m, int sx, int sy);
// The mask grown by one pixel in the eight directions, one pixel larger on each side.
Mask grow(const Mask& m);

void paint(Canvas& c, const Mask& m, int x, int y, int colour);
// Each row of the mask takes the ramp entry for its height: a lettering gradient.
void paint_ramp(Canvas& c, const Mask& m, int x, int y, int first, int count);

// Plain 8x8 text, transparent, with an optional drop shadow one pixel down and right
// (shadow < 0: none).
void text(Canvas& c, const uint8_t* font, int x, int y, std::string_view s, int colour,
          int shadow = -1);
// x that centres a text of n 8-pixel characters (times scale) on the picture.
int centred_x(std::string_view s, int scale = 1);

} // namespace art
