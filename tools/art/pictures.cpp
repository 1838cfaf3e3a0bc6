#include "tools/art/pictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>

#include "engine/politiques.h"
#include "interf/textes.h"
#include "tools/art/title_paths.h"

namespace art {

namespace {

// The house palette, shared by all six pictures so that they read as one set. The
// entries the screens write their texts in are set apart (see ink::); the artwork
// uses the ramps below, which none of those texts touch.
constexpr int bg = 96; // night blue backdrop, lighter at the top
constexpr int bg_n = 32;
constexpr int metal = 128; // platter and arm, dark to bright
constexpr int metal_n = 32;
constexpr int gold = 160; // lettering, bright at the top
constexpr int gold_n = 16;
constexpr int lit = 176; // the highlighted menu entry, bright at the top
constexpr int lit_n = 16;
constexpr int fifo = 192; // five shades per strategy, dark to light; +2 is the main one
constexpr int pctr = 197;
constexpr int scan = 202;
constexpr std::array<int, 3> strategy_shades = {fifo, pctr, scan};

// The program's own strategies, FIFO, PCTR and SCAN, as the engine's table gives them:
// their colours.
const politique& faithful_policy(size_t i) {
    return D_POLITIQUESFIDELES()[i];
}
constexpr int steel = 210; // frames, rules and key caps, dark to bright
constexpr int steel_n = 16;
constexpr int idle = 226; // menu entries that are not highlighted, top to bottom
constexpr int idle_n = 16;
constexpr int shadow = 242;
constexpr int sub = 3; // subtitle lettering, bright at the top
constexpr int sub_n = 7;

void house_palette(Canvas& c) {
    c.palette.fill(Rgb{});
    const auto set = [&](int i, Rgb v) { c.palette[static_cast<size_t>(i)] = v; };
    // Texts drawn by the screens. Each reads on black, and the results menu's also on
    // the panel colour; the highlight stands well apart from the other choices.
    set(ink::panel, {3, 4, 12});
    set(ink::log_prompt, {63, 46, 22});
    set(ink::choice, {34, 40, 52});
    set(ink::echo, {63, 63, 63});
    set(ink::notice1, {63, 60, 36});
    set(ink::notice2, {54, 58, 63});
    set(ink::notice3, {28, 54, 63});
    set(ink::entry_title, {63, 50, 14});
    set(ink::entry_heading, {36, 54, 63});
    set(ink::entry_none, {60, 40, 40});
    set(ink::log_line, {38, 62, 44});
    set(ink::quit, {54, 30, 28});
    set(ink::results_title, {63, 50, 14});
    set(ink::entry_insert, {36, 63, 40});
    set(ink::entry_back, {50, 48, 63});
    set(ink::highlight, {63, 63, 26});
    set(ink::times, {54, 60, 63});
    // 255 stays black: the fade to black at the exit leaves it alone.

    set_ramp(c, bg, bg_n, {7, 9, 24}, {0, 1, 5});
    set_ramp(c, metal, 16, {3, 4, 8}, {30, 34, 42});
    set_ramp(c, metal + 16, 16, {32, 36, 44}, {63, 63, 63});
    set_ramp(c, gold, 8, {63, 63, 50}, {63, 50, 12});
    set_ramp(c, gold + 8, 8, {62, 46, 10}, {42, 20, 2});
    set_ramp(c, lit, lit_n, {24, 54, 63}, {4, 16, 40});
    // Each strategy's main shade (+2) is its colour in the engine's table, narrowed back to
    // the DAC's 6 bits; the two darker and two lighter shades around it are this set's own.
    const std::array<std::array<Rgb, 4>, 3> around = {{
        {{{28, 6, 4}, {46, 14, 6}, {63, 46, 30}, {63, 56, 46}}},
        {{{6, 22, 8}, {12, 38, 14}, {40, 63, 40}, {52, 63, 52}}},
        {{{10, 10, 34}, {20, 22, 52}, {46, 50, 63}, {56, 58, 63}}},
    }};
    for (size_t s = 0; s < strategy_shades.size(); ++s) {
        const couleur_rgb m = faithful_policy(s).couleur;
        const int first = strategy_shades[s];
        set(first, around[s][0]);
        set(first + 1, around[s][1]);
        set(first + 2, {static_cast<uint8_t>(m.r >> 2), static_cast<uint8_t>(m.g >> 2),
                        static_cast<uint8_t>(m.b >> 2)});
        set(first + 3, around[s][2]);
        set(first + 4, around[s][3]);
    }
    set_ramp(c, steel, steel_n, {8, 10, 22}, {46, 52, 63});
    set_ramp(c, idle, idle_n, {14, 17, 34}, {6, 7, 17});
    set(shadow, {0, 0, 2});
    set_ramp(c, sub, sub_n, {56, 62, 63}, {24, 38, 60});
}

// Shades the picture darker inside a ramp, leaving other colours alone.
int darker(int colour, int amount) {
    for (const auto& [first, count] : {std::pair{bg, bg_n}, std::pair{metal, metal_n}}) {
        if (colour >= first && colour < first + count) return std::max(first, colour - amount);
    }
    return colour;
}

void darken(Canvas& c, int x, int y, int amount) {
    put(c, x, y, darker(get(c, x, y), amount));
}

// Lifts the backdrop inside an ellipse, most at its centre, as if lit from the front.
void glow(Canvas& c, int cx, int cy, int rx, int ry, int strength) {
    const int64_t full = int64_t{rx} * rx * ry * ry;
    for (int dy = -ry; dy <= ry; ++dy)
        for (int dx = -rx; dx <= rx; ++dx) {
            const int64_t q = int64_t{dx} * dx * ry * ry + int64_t{dy} * dy * rx * rx;
            if (q >= full) continue;
            const int x = cx + dx, y = cy + dy, colour = get(c, x, y);
            if (colour < bg || colour >= bg + bg_n) continue;
            // strength * (1 - q / full) ramp steps towards the light end, dithered.
            const int steps =
                dithered(x, y, static_cast<int>((full - q) * 1000 / full), 1000, 0, strength + 1);
            put(c, x, y, std::max(bg, colour - steps));
        }
}

// cos of k * 11.25 degrees, times 1000, for k = 0 to 31 (sin is cos of k - 8). With y
// pointing down, growing angles turn clockwise on screen.
int cos32(int k) {
    static constexpr int quarter[9] = {1000, 981, 924, 831, 707, 556, 383, 195, 0};
    k = ((k % 32) + 32) % 32;
    if (k <= 8) return quarter[k];
    if (k <= 16) return -quarter[16 - k];
    if (k <= 24) return -quarter[k - 16];
    return quarter[32 - k];
}
int sin32(int k) {
    return cos32(k - 8);
}

// ----------------------------------------------------------------------------------------
// The disk platter seen from above at a slant: an ellipse for the surface, a band for its
// edge, tracks as grooves, sectors as radial lines, one block lit where the head reads.

struct Platter {
    int cx, cy, rx, ry; // the surface's ellipse
    int edge_px;        // thickness of the visible edge
    int tracks;         // grooves drawn between the hub and the rim
    int block_angle;    // the lit block's middle, in steps of 11.25 degrees (-1: none)
    int head_angle;     // where the head reads, likewise
};

constexpr int hub_rho = 300;  // the data zone starts at 0.3 of the radius
constexpr int head_rho = 606; // the head reads the fourth track

// Distance from the centre in thousandths of the radius, on the flattened surface.
int rho_of(const Platter& p, int dx, int dy) {
    const int64_t q = int64_t{dx} * dx * p.ry * p.ry + int64_t{dy} * dy * p.rx * p.rx;
    const int64_t full = int64_t{p.rx} * p.rx * p.ry * p.ry;
    return static_cast<int>(isqrt(q * 1000000 / full));
}

int track_rho(const Platter& p, int j) {
    return hub_rho + (1000 - hub_rho) * j / p.tracks;
}

std::pair<int, int> on_platter(const Platter& p, int rho, int angle) {
    return {p.cx + p.rx * rho * cos32(angle) / 1000000, p.cy + p.ry * rho * sin32(angle) / 1000000};
}

void draw_platter(Canvas& c, const Platter& p) {
    // Soft shadow on the backdrop, below and to the right.
    for (int dy = -p.ry - 2; dy <= p.ry + 2; ++dy)
        for (int dx = -p.rx - 2; dx <= p.rx + 2; ++dx) {
            const int64_t q = int64_t{dx} * dx * (p.ry + 2) * (p.ry + 2) +
                              int64_t{dy} * dy * (p.rx + 2) * (p.rx + 2);
            if (q <= int64_t{p.rx + 2} * (p.rx + 2) * (p.ry + 2) * (p.ry + 2))
                darken(c, p.cx + dx + 5, p.cy + dy + p.edge_px + 4, 10);
        }
    // The edge: lit from the left, darker towards both ends.
    for (int dx = -p.rx; dx <= p.rx; ++dx) {
        const int dy = static_cast<int>(
            isqrt(int64_t{p.ry} * p.ry * (int64_t{p.rx} * p.rx - int64_t{dx} * dx) * 4 /
                  (int64_t{p.rx} * p.rx)) /
            2);
        const int a = dx * 1000 / p.rx;
        const int t = std::clamp(820 - 700 * a / 1000 * a / 1000 - 260 * a / 1000, 0, 1000);
        for (int k = 0; k <= p.edge_px; ++k) {
            const int x = p.cx + dx, y = p.cy + dy + k;
            put(c, x, y, k == p.edge_px ? metal + 2 : dithered(x, y, t, 1000, metal + 4, 16));
        }
    }
    // The surface: brushed metal, its sheen following the angle around the spindle.
    const int a0 = p.block_angle - 1, a1 = p.block_angle + 1;
    const int r0 = track_rho(p, 3), r1 = track_rho(p, 4);
    for (int dy = -p.ry; dy <= p.ry; ++dy)
        for (int dx = -p.rx; dx <= p.rx; ++dx) {
            const int rho = rho_of(p, dx, dy);
            if (rho > 1000) continue;
            const int64_t u = int64_t{dx} * p.ry, v = int64_t{dy} * p.rx;
            const int64_t d = u * u + v * v;
            const int sheen = d == 0 ? 0 : static_cast<int>(2 * u * v * 1000 / d);
            const int x = p.cx + dx, y = p.cy + dy;
            int colour;
            if (rho <= 110) {
                colour =
                    rho >= 90 ? metal + 10 : dithered(x, y, 500 + sheen / 3, 1000, metal + 18, 12);
            } else if (rho <= 240) {
                colour = dithered(x, y, 450 + sheen / 4 - rho, 1000, metal + 6, 12);
            } else {
                colour = dithered(x, y, 560 + 330 * sheen / 1000 - 150 * rho / 1000, 1000,
                                  metal + 6, 25);
                const int64_t ca = cos32(a0), sa = sin32(a0), cb = cos32(a1), sb = sin32(a1);
                const bool in_wedge = ca * v - sa * u >= 0 && u * sb - v * cb >= 0;
                if (p.block_angle >= 0 && in_wedge && rho > r0 && rho < r1)
                    colour = dithered(x, y, 500 + sheen / 2, 1000, fifo + 2, 3);
            }
            put(c, x, y, colour);
        }
    // Hub ring and spindle screw.
    for (const auto& [x, y] : ellipse_points(p.cx, p.cy, p.rx * 240 / 1000, p.ry * 240 / 1000))
        darken(c, x, y, 7);
    put(c, p.cx, p.cy, metal + 4);
    put(c, p.cx - 1, p.cy, metal + 8);
    put(c, p.cx + 1, p.cy, metal + 8);
    // Tracks, then sectors, both as grooves a few shades darker than the metal round them.
    for (int j = 0; j < p.tracks; ++j) {
        const int r = track_rho(p, j);
        for (const auto& [x, y] : ellipse_points(p.cx, p.cy, p.rx * r / 1000, p.ry * r / 1000))
            darken(c, x, y, 5);
    }
    for (int k = 0; k < 16; ++k) {
        const auto [x0, y0] = on_platter(p, hub_rho, 2 * k + 1);
        const auto [x1, y1] = on_platter(p, 985, 2 * k + 1);
        for (const auto& [x, y] : line_points(x0, y0, x1, y1))
            darken(c, x, y, 3);
    }
    // The rim catches the light on the far side.
    for (const auto& [x, y] : ellipse_points(p.cx, p.cy, p.rx, p.ry))
        put(c, x, y, y < p.cy ? metal + 29 : metal + 20);
}

void fill_quad(Canvas& c, const std::array<std::pair<int, int>, 4>& q, int colour) {
    fill_triangle(c, q[0].first, q[0].second, q[1].first, q[1].second, q[2].first, q[2].second,
                  colour);
    fill_triangle(c, q[0].first, q[0].second, q[2].first, q[2].second, q[3].first, q[3].second,
                  colour);
}

// The head arm: a tapered beam from its pivot to the head over the platter.
void draw_arm(Canvas& c, int px, int py, int hx, int hy) {
    const int dx = hx - px, dy = hy - py;
    const int len = std::max(1, static_cast<int>(isqrt(int64_t{dx} * dx + int64_t{dy} * dy)));
    const auto across = [&](int x, int y, int w) {
        return std::pair{x - dy * w / len, y + dx * w / len};
    };
    const auto beam = [&](int ox, int oy, int w0, int w1) {
        return std::array<std::pair<int, int>, 4>{
            across(px + ox, py + oy, w0), across(hx + ox, hy + oy, w1),
            across(hx + ox, hy + oy, -w1), across(px + ox, py + oy, -w0)};
    };
    // Its shadow falls on whatever lies below.
    Canvas mask;
    fill_quad(mask, beam(4, 5, 5, 3), 1);
    fill_ellipse(mask, px + 4, py + 5, 8, 7, 1);
    for (int i = 0; i < width_px * height_px; ++i)
        if (mask.pixels[static_cast<size_t>(i)]) darken(c, i % width_px, i / width_px, 6);

    const auto body = beam(0, 0, 5, 2);
    fill_quad(c, body, metal + 18);
    line(c, body[0].first, body[0].second, body[1].first, body[1].second, metal + 30);
    line(c, body[2].first, body[2].second, body[3].first, body[3].second, metal + 6);
    // A stiffening groove along the middle.
    line(c, px, py, hx, hy, metal + 13);
    // The slider at the tip, dark, with the read gap glowing where it reads.
    const auto along = [&](int k) { return std::pair{hx + dx * k / len, hy + dy * k / len}; };
    const auto [bx, by] = along(-7);
    const auto [fx, fy] = along(3);
    const std::array<std::pair<int, int>, 4> slider = {across(bx, by, 4), across(fx, fy, 3),
                                                       across(fx, fy, -3), across(bx, by, -4)};
    fill_quad(c, slider, metal + 3);
    line(c, slider[0].first, slider[0].second, slider[1].first, slider[1].second, metal + 16);
    line(c, slider[1].first, slider[1].second, slider[2].first, slider[2].second, metal + 10);
    put(c, hx, hy, fifo + 4);
    put(c, hx + 1, hy, fifo + 3);
    // The pivot: a bearing with a bright cap.
    fill_ellipse(c, px, py, 8, 7, metal + 12);
    ellipse(c, px, py, 8, 7, metal + 4);
    fill_ellipse(c, px - 1, py - 1, 4, 3, metal + 26);
    put(c, px - 1, py - 1, metal + 31);
    put(c, px, py, metal + 8);
}

// ----------------------------------------------------------------------------------------
// Lettering

// Large lettering: the 8x8 glyphs enlarged with smoothing, a dark outline, a drop shadow
// and a vertical ramp.
void big_text(Canvas& c, const uint8_t* font, int x, int y, std::string_view s, int scale,
              int ramp_first, int ramp_count) {
    const Mask base = text_mask(font, s);
    const Mask m = scale == 3 ? scale3x(base) : scale == 2 ? scale2x(base) : base;
    const Mask outline = grow(m);
    paint(c, outline, x + 1, y + 2, shadow);
    paint(c, outline, x - 1, y - 1, shadow);
    paint_ramp(c, m, x, y, ramp_first, ramp_count);
}

// A key cap with its label, then the word it stands for.
constexpr int cap_gap_px = 4;
int cap_width(std::string_view key) {
    return 8 * static_cast<int>(key.size()) + 8;
}
int hint_width(std::string_view key, std::string_view word) {
    return cap_width(key) + cap_gap_px + 8 * static_cast<int>(word.size());
}

void key_hint(Canvas& c, const uint8_t* font, int x, int y, std::string_view key,
              std::string_view word) {
    const int x1 = x + cap_width(key) - 1;
    fill_round_rect(c, x, y, x1, y + 12, 2, steel + 5);
    hline(c, x + 2, x1 - 2, y + 1, steel + 12);
    hline(c, x + 2, x1 - 2, y + 11, steel + 1);
    frame_round_rect(c, x, y, x1, y + 12, 2, steel + 2);
    text(c, font, x + 4, y + 3, key, ink::echo, steel + 1);
    text(c, font, x1 + 1 + cap_gap_px, y + 3, word, steel + 13, shadow);
}

struct Hint {
    std::string_view key, word;
};

// Each key on its cap followed by its word, the hints centred on row y.
template <size_t N>
void key_line(Canvas& c, const uint8_t* font, int y, const std::array<Hint, N>& hints) {
    constexpr int spacing_px = 18;
    int total = spacing_px * (static_cast<int>(hints.size()) - 1);
    for (const Hint& h : hints)
        total += hint_width(h.key, h.word);
    int x = (width_px - total) / 2;
    for (const Hint& h : hints) {
        key_hint(c, font, x, y, h.key, h.word);
        x += hint_width(h.key, h.word) + spacing_px;
    }
}

// "8 Haut   2 Bas   Espace Choisir".
void key_line(Canvas& c, const uint8_t* font, int y) {
    key_line(c, font, y,
             std::array<Hint, 3>{{{"8", TXT(texte::art_haut)},
                                  {"2", TXT(texte::art_bas)},
                                  {TXT(texte::art_espace), TXT(texte::art_choisir)}}});
}

// A rule that fades out towards both ends.
void rule(Canvas& c, int x0, int x1, int y, int bright) {
    const int mid = (x0 + x1) / 2, half = std::max(1, (x1 - x0) / 2);
    for (int x = x0; x <= x1; ++x) {
        const int t = 1000 - std::abs(x - mid) * 1000 / half;
        put(c, x, y, dithered(x, y, t, 1000, steel, bright - steel + 1));
    }
}

// ----------------------------------------------------------------------------------------
// The title

// One of the title's small charts: a strategy's path for the nine default requests,
// track across and time downward, on the time axis shared by the three (up to the last
// service of the slowest); each service a light dot.
void seek_chart(Canvas& c, const uint8_t* font, int x0, int y0, int x1, int y1, int shades,
                const TitlePath& path, int last_tick) {
    text(c, font, (x0 + x1 + 1) / 2 - 16, y0 - 11, TXT_POLITIQUE(path.name), shades + 3, shadow);
    fill_round_rect(c, x0, y0, x1, y1, 2, ink::panel);
    frame_round_rect(c, x0, y0, x1, y1, 2, steel + 4);
    const int left = x0 + 3, right = x1 - 3, top = y0 + 4, bottom = y1 - 4;
    for (int t = 50; t < 200; t += 50)
        for (int y = top; y <= bottom; y += 2)
            put(c, left + (right - left) * t / 200, y, steel + 1);
    const auto at = [&](const PathPoint& p) {
        return std::pair{left + (right - left) * (p.track - 1) / 199,
                         top + (bottom - top) * p.tick / std::max(last_tick, 1)};
    };
    for (size_t i = 1; i < path.points.size(); ++i) {
        const auto [xa, ya] = at(path.points[i - 1]);
        const auto [xb, yb] = at(path.points[i]);
        line(c, xa, ya, xb, yb, shades + 2);
    }
    for (const PathPoint& s : path.services) {
        const auto [x, y] = at(s);
        put(c, x, y, shades + 4);
        put(c, x + 1, y, shades + 4);
    }
}

void draw_title(Canvas& c, const uint8_t* font) {
    vertical_gradient(c, 0, 0, width_px - 1, height_px - 1, bg, bg_n);
    const std::string_view title = TXT(texte::art_simulateur);
    big_text(c, font, centred_x(title, 3), 4, title, 3, gold, gold_n);
    const std::string_view subtitle = TXT(texte::art_sous_titre);
    const Mask tall = stretch(text_mask(font, subtitle), 1, 2);
    paint(c, tall, centred_x(subtitle) + 1, 33, shadow);
    paint_ramp(c, tall, centred_x(subtitle), 32, sub, sub_n);

    const Platter p{82, 92, 70, 30, 7, 8, 26, 28};
    glow(c, 84, 100, 110, 62, 16);
    draw_platter(c, p);
    const auto [hx, hy] = on_platter(p, head_rho, p.head_angle);
    draw_arm(c, 158, 116, hx, hy);

    const std::array<TitlePath, 3> paths = title_paths();
    int last_tick = 0;
    for (const TitlePath& path : paths)
        if (!path.services.empty()) last_tick = std::max(last_tick, path.services.back().tick);
    seek_chart(c, font, 170, 64, 213, 134, fifo, paths[0], last_tick);
    seek_chart(c, font, 221, 64, 264, 134, pctr, paths[1], last_tick);
    seek_chart(c, font, 272, 64, 315, 134, scan, paths[2], last_tick);

    // The names are the catalogue's, in the picture's language.
    const std::array<std::array<std::string_view, 2>, 3> names = {
        {{TXT(texte::politique_fifo), TXT(texte::art_nom_long_fifo)},
         {TXT(texte::politique_pctr), TXT(texte::art_nom_long_pctr)},
         {TXT(texte::politique_scan), TXT(texte::art_nom_long_scan)}}};
    for (size_t i = 0; i < strategy_shades.size(); ++i) {
        const int y = 145 + 11 * static_cast<int>(i), shades = strategy_shades[i];
        fill_rect(c, 36, y + 1, 41, y + 6, shades + 2);
        frame_rect(c, 36, y + 1, 41, y + 6, shades + 4);
        text(c, font, 50, y, names[i][0], shades + 3, shadow);
        text(c, font, 98, y, names[i][1], steel + 14, shadow);
    }

    rule(c, 20, 300, 180, steel + 9);
    const std::string_view press = TXT(texte::art_appuyez);
    text(c, font, centred_x(press), 187, press, ink::highlight, shadow);
}

// ----------------------------------------------------------------------------------------
// The start menu: one picture per highlighted entry

void icon_requests(Canvas& c, int x, int y, bool on) {
    const int paper = on ? 15 : steel + 7, ink_c = on ? lit + 10 : steel + 2;
    fill_rect(c, x + 4, y + 2, x + 16, y + 18, paper);
    frame_rect(c, x + 4, y + 2, x + 16, y + 18, on ? lit + 12 : steel + 3);
    for (int i = 0; i < 4; ++i) {
        put(c, x + 6, y + 5 + 3 * i, on ? fifo + 2 : steel + 2);
        hline(c, x + 8, x + 14, y + 5 + 3 * i, ink_c);
    }
}

void icon_disk(Canvas& c, int x, int y, bool on) {
    const int face = on ? metal + 24 : steel + 6;
    fill_ellipse(c, x + 10, y + 12, 8, 4, on ? metal + 10 : steel + 2);
    fill_ellipse(c, x + 10, y + 10, 8, 4, face);
    ellipse(c, x + 10, y + 10, 5, 2, on ? metal + 14 : steel + 3);
    put(c, x + 10, y + 10, on ? metal + 4 : steel + 1);
    ellipse(c, x + 10, y + 10, 8, 4, on ? metal + 30 : steel + 8);
    line(c, x + 19, y + 15, x + 13, y + 9, on ? fifo + 3 : steel + 4);
}

void icon_speed(Canvas& c, int x, int y, bool on) {
    const int rim = on ? 15 : steel + 7;
    for (const auto& [px, py] : ellipse_points(x + 10, y + 13, 8, 7))
        if (py <= y + 13) put(c, px, py, rim);
    hline(c, x + 2, x + 18, y + 14, rim);
    for (int k = 16; k <= 32; k += 4) {
        const int ax = x + 10 + 6 * cos32(k) / 1000, ay = y + 13 + 5 * sin32(k) / 1000;
        put(c, ax, ay, on ? lit + 2 : steel + 4);
    }
    line(c, x + 10, y + 13, x + 15, y + 8, on ? fifo + 3 : steel + 5);
    put(c, x + 10, y + 13, on ? gold + 4 : steel + 9);
}

void icon_start(Canvas& c, int x, int y, bool on) {
    fill_triangle(c, x + 6, y + 3, x + 6, y + 17, x + 17, y + 10, on ? pctr + 3 : steel + 6);
    line(c, x + 6, y + 3, x + 17, y + 10, on ? pctr + 4 : steel + 8);
    line(c, x + 6, y + 17, x + 17, y + 10, on ? pctr + 1 : steel + 3);
}

// A menu screen's head: the background's gradient, the title in big gold letters at title_y,
// and a small platter either side of it, centred at platter_x from each edge and at platter_y.
void draw_heading(Canvas& c, const uint8_t* font, texte title_text, int title_y, int platter_x,
                  int platter_y) {
    vertical_gradient(c, 0, 0, width_px - 1, height_px - 1, bg, bg_n);
    const std::string_view title = TXT(title_text);
    big_text(c, font, centred_x(title, 2), title_y, title, 2, gold, gold_n);
    for (int side = 0; side < 2; ++side) {
        const Platter deco{
            side == 0 ? platter_x : width_px - 1 - platter_x, platter_y, 15, 6, 2, 3, -1, 28};
        draw_platter(c, deco);
    }
}

void draw_menu(Canvas& c, const uint8_t* font, int current) {
    draw_heading(c, font, texte::art_menu, 7, 26, 14);
    const std::string_view name = TXT(texte::art_menu_sous_titre);
    text(c, font, centred_x(name), 29, name, sub + 4, shadow);
    rule(c, 16, 303, 41, steel + 11);

    const std::array<std::string_view, 4> entries = {
        TXT(texte::art_entree_requetes), TXT(texte::art_entree_disque),
        TXT(texte::art_entree_vitesse), TXT(texte::art_entree_lancer)};
    const std::array<void (*)(Canvas&, int, int, bool), 4> icons = {icon_requests, icon_disk,
                                                                    icon_speed, icon_start};
    for (int i = 0; i < 4; ++i) {
        const bool on = i == current;
        const int y0 = 50 + 28 * i, y1 = y0 + 21;
        const int bx0 = 78, bx1 = 283;
        // The icon's tile, then the entry's bar.
        fill_round_rect(c, 51, y0, 72, y1, 3, on ? lit + 12 : idle + 10);
        frame_round_rect(c, 51, y0, 72, y1, 3, on ? lit : steel + 3);
        icons[static_cast<size_t>(i)](c, 52, y0 + 1, on);
        if (on) {
            for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}})
                frame_round_rect(c, bx0 - 1 + dx, y0 - 1 + dy, bx1 + 1 - dx, y1 + 1 - dy, 4,
                                 ink::notice3);
            for (int y = y0; y <= y1; ++y)
                for (int x = bx0; x <= bx1; ++x)
                    put(c, x, y, dithered(x, y, y - y0, y1 - y0, lit, lit_n));
            frame_round_rect(c, bx0, y0, bx1, y1, 3, lit + 1);
            hline(c, bx0 + 3, bx1 - 3, y0 + 1, 15);
            fill_round_rect(c, bx0 - 1, y0 - 1, bx0 + 1, y1 + 1, 0, ink::notice3);
            // The pointer in front of the highlighted entry.
            const int my = (y0 + y1) / 2;
            fill_triangle(c, 36, my - 6, 36, my + 6, 46, my, gold + 6);
            line(c, 36, my - 6, 46, my, gold);
            line(c, 36, my + 6, 46, my, gold + 12);
            text(c, font, bx0 + 12, y0 + 7, entries[static_cast<size_t>(i)], 15, lit + 15);
        } else {
            for (int y = y0; y <= y1; ++y)
                for (int x = bx0; x <= bx1; ++x)
                    put(c, x, y, dithered(x, y, y - y0, y1 - y0, idle, idle_n));
            frame_round_rect(c, bx0, y0, bx1, y1, 3, steel + 3);
            hline(c, bx0 + 3, bx1 - 3, y0 + 1, steel + 5);
            text(c, font, bx0 + 12, y0 + 7, entries[static_cast<size_t>(i)], steel + 10, shadow);
        }
    }

    rule(c, 16, 303, 166, steel + 11);
    key_line(c, font, 174);
}

// ----------------------------------------------------------------------------------------
// The results menu's background: a panel for the texts the menu writes over it

void icon_stopwatch(Canvas& c, int cx, int cy) {
    fill_rect(c, cx - 2, cy - 15, cx + 2, cy - 13, steel + 9);
    fill_ellipse(c, cx, cy, 13, 11, steel + 2);
    fill_ellipse(c, cx, cy, 11, 9, ink::panel);
    ellipse(c, cx, cy, 13, 11, steel + 11);
    for (int k = 0; k < 32; k += 4) {
        const auto x = cx + 9 * cos32(k) / 1000, y = cy + 7 * sin32(k) / 1000;
        put(c, x, y, k % 8 == 0 ? 15 : steel + 8);
    }
    line(c, cx, cy, cx + 5, cy - 5, fifo + 3);
    line(c, cx, cy, cx, cy - 7, steel + 13);
    put(c, cx, cy, gold + 2);
}

void draw_results(Canvas& c, const uint8_t* font) {
    draw_heading(c, font, texte::art_resultats, 4, 56, 12);
    // The panel: a bevelled frame round one plain dark colour, wide enough for the
    // menu's longest lines (x 8 to 312) and tall enough for all its rows.
    fill_round_rect(c, 3, 23, 316, 154, 4, steel + 10);
    fill_round_rect(c, 4, 24, 315, 153, 4, steel + 3);
    fill_rect(c, 6, 26, 313, 151, ink::panel);
    hline(c, 8, 311, 24, steel + 12);
    // Rules between the menu's groups of lines, in rows the texts leave free.
    rule(c, 30, 294, 40, steel + 7);
    rule(c, 20, 300, 87, steel + 6);
    rule(c, 20, 300, 103, steel + 6);
    // A bullet in each strategy's colour before its choice, a mark before the last.
    for (size_t i = 0; i < strategy_shades.size(); ++i) {
        const int y = 110 + 10 * static_cast<int>(i), shades = strategy_shades[i];
        fill_rect(c, 131, y + 1, 137, y + 6, shades + 2);
        frame_rect(c, 131, y + 1, 137, y + 6, shades + 4);
        hline(c, 132, 136, y + 7, shades);
    }
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}})
        for (const auto& [x, y] : ellipse_points(65 + dx, 144 + dy, 4, 3))
            if (!(y < 144 && std::abs(x - 65 - dx) <= 1)) put(c, x, y, ink::quit);
    vline(c, 65, 139, 143, ink::quit);
    vline(c, 66, 139, 143, ink::quit);

    const Platter small{68, 117, 38, 11, 3, 6, 24, 28};
    draw_platter(c, small);
    icon_stopwatch(c, 252, 123);

    key_line(c, font, 159);
    // The chart's key on its cap, as the results menu takes it.
    const std::string key(1, static_cast<char>(std::toupper(TXT(texte::touche_graphique)[0])));
    key_line(c, font, 176, std::array<Hint, 1>{{{key, TXT(texte::art_graphique)}}});
    rule(c, 16, 303, 193, steel + 8);
}

} // namespace

std::vector<Picture> make_pictures(const uint8_t* font) {
    std::vector<Picture> out;
    const auto add = [&](const char* name, const std::function<void(Canvas&)>& draw) {
        Picture p{name, {}};
        house_palette(p.canvas);
        draw(p.canvas);
        out.push_back(std::move(p));
    };
    add(TXT(texte::image_titre), [&](Canvas& c) { draw_title(c, font); });
    const std::array<texte, 4> menus = {texte::image_debreq, texte::image_debdisk,
                                        texte::image_debvit, texte::image_debstart};
    for (int i = 0; i < 4; ++i)
        add(TXT(menus[static_cast<size_t>(i)]), [&](Canvas& c) { draw_menu(c, font, i); });
    add(TXT(texte::image_fin), [&](Canvas& c) { draw_results(c, font); });
    return out;
}

} // namespace art
