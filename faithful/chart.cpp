#include "faithful/chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "faithful/numbers.h"

namespace lab {

namespace {

// The page: the time axis's labels on the left of the first panel, the panels' titles
// above them and the position axis's labels below.
constexpr double left_margin_px = 78;
constexpr double right_margin_px = 24;
constexpr double plot_top_px = 106;
constexpr double min_width_px = 720; // room for the heading lines
constexpr double page_bottom_px = 52;
constexpr double gap_px = 30;
constexpr double aimed_width_px = 1180;

constexpr double service_radius_px = 3;
constexpr double label_size_px = 10;
constexpr double label_advance_px = 6.2; // the sans-serif face's mean advance at 10 px

// A coordinate to a tenth of a pixel, without a trailing ".0".
std::string px(double v) {
    std::string s = fixed(v, 1);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    return s;
}

std::string precise(double v) {
    return significant(v, 10);
}

// A step of 1, 2 or 5 times a power of ten giving about `count` steps over `extent`.
double readable_step(double extent, int count) {
    if (extent <= 0) return 1;
    const double raw = extent / count;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * p >= raw) return m * p;
    return 10 * p;
}

// Where a label fits: cells of 2 pixels, marked as labels take them.
struct Occupancy {
    int columns, rows;
    std::vector<bool> taken;
    Occupancy(double width, double height)
        : columns(static_cast<int>(width / 2) + 2), rows(static_cast<int>(height / 2) + 2),
          taken(static_cast<size_t>(columns) * static_cast<size_t>(rows), false) {}
    // The cells of a rectangle, false when it leaves the grid.
    bool free(double x0, double y0, double x1, double y1, bool take) {
        const int c0 = static_cast<int>(std::floor(x0 / 2)), c1 = static_cast<int>(x1 / 2);
        const int r0 = static_cast<int>(std::floor(y0 / 2)), r1 = static_cast<int>(y1 / 2);
        if (c0 < 0 || r0 < 0 || c1 >= columns || r1 >= rows) return false;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                auto&& cell = taken[static_cast<size_t>(r) * static_cast<size_t>(columns) +
                                    static_cast<size_t>(c)];
                if (!take && cell) return false;
                if (take) cell = true;
            }
        return true;
    }
};

// Where more than four points fall in one band a quarter of a pixel high, the band keeps
// its first and last points and those furthest left and right: the line still reaches
// every track the head reached in it, and what it leaves out lies within the band, a
// quarter of a pixel from the line. The indices kept, in order.
std::vector<size_t> band_points(const std::vector<PathPoint>& path, double sy) {
    std::vector<size_t> bands;
    const auto band = [&](size_t i) {
        return static_cast<int64_t>(std::floor(static_cast<double>(path[i].tick) * sy * 4));
    };
    for (size_t begin = 0; begin < path.size();) {
        size_t end = begin + 1;
        while (end < path.size() && band(end) == band(begin))
            ++end;
        if (end - begin <= 4) {
            for (size_t k = begin; k < end; ++k)
                bands.push_back(k);
        } else {
            size_t leftmost = begin, rightmost = begin;
            for (size_t k = begin; k < end; ++k) {
                if (path[k].piste < path[leftmost].piste) leftmost = k;
                if (path[k].piste > path[rightmost].piste) rightmost = k;
            }
            std::array<size_t, 4> band_kept = {begin, leftmost, rightmost, end - 1};
            std::sort(band_kept.begin(), band_kept.end());
            for (size_t k = 0; k < 4; ++k)
                if (k == 0 || band_kept[k] != band_kept[k - 1]) bands.push_back(band_kept[k]);
        }
        begin = end;
    }
    return bands;
}

// The points of bands that must stay: both ends, and at every turn, where the head
// reverses, both the move that brought it to the turning track and the last point before
// it leaves.
std::vector<bool> turn_points(const std::vector<PathPoint>& path,
                              const std::vector<size_t>& bands) {
    const size_t n = bands.size();
    const auto track = [&](size_t k) { return path[bands[k]].piste; };
    std::vector<bool> forced(n, false);
    forced[0] = forced[n - 1] = true;
    int way = 0;
    size_t arrival = 0;
    for (size_t k = 1; k < n; ++k) {
        const int64_t dp = track(k) - track(k - 1);
        if (dp == 0) continue;
        const int s = dp > 0 ? 1 : -1;
        if (way != 0 && s != way) forced[arrival] = forced[k - 1] = true;
        way = s;
        arrival = k;
    }
    return forced;
}

// Between the forced points, a sleeve from the last kept point: the line may go on while
// some direction passes within the tolerance of every point left out. The indices into
// path kept, in order.
std::vector<size_t> sleeve_points(const std::vector<PathPoint>& path,
                                  const std::vector<size_t>& bands, const std::vector<bool>& forced,
                                  double sx, double sy) {
    constexpr double eps = path_tolerance_px;
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<size_t> kept;
    size_t anchor = 0;
    double low = -infinity, high = infinity, farthest = 0;
    kept.push_back(bands[0]);
    const auto anchor_at = [&](size_t k) {
        kept.push_back(bands[k]);
        anchor = k;
        low = -infinity;
        high = infinity;
        farthest = 0;
    };
    // Narrows the sleeve to point k; false when k lies outside it.
    const auto narrow = [&](size_t k) {
        const PathPoint& a = path[bands[anchor]];
        const PathPoint& q = path[bands[k]];
        const double dx = static_cast<double>(q.piste - a.piste) * sx;
        const double dy = static_cast<double>(q.tick - a.tick) * sy;
        const double d = std::hypot(dx, dy);
        if (d <= eps) return d + eps >= farthest;
        const double angle = std::atan2(dy, dx), half = std::asin(eps / d);
        if (angle < low || angle > high || d + eps < farthest) return false;
        low = std::max(low, angle - half);
        high = std::min(high, angle + half);
        farthest = std::max(farthest, d);
        return true;
    };
    for (size_t k = 1; k < bands.size(); ++k) {
        if (!narrow(k)) {
            if (k - 1 != anchor) anchor_at(k - 1);
            narrow(k);
        }
        if (forced[k] && k != anchor) anchor_at(k);
    }
    return kept;
}

// The page's geometry and the mapping of (position, tick) to pixels.
struct Layout {
    size_t panels;
    double w, h;          // a panel's plot
    double width, height; // the page
    int64_t last_tick;
    int64_t first, last; // the position axis
    double sx, sy;
    double x_px(double x0, int64_t position) const {
        return x0 + static_cast<double>(position - first) * sx;
    }
    double y_px(int64_t tick) const { return plot_top_px + static_cast<double>(tick) * sy; }
    double panel_x(size_t i) const {
        return left_margin_px + static_cast<double>(i) * (w + gap_px);
    }
};

bool french(const Chart& c) {
    return c.lang == Language::fr;
}

std::string position_unit(const Chart& c) {
    if (french(c)) return c.cylinders ? "cylindre" : "piste";
    return c.cylinders ? "cylinder" : "track";
}

// The legend under the title, in its two halves: on one line where the page is wide
// enough, else one half a line (a page of one or two panels).
std::array<std::string, 2> legend_halves(const Chart& c) {
    if (french(c))
        return {position_unit(c) + "s en travers, le temps vers le bas ; points : requêtes "
                                   "servies (nommées où il y a la place) ;",
                "triangles : arrivées ; anneau : départ de la tête ; pâle : mouvements après le "
                "dernier service"};
    return {position_unit(c) + "s across, time downward; dots: requests served (labelled where "
                               "there is room);",
            "triangles: arrivals; ring: the head's start; pale: moves after the last service"};
}

// A generous width for a text of the legend's size, so that a line judged to fit does.
double legend_width_px(const std::string& text) {
    return 5.2 * static_cast<double>(text.size());
}

Layout layout_for(const Chart& c) {
    Layout l{};
    l.panels = c.panels.size();
    const PanelSize size = panel_size_for(l.panels);
    l.w = size.width_px;
    l.h = size.height_px;
    const auto n = static_cast<double>(l.panels);
    l.width = std::max(min_width_px, left_margin_px + n * l.w +
                                         (l.panels > 0 ? n - 1 : 0) * gap_px + right_margin_px);
    // A page too narrow for the legend's halves is widened to hold them.
    for (const std::string& half : legend_halves(c))
        l.width = std::max(l.width, left_margin_px + legend_width_px(half) + right_margin_px);
    l.height = plot_top_px + l.h + page_bottom_px;
    l.last_tick = 1;
    for (const ChartPanel& p : c.panels) {
        if (!p.path.empty()) l.last_tick = std::max(l.last_tick, p.path.back().tick);
        for (const ChartService& s : p.services)
            l.last_tick = std::max(l.last_tick, s.tick);
    }
    for (const int64_t a : c.arrival_ticks)
        l.last_tick = std::max(l.last_tick, a);
    // The position axis: the disk's, widened to any track a head stood on off it (a start
    // beyond the last track, FIFO's wrap to track 0).
    l.first = c.first_position;
    l.last = c.last_position;
    for (const ChartPanel& p : c.panels)
        for (const PathPoint& pt : p.path) {
            l.first = std::min(l.first, pt.piste);
            l.last = std::max(l.last, pt.piste);
        }
    l.last = std::max(l.last, l.first + 1);
    l.sx = l.w / static_cast<double>(l.last - l.first);
    l.sy = l.h / static_cast<double>(l.last_tick);
    return l;
}

std::string page_heading(const Chart& c, const Layout& l) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(l.width) + "\" height=\"" +
         px(l.height) + "\" viewBox=\"0 0 " + px(l.width) + " " + px(l.height) +
         "\" font-family=\"sans-serif\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + px(left_margin_px) +
         "\" y=\"22\" font-size=\"16\" font-weight=\"bold\" fill=\"#202020\">" + xml_text(c.title) +
         "</text>\n";
    if (!c.details.empty())
        s += "<text x=\"" + px(left_margin_px) + "\" y=\"39\" font-size=\"12\" fill=\"#303030\">" +
             xml_text(c.details) + "</text>\n";
    const auto [first, second] = legend_halves(c);
    const auto legend_line = [&](const std::string& y, const std::string& text) {
        return "<text x=\"" + px(left_margin_px) + "\" y=\"" + y +
               "\" font-size=\"11\" fill=\"#505050\">" + xml_text(text) + "</text>\n";
    };
    const std::string whole = first + " " + second;
    if (left_margin_px + legend_width_px(whole) <= l.width) {
        s += legend_line("55", whole);
    } else {
        s += legend_line("51", first);
        s += legend_line("63", second);
    }
    return s;
}

// The time axis: its labels, left of the first panel, and its grid, a path that every
// panel draws at its own place.
std::string time_axis(const Chart& c, const Layout& l, std::string& grid) {
    const double unit = c.ticks_per_unit;
    const double step = std::max(c.cylinders ? 1.0 : 0.1,
                                 readable_step(static_cast<double>(l.last_tick) / unit, 8));
    std::string labels;
    for (int k = 0;; ++k) {
        const double v = k * step;
        // Past 2^63 a tick has no 64-bit value: an axis that reaches the last tick ends there.
        if (v * unit >= 0x1p63) break;
        const auto tick = static_cast<int64_t>(std::llround(v * unit));
        if (tick > l.last_tick) break;
        const double y = l.y_px(tick);
        grid += 'M';
        grid += px(0) + " " + px(y) + "h" + px(l.w);
        labels += "<text x=\"" + px(left_margin_px - 8) + "\" y=\"" + px(y + 4) + "\">" + px(v) +
                  "</text>";
    }
    std::string s = "<g font-size=\"11\" fill=\"#404040\" text-anchor=\"end\">" + labels + "</g>\n";
    s += "<text transform=\"translate(16," + px(plot_top_px + l.h / 2) +
         ") rotate(-90)\" font-size=\"12\" fill=\"#404040\" text-anchor=\"middle\">";
    const std::string ms = xml_text(c.ms_per_move);
    if (french(c)) {
        if (!c.cylinders)
            s += "temps (ms)";
        else if (ms.empty())
            s += "temps (mouvements de la tête)";
        else
            s += "temps (mouvements de la tête ; un mouvement " + ms + " ms)";
    } else if (!c.cylinders) {
        s += "time (ms)";
    } else if (ms.empty()) {
        s += "time (head moves)";
    } else {
        s += "time (head moves; one move " + ms + " ms)";
    }
    s += "</text>\n";
    return s;
}

// The position axis's graduations: both ends and the round values between them far
// enough from the ends.
std::vector<int64_t> position_graduations(const Layout& l) {
    std::vector<int64_t> v = {l.first};
    const auto step = static_cast<int64_t>(
        std::max(1.0, readable_step(static_cast<double>(l.last - l.first), 4)));
    for (int64_t g = (l.first / step + 1) * step; g < l.last; g += step)
        if ((g - l.first) * 2 >= step && (l.last - g) * 2 >= step) v.push_back(g);
    v.push_back(l.last);
    return v;
}

// A panel's title, grid, frame and position labels.
std::string panel_frame(const Chart& c, const ChartPanel& p, const Layout& l, double x0,
                        const std::string& colour, const std::string& grid,
                        const std::vector<int64_t>& graduations) {
    std::string s = "<g class=\"panel\" data-policy=\"" + xml_text(p.name) + "\">\n";
    // With a time a cylinder, its milliseconds take a line of their own under the movement,
    // the title moved up for it: a panel is narrow when there are seven.
    const bool ms = !p.head_movement_ms.empty();
    s += "<text x=\"" + px(x0) + "\" y=\"" + (ms ? "77\" font-size=\"14" : "80\" font-size=\"15") +
         "\" font-weight=\"bold\" fill=\"" + colour + "\">" +
         xml_text(p.shown_name.empty() ? p.name : p.shown_name) + "</text>\n";
    s += "<text x=\"" + px(x0) + "\" y=\"" + (ms ? "89" : "96") +
         "\" font-size=\"11\" fill=\"#303030\">";
    s += french(c) ? "déplacement " : "head movement ";
    s += std::to_string(p.head_movement) + "</text>\n";
    if (ms)
        s += "<text x=\"" + px(x0) + "\" y=\"101\" font-size=\"11\" fill=\"#303030\">" +
             xml_text(p.head_movement_ms) + " ms</text>\n";
    std::string verticals;
    for (const int64_t v : graduations) {
        verticals += 'M';
        verticals += px(l.x_px(x0, v)) + " " + px(plot_top_px) + "v" + px(l.h);
    }
    s += "<path d=\"" + verticals + "\" stroke=\"#e2e2e2\" fill=\"none\"/>\n";
    s += "<path transform=\"translate(" + px(x0) + ",0)\" d=\"" + grid +
         "\" stroke=\"#e2e2e2\" fill=\"none\"/>\n";
    s += "<rect class=\"plot\" x=\"" + px(x0) + "\" y=\"" + px(plot_top_px) + "\" width=\"" +
         px(l.w) + "\" height=\"" + px(l.h) + "\" fill=\"none\" stroke=\"#8a8a8a\"/>\n";
    s += "<g font-size=\"11\" fill=\"#404040\" text-anchor=\"middle\">";
    for (const int64_t v : graduations)
        s += "<text x=\"" + px(l.x_px(x0, v)) + "\" y=\"" + px(plot_top_px + l.h + 15) + "\">" +
             std::to_string(v) + "</text>";
    s += "</g>\n";
    s += "<text x=\"" + px(x0 + l.w / 2) + "\" y=\"" + px(plot_top_px + l.h + 32) +
         "\" font-size=\"12\" fill=\"#404040\" text-anchor=\"middle\">";
    s += position_unit(c) + "</text>\n";
    return s;
}

// Arrivals on the panel's time axis, one mark a pixel row.
std::string arrival_marks(const std::vector<int64_t>& sorted_arrivals, const Layout& l, double x0) {
    std::string marks;
    long last_row = -1;
    for (const int64_t a : sorted_arrivals) {
        const double y = l.y_px(a);
        const long row = std::lround(y);
        if (row == last_row) continue;
        last_row = row;
        marks += 'M';
        marks += px(x0 - 7) + " " + px(y - 3.5) + "l7 3.5l-7 3.5z";
    }
    if (marks.empty()) return {};
    return "<path d=\"" + marks + "\" fill=\"#606060\"/>\n";
}

// The path itself, in the chart's own units (position, tick): its points are the recorded
// ones, thinned where the picture cannot tell them apart; then the start's ring.
std::string head_path(const ChartPanel& p, const Layout& l, size_t i, double x0,
                      const std::string& colour) {
    const double ox = x0 - static_cast<double>(l.first) * l.sx;
    std::string d;
    const std::vector<size_t> kept = kept_points(p.path, l.sx, l.sy);
    for (size_t k = 0; k < kept.size(); ++k) {
        const PathPoint& pt = p.path[kept[k]];
        d += (k == 0 ? "M" : " L") + std::to_string(pt.piste) + " " + std::to_string(pt.tick);
    }
    // After its last service the head may go on moving (SCAN sweeps on while the others
    // finish): that stretch is drawn pale, by a gradient down the time axis.
    std::string s, stroke = colour;
    if (!p.services.empty() && !p.path.empty() && p.path.back().tick > p.services.back().tick) {
        const std::string id = "apres" + std::to_string(i);
        const int64_t work_end = p.services.back().tick;
        s += "<defs><linearGradient id=\"" + id +
             "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" x2=\"0\" y1=\"" +
             std::to_string(work_end) + "\" y2=\"" + std::to_string(work_end + 1) +
             "\"><stop offset=\"0\" stop-color=\"" + colour +
             "\"/><stop offset=\"1\" stop-color=\"" + colour +
             "\" stop-opacity=\"0.3\"/></linearGradient></defs>\n";
        stroke = "url(#" + id + ")";
    }
    s += "<path class=\"head-path\" data-policy=\"" + xml_text(p.name) +
         "\" transform=\"translate(" + precise(ox) + "," + precise(plot_top_px) + ") scale(" +
         precise(l.sx) + "," + precise(l.sy) + ")\" d=\"" + d + "\" fill=\"none\" stroke=\"" +
         stroke +
         "\" stroke-width=\"1.6\" stroke-linejoin=\"round\" "
         "vector-effect=\"non-scaling-stroke\"/>\n";
    if (!p.path.empty())
        s += "<circle class=\"start\" cx=\"" + px(l.x_px(x0, p.path.front().piste)) + "\" cy=\"" +
             px(l.y_px(p.path.front().tick)) + "\" r=\"3.5\" fill=\"#ffffff\" stroke=\"" + colour +
             "\" stroke-width=\"1.6\"/>\n";
    return s;
}

// The request as the reader knows it: its cylinder, or its track and sector.
std::string service_label(const Chart& c, const ChartService& sv) {
    if (c.cylinders) return std::to_string(sv.position);
    return "(" + std::to_string(sv.position) + "," + std::to_string(sv.sector) + ")";
}

// The services: a dot each, one in a square of 3 pixels (more cannot be told apart under
// a dot 6 pixels wide), each a zero-length stroke with round caps, in white and then in
// the policy's colour; where they crowd, half as wide, in the colour alone and on whole
// pixels, so that the path shows between them. A label beside a dot where it overlaps no
// dot and no other label. The grid of free room starts a margin left of and above the
// panel.
std::string service_dots(const Chart& c, const ChartPanel& p, const Layout& l, double x0,
                         const std::string& colour) {
    constexpr double margin = 8;
    Occupancy room(l.w + 2 * margin, l.h + 2 * margin);
    const auto take = [&](double gx0, double gy0, double gx1, double gy1, bool mark) {
        return room.free(gx0 - x0 + margin, gy0 - plot_top_px + margin, gx1 - x0 + margin,
                         gy1 - plot_top_px + margin, mark);
    };
    std::unordered_set<int64_t> squares;
    std::vector<std::pair<double, double>> dots;
    for (const ChartService& sv : p.services) {
        const double x = l.x_px(x0, sv.position), y = l.y_px(sv.tick);
        const auto key = static_cast<int64_t>(std::floor(y / 3)) * 1000000 +
                         static_cast<int64_t>(std::floor(x / 3));
        if (!squares.insert(key).second) continue;
        dots.emplace_back(x, y);
        take(x - service_radius_px, y - service_radius_px, x + service_radius_px,
             y + service_radius_px, true);
    }
    constexpr size_t crowded_dots = 1500;
    const bool crowded = dots.size() > crowded_dots;
    std::string points, labels;
    for (const auto& [x, y] : dots) {
        points += 'M';
        points += crowded ? std::to_string(std::lround(x)) : px(x);
        points += ' ';
        points += crowded ? std::to_string(std::lround(y)) : px(y);
        points += "h0";
    }
    std::unordered_set<int64_t> labelled;
    for (const ChartService& sv : p.services) {
        const double x = l.x_px(x0, sv.position), y = l.y_px(sv.tick);
        if (!labelled.insert(std::llround(y) * 1000000 + std::llround(x)).second) continue;
        const std::string label = service_label(c, sv);
        const double text_width = label_advance_px * static_cast<double>(label.size());
        const double top = y - 5, bottom = y + 4;
        // Right of the dot, else left of it, within the panel.
        const double right = x + service_radius_px + 2, left = x - service_radius_px - 2;
        bool on_right = false;
        if (right + text_width <= x0 + l.w && take(right, top, right + text_width, bottom, false)) {
            take(right, top, right + text_width, bottom, true);
            on_right = true;
        } else if (left - text_width >= x0 && take(left - text_width, top, left, bottom, false)) {
            take(left - text_width, top, left, bottom, true);
        } else {
            continue;
        }
        labels += "<text x=\"" + px(on_right ? right : left) + "\" y=\"" + px(y + 3.5) + "\"";
        labels += on_right ? "" : " text-anchor=\"end\"";
        labels += ">" + xml_text(label) + "</text>";
    }
    std::string s;
    if (!points.empty()) {
        s += "<g class=\"services\" fill=\"none\" stroke-linecap=\"round\">";
        if (!crowded)
            s += "<path d=\"" + points + "\" stroke=\"#ffffff\" stroke-width=\"" +
                 px(2 * service_radius_px + 1.6) + "\"/>";
        s += "<path d=\"" + points + "\" stroke=\"" + colour + "\" stroke-width=\"" +
             px(crowded ? service_radius_px : 2 * service_radius_px) + "\"/></g>\n";
    }
    s += "<g class=\"labels\" font-size=\"" + px(label_size_px) + "\" fill=\"#202020\">" + labels +
         "</g>\n";
    return s;
}

} // namespace

// The length of the well-formed UTF-8 sequence at s[i], or 0.
static size_t utf8_sequence(const std::string& s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) >> 6) != 2) return 0;
    return n;
}

std::string xml_text(const std::string& s, bool keep_tabs) {
    std::string r;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        const size_t n = utf8_sequence(s, i);
        if (n == 0 ||
            (n == 1 && static_cast<unsigned char>(c) < 0x20 && (c != '\t' || !keep_tabs))) {
            r += '?';
            ++i;
            continue;
        }
        if (n > 1) {
            r.append(s, i, n);
            i += n;
            continue;
        }
        switch (c) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        case '"':
            r += "&quot;";
            break;
        default:
            r += c;
        }
        ++i;
    }
    return r;
}

PanelSize panel_size_for(size_t n) {
    const double per_panel = aimed_width_px / static_cast<double>(std::max<size_t>(n, 1));
    return {std::clamp(per_panel - gap_px, 140.0, 300.0), 560};
}

std::vector<size_t> kept_points(const std::vector<PathPoint>& path, double sx, double sy) {
    const std::vector<size_t> bands = band_points(path, sy);
    if (bands.size() <= 2) return bands;
    return sleeve_points(path, bands, turn_points(path, bands), sx, sy);
}

std::string chart_svg(const Chart& c) {
    const Layout l = layout_for(c);
    std::string s;
    s.reserve(1 << 16);
    s += page_heading(c, l);
    std::string grid;
    s += time_axis(c, l, grid);
    const std::vector<int64_t> graduations = position_graduations(l);
    std::vector<int64_t> arrivals = c.arrival_ticks;
    std::sort(arrivals.begin(), arrivals.end());
    for (size_t i = 0; i < l.panels; ++i) {
        const ChartPanel& p = c.panels[i];
        const double x0 = l.panel_x(i);
        const std::string colour = xml_text(p.colour);
        s += panel_frame(c, p, l, x0, colour, grid, graduations);
        s += arrival_marks(arrivals, l, x0);
        s += head_path(p, l, i, x0, colour);
        s += service_dots(c, p, l, x0, colour);
        s += "</g>\n";
    }
    s += "</svg>\n";
    return s;
}

} // namespace lab
