// The icon is described in the unit square (x rightwards, y downwards) as layers painted
// back to front; each pixel averages 4x4 samples, so small sizes keep smooth edges.
#include "tools/art/icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art {

namespace {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0; // 0..1, colour not premultiplied
};

// Paints `over` on `under` with its alpha scaled by `coverage`.
void paint(Rgba& under, const Rgba& over, double coverage = 1.0) {
    const double a = over.a * coverage;
    const double out = a + under.a * (1 - a);
    if (out <= 0) return;
    under.r = (over.r * a + under.r * under.a * (1 - a)) / out;
    under.g = (over.g * a + under.g * under.a * (1 - a)) / out;
    under.b = (over.b * a + under.b * under.a * (1 - a)) / out;
    under.a = out;
}

constexpr double pi = 3.14159265358979323846;
constexpr double centre_x = 0.45, centre_y = 0.47, rayon = 0.42;
constexpr double pivot_x = 0.86, pivot_y = 0.86;
// The head rests on the lit block, on the fourth track, up and
// to the right of the hub.
constexpr double tete_angle = -3 * pi / 16; // radians, 0 pointing right, negative upwards
constexpr double tete_rayon = 0.30;

double distance_segment(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

Rgba sample(double x, double y) {
    Rgba p;
    const double dx = x - centre_x, dy = y - centre_y;
    const double r = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    // A soft shadow under the platter, down and to the right.
    const double ombre = std::hypot(dx - 0.025, dy - 0.035);
    if (ombre < rayon + 0.02)
        paint(p, {0, 0, 0, 0.35 * std::clamp((rayon + 0.02 - ombre) / 0.04, 0.0, 1.0)});
    if (r <= rayon) {
        // Brushed metal: light comes from the top left, with the sheen of a turned surface.
        const double lumiere = 0.62 + 0.16 * std::cos(2 * (angle + pi / 4)) - 0.12 * (dy / rayon);
        Rgba metal{0.55 * lumiere + 0.10, 0.60 * lumiere + 0.10, 0.70 * lumiere + 0.12, 1};
        paint(p, metal);
        // The rim.
        if (r > rayon - 0.025) paint(p, {0.20, 0.24, 0.32, 1});
        // Five tracks between the hub and the rim.
        for (double piste = 0.15; piste < 0.39; piste += 0.06)
            if (std::abs(r - piste) < 0.006) paint(p, {0.22, 0.27, 0.36, 0.9});
        // Sixteen sectors, faintly.
        const double secteur = std::remainder(angle, pi / 8);
        if (r > 0.12 && std::abs(secteur) * r < 0.004) paint(p, {0.22, 0.27, 0.36, 0.5});
        // The block under the head, lit.
        const double ecart = std::remainder(angle - tete_angle, 2 * pi);
        if (std::abs(ecart) < pi / 10 && std::abs(r - tete_rayon) < 0.045)
            paint(p, {1.0, 0.55, 0.10, 1});
        // The hub and its spindle.
        if (r < 0.085) paint(p, {0.80, 0.83, 0.88, 1});
        if (r < 0.085 && r > 0.07) paint(p, {0.35, 0.40, 0.48, 1});
        if (r < 0.03) paint(p, {0.18, 0.20, 0.26, 1});
    }
    // The head arm, from its pivot to the head over the lit block, outlined in dark.
    const double tx = centre_x + tete_rayon * std::cos(tete_angle);
    const double ty = centre_y + tete_rayon * std::sin(tete_angle);
    const double bras = distance_segment(x, y, pivot_x, pivot_y, tx, ty);
    if (bras < 0.03) paint(p, {0.10, 0.12, 0.16, 1});
    if (bras < 0.016) paint(p, {0.90, 0.90, 0.86, 1});
    const double tete = std::hypot(x - tx, y - ty);
    if (tete < 0.032) paint(p, {0.10, 0.12, 0.16, 1});
    if (tete < 0.018) paint(p, {0.90, 0.90, 0.86, 1});
    const double pivot = std::hypot(x - pivot_x, y - pivot_y);
    if (pivot < 0.09) paint(p, {0.10, 0.12, 0.16, 1});
    if (pivot < 0.072) paint(p, {0.62, 0.66, 0.74, 1});
    if (pivot < 0.025) paint(p, {0.25, 0.28, 0.35, 1});
    return p;
}

uint8_t octet(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

} // namespace

std::vector<uint8_t> draw_icon(int size_px) {
    constexpr int cote = 4; // samples per pixel along each axis
    std::vector<uint8_t> rgba(static_cast<size_t>(size_px) * static_cast<size_t>(size_px) * 4);
    for (int py = 0; py < size_px; ++py)
        for (int px = 0; px < size_px; ++px) {
            // Premultiplied sums, so that transparent samples add no colour.
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < cote; ++sy)
                for (int sx = 0; sx < cote; ++sx) {
                    const Rgba s = sample((px + (sx + 0.5) / cote) / size_px,
                                          (py + (sy + 0.5) / cote) / size_px);
                    r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
                }
            const size_t i =
                (static_cast<size_t>(py) * static_cast<size_t>(size_px) + static_cast<size_t>(px)) *
                4;
            rgba[i + 3] = octet(a / (cote * cote));
            if (a > 0) {
                rgba[i] = octet(r / a);
                rgba[i + 1] = octet(g / a);
                rgba[i + 2] = octet(b / a);
            }
        }
    return rgba;
}

} // namespace art
