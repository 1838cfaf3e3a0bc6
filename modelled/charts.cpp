/*
 * Builds complete SVG pages as strings from response samples or load points. Both entry points
 * first scan the data for its range, turn that into two Axis values, then append heading, grid,
 * frame, curves and legend in that order, because SVG paints later elements over earlier ones.
 * Data values reach the page through Axis::position, which x_of and y_of scale to pixels and px
 * prints. A curve's index fixes its dash, marker and legend slot together, so line and legend
 * entry match. Text from the caller passes through escape before it enters the markup.
 */
#include "modelled/charts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "faithful/chart.h"
#include "faithful/numbers.h"

namespace lab::modelled {

namespace {

// The plot spans x 78 to 638 and y 84 to 524. The legend starts at 666, and the 86 px under the
// plot hold the tick labels and the axis name.
constexpr double page_width_px = 960;
constexpr double page_height_px = 610;
constexpr double plot_left_px = 78;
constexpr double plot_top_px = 84;
constexpr double plot_width_px = 560;
constexpr double plot_height_px = 440;
constexpr double legend_left_px = plot_left_px + plot_width_px + 28;

// Patterns that stay apart on a grey printout, with the markers, cycled together: 9 and 7
// share no factor, so the first 63 policies each get a pair of their own.
constexpr std::array<const char*, 9> dashes = {"",    "9 4",         "2 3", "9 3 2 3", "14 4",
                                               "5 5", "9 3 2 3 2 3", "1 3", "14 3 5 3"};
enum class Marker { circle, square, triangle_up, diamond, triangle_down, cross, plus };
// Indexed by curve number modulo 7. Curve 9 is back at the first dash but takes marker 2, the
// upward triangle, so it still differs from curve 0.
constexpr std::array<Marker, 7> markers = {
    Marker::circle,        Marker::square, Marker::triangle_up, Marker::diamond,
    Marker::triangle_down, Marker::cross,  Marker::plus};

// One decimal is a tenth of a pixel, enough for drawing and short in a path with thousands of
// points. A trailing ".0" is dropped, so 78.0 becomes "78", and a tiny negative that is left as
// "-0" becomes "0".
std::string px(double v) {
    std::string s = fixed(v, 1);
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    return s;
}

// An axis value as a label: up to four significant digits, no trailing zeros, and whole
// numbers up to a million written out ("10000", not "1e+04").
std::string label(double v) {
    // Zero, fractions and values from a million up fail this test and take the four-digit form.
    if (std::fabs(v) >= 1 && std::fabs(v) < 1e6 && v == std::floor(v)) return fixed(v, 0);
    return significant(v, 4);
}

// XML character data, a tab among what XML is not given.
std::string escape(const std::string& s) {
    return xml_text(s, false);
}

// A step of 1, 2 or 5 times a power of ten giving about `count` steps over `range`.
double readable_step(double range, int count) {
    // Written as a negation so that NaN is caught along with zero and negative ranges; log10 below
    // needs a positive number.
    if (!(range > 0)) return 1;
    // The step is rounded up from raw, so there are about count intervals or fewer. Range 100 with
    // count 8 gives raw 12.5 and p 10; 10 is too small and 20 is taken, which makes five
    // intervals.
    const double raw = range / count;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * p >= raw) return m * p;
    // Reached when raw lies above 5p: a raw of 70 has p 10, and the step is 100.
    return 10 * p;
}

// One marker centred on (x, y). The closed shapes are filled white so that the curve does not show
// through them; cross and plus are strokes alone.
std::string marker_svg(Marker m, double x, double y, const std::string& colour) {
    // Begins with a closing quote because each closed shape below leaves its last attribute value
    // open.
    const std::string stroke =
        "\" fill=\"#ffffff\" stroke=\"" + colour + "\" stroke-width=\"1.4\"/>";
    constexpr double r = 3.6;
    switch (m) {
    case Marker::circle:
        return "<circle cx=\"" + px(x) + "\" cy=\"" + px(y) + "\" r=\"" + px(r) + stroke;
    case Marker::square:
        return "<rect x=\"" + px(x - r) + "\" y=\"" + px(y - r) + "\" width=\"" + px(2 * r) +
               "\" height=\"" + px(2 * r) + stroke;
    // The path starts at the apex, goes down one side and back along the base, and z draws the
    // other side. The base is 2r + 1.2 wide, twice the sideways move of r + 0.6, which keeps the
    // shape symmetrical; change both together.
    case Marker::triangle_up:
        return "<path d=\"M" + px(x) + " " + px(y - r - 0.8) + "l" + px(r + 0.6) + " " + px(2 * r) +
               "h" + px(-2 * r - 1.2) + "z" + stroke;
    case Marker::triangle_down:
        return "<path d=\"M" + px(x) + " " + px(y + r + 0.8) + "l" + px(r + 0.6) + " " +
               px(-2 * r) + "h" + px(-2 * r - 1.2) + "z" + stroke;
    // From the top corner, three equal diagonal moves go clockwise, and the fourth returns to the
    // start.
    case Marker::diamond:
        return "<path d=\"M" + px(x) + " " + px(y - r - 0.8) + "l" + px(r + 0.8) + " " +
               px(r + 0.8) + "l" + px(-r - 0.8) + " " + px(r + 0.8) + "l" + px(-r - 0.8) + " " +
               px(-r - 0.8) + "z" + stroke;
    case Marker::cross:
        return "<path d=\"M" + px(x - r) + " " + px(y - r) + "l" + px(2 * r) + " " + px(2 * r) +
               "m0 " + px(-2 * r) + "l" + px(-2 * r) + " " + px(2 * r) + "\" stroke=\"" + colour +
               "\" stroke-width=\"1.8\"/>";
    case Marker::plus:
        return "<path d=\"M" + px(x - r - 0.5) + " " + px(y) + "h" + px(2 * r + 1) + "M" + px(x) +
               " " + px(y - r - 0.5) + "v" + px(2 * r + 1) + "\" stroke=\"" + colour +
               "\" stroke-width=\"1.8\"/>";
    }
    return "";
}

// How one curve looks, on the plot and in the legend. The colour is already escaped here, so it
// goes into attributes as it is.
struct Style {
    std::string colour;
    std::string dash;
    Marker marker;
};

Style style_of(size_t i, const std::string& colour) {
    return {escape(colour), dashes[i % dashes.size()], markers[i % markers.size()]};
}

// An empty dash leaves the attribute out, which gives a solid line.
std::string line_attributes(const Style& s) {
    std::string a =
        "fill=\"none\" stroke=\"" + s.colour + "\" stroke-width=\"1.7\" stroke-linejoin=\"round\"";
    if (!s.dash.empty()) a += std::string(" stroke-dasharray=\"") + s.dash + "\"";
    return a;
}

// Writes the XML declaration and opens the svg element; the caller has to append the closing tag.
std::string page_head(const std::string& title, const std::string& details,
                      const std::string& note) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(page_width_px) + "\" height=\"" +
         px(page_height_px) + "\" viewBox=\"0 0 " + px(page_width_px) + " " + px(page_height_px) +
         "\" font-family=\"sans-serif\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + px(plot_left_px) +
         "\" y=\"22\" font-size=\"16\" font-weight=\"bold\" fill=\"#202020\">" + escape(title) +
         "</text>\n";
    // Up to two lines of details, then the note.
    double y = 39;
    size_t start = 0;
    // A missing newline makes find return npos, which min turns into the end of the text. Start
    // then passes the size and the loop stops. A third line is not drawn, since the plot begins at
    // y 84.
    for (int line = 0; line < 2 && start < details.size(); ++line) {
        const size_t end = std::min(details.find('\n', start), details.size());
        s += "<text x=\"" + px(plot_left_px) + "\" y=\"" + px(y) +
             "\" font-size=\"12\" fill=\"#303030\">" + escape(details.substr(start, end - start)) +
             "</text>\n";
        y += 15;
        start = end + 1;
    }
    // The note follows the details: at y 40 with none, 55 with one line and 70 with two.
    s += "<text x=\"" + px(plot_left_px) + "\" y=\"" + px(y + 1) +
         "\" font-size=\"11\" fill=\"#505050\">" + escape(note) + "</text>\n";
    return s;
}

// Drawn after the grid so that the border covers the ends of the grid lines.
std::string plot_frame() {
    return "<rect class=\"plot\" x=\"" + px(plot_left_px) + "\" y=\"" + px(plot_top_px) +
           "\" width=\"" + px(plot_width_px) + "\" height=\"" + px(plot_height_px) +
           "\" fill=\"none\" stroke=\"#8a8a8a\"/>\n";
}

// One axis: the data range mapped onto pixels, linear or by decades, with its ticks.
struct Axis {
    // Position divides by the span, so hi must be above lo, and a logarithmic axis also needs lo
    // above 0. The builders decades and linear see to the span.
    double lo = 0, hi = 1;
    bool logarithmic = false;
    double position(double v) const { // 0..1 along the axis
        if (logarithmic) {
            // Zero and negative values have no logarithm; like anything below lo, they are put on
            // the lower edge. Values above hi are not held back. On an axis from 1 to 100, the
            // value 10 lands at 0.5.
            v = std::max(v, lo);
            return (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
        }
        return (v - lo) / (hi - lo);
    }
    std::vector<double> ticks() const {
        std::vector<double> t;
        if (logarithmic) {
            // Every 1, 2 and 5 of each decade when there are few decades, else the decades.
            const int first = static_cast<int>(std::floor(std::log10(lo) + 1e-9));
            // The 1e-9 here and in first absorbs rounding in log10, so that a bound lying on a
            // power of ten does not bring in a further decade.
            const int last = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
            // An axis from 1 to 100 has first 0 and last 2, so it is fine and gets 1, 2, 5, 10,
            // 20, 50 and 100; the 200 and 500 of the last decade fall to the range test.
            const bool fine = last - first <= 4;
            for (int e = first; e <= last; ++e)
                for (const double m : {1.0, 2.0, 5.0}) {
                    if (m != 1 && !fine) continue;
                    const double v = m * std::pow(10.0, e);
                    // The finite test matters when hi is the largest double: hi times (1 + 1e-9)
                    // is then infinite, and an infinite tick would pass the comparison.
                    if (std::isfinite(v) && v >= lo * (1 - 1e-9) && v <= hi * (1 + 1e-9))
                        t.push_back(v);
                }
            return t;
        }
        const double step = readable_step(hi - lo, 8);
        // Starts at the first multiple of the step not below lo. Each tick is computed as k times
        // step, not by repeated adding, so rounding errors do not build up.
        for (int k = static_cast<int>(std::ceil(lo / step - 1e-9));; ++k) {
            const double v = k * step;
            // The tolerance keeps the tick at hi itself when its product comes out a hair too
            // large.
            if (v > hi + step * 1e-9) break;
            t.push_back(v);
        }
        return t;
    }
};

// A decade axis around [lo, hi], lo > 0.
Axis decades(double lo, double hi) {
    Axis a;
    a.logarithmic = true;
    // Both ends move outward to whole decades: 0.3 to 45 becomes 0.1 to 100.
    a.lo = std::pow(10.0, std::floor(std::log10(lo)));
    a.hi = std::pow(10.0, std::ceil(std::log10(hi)));
    // When lo and hi are the same power of ten, both round to it; one decade is added so that the
    // axis has a span.
    if (a.hi <= a.lo) a.hi = a.lo * 10;
    // Past 10^308 the next decade is no double: the axis ends at the largest one.
    if (!(a.hi <= std::numeric_limits<double>::max())) a.hi = std::numeric_limits<double>::max();
    return a;
}

// A linear axis from 0 (or lo) to a round value at or above hi.
Axis linear(double lo, double hi) {
    Axis a;
    a.lo = lo;
    const double step = readable_step(hi - lo, 8);
    // For 0 to 37 the step is 5 and the end becomes 40. The 1e-9 keeps a range that is already a
    // whole number of steps from gaining one more.
    a.hi = lo + std::ceil((hi - lo) / step - 1e-9) * step;
    // An empty range would otherwise make position divide by zero.
    if (a.hi <= a.lo) a.hi = a.lo + 1;
    if (!(a.hi <= std::numeric_limits<double>::max())) a.hi = std::numeric_limits<double>::max();
    return a;
}

double x_of(const Axis& a, double v) {
    return plot_left_px + a.position(v) * plot_width_px;
}
// SVG's y grows downward, so the axis position is subtracted from the bottom edge: lo is at 524
// and hi at 84.
double y_of(const Axis& a, double v) {
    return plot_top_px + plot_height_px - a.position(v) * plot_height_px;
}

// The grid lines of both axes go into a single path, drawn before the labels. Grid and label take
// their place from the same tick, so they cannot drift apart.
std::string grid_and_labels(const Axis& x, const Axis& y, const std::string& x_name,
                            const std::string& y_name) {
    std::string grid, labels;
    for (const double v : x.ticks()) {
        const double gx = x_of(x, v);
        grid += "M" + px(gx) + " " + px(plot_top_px) + "v" + px(plot_height_px);
        labels += "<text x=\"" + px(gx) + "\" y=\"" + px(plot_top_px + plot_height_px + 16) +
                  "\" text-anchor=\"middle\">" + label(v) + "</text>";
    }
    for (const double v : y.ticks()) {
        const double gy = y_of(y, v);
        grid += "M" + px(plot_left_px) + " " + px(gy) + "h" + px(plot_width_px);
        labels += "<text x=\"" + px(plot_left_px - 8) + "\" y=\"" + px(gy + 4) +
                  "\" text-anchor=\"end\">" + label(v) + "</text>";
    }
    std::string s = "<path d=\"" + grid + "\" stroke=\"#e2e2e2\" fill=\"none\"/>\n";
    s += "<g font-size=\"11\" fill=\"#404040\">" + labels + "</g>\n";
    s += "<text x=\"" + px(plot_left_px + plot_width_px / 2) + "\" y=\"" +
         px(plot_top_px + plot_height_px + 36) +
         "\" font-size=\"12\" fill=\"#404040\" text-anchor=\"middle\">" + escape(x_name) +
         "</text>\n";
    s += "<text transform=\"translate(18," + px(plot_top_px + plot_height_px / 2) +
         ") rotate(-90)\" font-size=\"12\" fill=\"#404040\" text-anchor=\"middle\">" +
         escape(y_name) + "</text>\n";
    return s;
}

// The legend's entry i: a stretch of the policy's line with its marker, its name and a
// line of figures under it.
std::string legend_entry(size_t i, const Style& st, const std::string& name,
                         const std::string& figures) {
    // Entries are 34 px apart, the first at y 92 and the second at 126, which leaves room for the
    // line of figures 18 px below the name.
    const double y = plot_top_px + 8 + static_cast<double>(i) * 34;
    std::string s = "<g class=\"legend\" data-policy=\"" + escape(name) + "\">";
    s += "<path d=\"M" + px(legend_left_px) + " " + px(y) + "h36\" " + line_attributes(st) + "/>";
    s += marker_svg(st.marker, legend_left_px + 18, y, st.colour);
    s += "<text x=\"" + px(legend_left_px + 44) + "\" y=\"" + px(y + 4) +
         "\" font-size=\"12\" font-weight=\"bold\" fill=\"" + st.colour + "\">" + escape(name) +
         "</text>";
    if (!figures.empty())
        s += "<text x=\"" + px(legend_left_px + 44) + "\" y=\"" + px(y + 18) +
             "\" font-size=\"10\" fill=\"#303030\">" + escape(figures) + "</text>";
    return s + "</g>\n";
}

} // namespace

std::string cdf_svg(const CdfChart& chart) {
    // Zero in lo stands for no positive response so far. Responses of zero or less are left out of
    // the range, as a decade axis cannot hold them; position draws them at the left edge.
    double lo = 0, hi = 0;
    for (const CdfCurve& c : chart.curves)
        for (const double v : c.responses_ms)
            if (v > 0) {
                lo = lo == 0 ? v : std::min(lo, v);
                hi = std::max(hi, v);
            }
    // With no positive response in the chart, the time axis falls back to 1 to 10 ms.
    if (!(lo > 0)) lo = hi = 1;
    const Axis x = decades(lo, hi);
    Axis y;
    y.lo = 0;
    y.hi = 1;

    std::string s = page_head(chart.title, chart.details,
                              "the fraction of requests served within a time, for each " +
                                  (chart.each.empty() ? std::string("policy") : chart.each) +
                                  "; marks: p50, p95 and p99 (dotted guides)");
    s += grid_and_labels(x, y, "response time (ms, log scale)", "fraction of requests");
    // The percentile guides, dotted and named at the right edge.
    for (const auto& [fraction, name] : std::array<std::pair<double, const char*>, 3>{
             {{0.5, "p50"}, {0.95, "p95"}, {0.99, "p99"}}}) {
        const double gy = y_of(y, fraction);
        s += "<path d=\"M" + px(plot_left_px) + " " + px(gy) + "h" + px(plot_width_px) +
             "\" stroke=\"#9a9a9a\" stroke-dasharray=\"1 3\" fill=\"none\"/>";
        s += "<text x=\"" + px(plot_left_px + plot_width_px + 4) + "\" y=\"" + px(gy + 4) +
             "\" font-size=\"10\" fill=\"#505050\">" + name + "</text>\n";
    }
    // After the guides, so that the frame lies over their ends; the curves then lie over the
    // frame.
    s += plot_frame();

    for (size_t i = 0; i < chart.curves.size(); ++i) {
        const CdfCurve& c = chart.curves[i];
        const Style st = style_of(i, c.colour);
        const size_t n = c.responses_ms.size();
        // The steps of the empirical distribution, a point kept only where it moves the line
        // by half a pixel or more: a curve of a million requests stays a few thousand points.
        std::string d;
        double last_x = -1, last_y = -1;
        // A skipped point does not update last_x and last_y, so small moves add up until they
        // reach half a pixel and a point is drawn. Force keeps the first and last points whatever
        // their distance.
        const auto to = [&](double gx, double gy, bool force) {
            if (!force && std::fabs(gx - last_x) < 0.5 && std::fabs(gy - last_y) < 0.5) return;
            d += (d.empty() ? "M" : "L") + px(gx) + " " + px(gy);
            last_x = gx;
            last_y = gy;
        };
        // Equal responses make one step, which relies on the ascending order. For 1, 2, 2, 5 the
        // line reaches 2 at height 0.25 and rises there straight to 0.75.
        for (size_t k = 0; k < n;) {
            size_t end = k + 1;
            while (end < n && c.responses_ms[end] == c.responses_ms[k])
                ++end;
            const double gx = x_of(x, c.responses_ms[k]);
            to(gx, y_of(y, static_cast<double>(k) / static_cast<double>(n)), k == 0);
            // The last group ends at fraction 1, and forcing it makes the curve reach the top.
            to(gx, y_of(y, static_cast<double>(end) / static_cast<double>(n)), end == n);
            k = end;
        }
        s += "<g class=\"curve\" data-policy=\"" + escape(c.name) + "\">";
        if (!d.empty()) s += "<path d=\"" + d + "\" " + line_attributes(st) + "/>";
        // The percentiles come from the caller and are not computed from the responses. A curve
        // without responses gets no marks, but its legend entry is still written.
        for (const auto& [value, fraction] : std::array<std::pair<double, double>, 3>{
                 {{c.p50_ms, 0.5}, {c.p95_ms, 0.95}, {c.p99_ms, 0.99}}})
            if (n > 0) s += marker_svg(st.marker, x_of(x, value), y_of(y, fraction), st.colour);
        s += "</g>\n";
        s += legend_entry(i, st, c.name,
                          "p50 " + label(c.p50_ms) + "  p95 " + label(c.p95_ms) + "  p99 " +
                              label(c.p99_ms) + " ms");
    }
    return s + "</svg>\n";
}

std::string load_svg(const LoadChart& chart) {
    double rate_hi = 0, lo = 0, hi = 0;
    for (const LoadCurve& c : chart.curves)
        for (const LoadPoint& p : c.points) {
            rate_hi = std::max(rate_hi, p.rate_per_s);
            const double top = p.mean_ms + p.half_width_ms;
            const double bottom = p.mean_ms - p.half_width_ms;
            // The means set lo first. With a half width of zero or more, a positive bottom has a
            // positive mean, so lo is no longer the 0 of "none yet" when the next line compares.
            if (p.mean_ms > 0) lo = lo == 0 ? p.mean_ms : std::min(lo, p.mean_ms);
            if (bottom > 0) lo = std::min(lo, bottom);
            hi = std::max(hi, top);
        }
    // Values from 1 to 50 get decades, from 2 to 50 a linear axis. With no positive mean lo stays
    // 0, and the first test then also prevents the division.
    const bool logarithmic = lo > 0 && hi / lo > 30;
    // The rate axis starts at 0 whatever the lowest rate is; without a positive rate it runs from
    // 0 to 1.
    const Axis x = linear(0, rate_hi > 0 ? rate_hi : 1);
    const Axis y = logarithmic ? decades(lo, hi) : linear(0, hi > 0 ? hi : 1);

    std::string s =
        page_head(chart.title, chart.details,
                  chart.what + " against the arrival rate, a line per policy; bars: " + chart.bars);
    std::string axis = chart.axis;
    // The scale goes inside a closing bracket if there is one: "mean response (ms)" becomes "mean
    // response (ms, log scale)".
    if (logarithmic)
        axis = axis.ends_with(")") ? axis.substr(0, axis.size() - 1) + ", log scale)"
                                   : axis + " (log scale)";
    s += grid_and_labels(x, y, "arrival rate (requests per second)", axis);
    s += plot_frame();
    for (size_t i = 0; i < chart.curves.size(); ++i) {
        const LoadCurve& c = chart.curves[i];
        const Style st = style_of(i, c.colour);
        std::string d, bars, marks;
        // Points are joined in the order given, so they have to be sorted by rate or the line
        // doubles back.
        for (const LoadPoint& p : c.points) {
            const double gx = x_of(x, p.rate_per_s);
            d += (d.empty() ? "M" : "L") + px(gx) + " " + px(y_of(y, p.mean_ms));
            if (p.half_width_ms > 0) {
                const double top = y_of(y, p.mean_ms + p.half_width_ms);
                const double bottom = y_of(y, p.mean_ms - p.half_width_ms);
                // A vertical stroke with a cap 8 px wide at each end, centred on the point.
                bars += "M" + px(gx) + " " + px(top) + "V" + px(bottom) + "M" + px(gx - 4) + " " +
                        px(top) + "h8M" + px(gx - 4) + " " + px(bottom) + "h8";
            }
            marks += marker_svg(st.marker, gx, y_of(y, p.mean_ms), st.colour);
        }
        s += "<g class=\"curve\" data-policy=\"" + escape(c.name) + "\">";
        if (!d.empty()) s += "<path d=\"" + d + "\" " + line_attributes(st) + "/>";
        if (!bars.empty())
            s += "<path class=\"bars\" d=\"" + bars + "\" stroke=\"" + st.colour +
                 "\" stroke-width=\"1.2\" fill=\"none\"/>";
        // The markers are gathered apart so that they come after the line and the bars, and their
        // white fill covers both.
        s += marks + "</g>\n";
        s += legend_entry(i, st, c.name, "");
    }
    return s + "</svg>\n";
}

} // namespace lab::modelled
