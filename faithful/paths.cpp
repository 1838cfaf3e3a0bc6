/*
 * Turns the head paths recorded by a run into the trace's CSV lines and into the Chart that
 * chart_svg draws. write_path_files drives both, and their order matters: write_trace only reads
 * the paths, while chart_of empties them, so the trace has to come first. Both pass positions
 * through shown_position and choose their time axis with path_time, so that the two files agree.
 * The small helpers before them word the chart's title, details and decimals in the plan's
 * language and darken the policies' colours.
 */
#include "faithful/paths.h"

#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>

#include "faithful/numbers.h"
#include "faithful/queue.h"
#include "faithful/writers.h"

namespace lab {

namespace {

// The sRGB decoding of one channel from 0..255 to linear light in 0..1. Values close to black
// follow a straight line, the others a power curve.
double linear(double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
// The relative luminance: the weights add up to 1, so white gives 1 and black 0.
double luminance(double r, double g, double b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The policy's colour, as the program shows it on its dark screens, darkened (its hue
// kept) until it reads on white at 4.5:1, as a line and as text, and prints as a mid grey.
std::string colour_on_white(couleur_rgb c) {
    // Contrast with white is 1.05 / (L + 0.05), so a ratio of 4.5 or more needs a luminance L of
    // at most about 0.183.
    constexpr double max_luminance = 1.05 / 4.5 - 0.05;
    double r = c.r, g = c.g, b = c.b;
    // One factor for the three channels keeps their proportions, hence the hue. The values stay
    // doubles until the end, since rounding at each step would shift the hue. A colour that is
    // already dark enough passes unchanged.
    while (luminance(r, g, b) > max_luminance) {
        r *= 0.97;
        g *= 0.97;
        b *= 0.97;
    }
    // Exactly "#rrggbb" and its final zero, for channels within 0..255.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(std::lround(r)),
                  static_cast<unsigned>(std::lround(g)), static_cast<unsigned>(std::lround(b)));
    return text;
}

// The numbering is tested before the source, because a queue is titled by its own cylinders, in
// the order given, and has no file of requests to name.
std::string title(const Plan& p) {
    const bool fr = p.lang == Language::fr;
    if (p.positions == Numbering::cylinders) {
        std::string queue = fr ? "File " : "Queue ";
        for (size_t i = 0; i < p.queue.size(); ++i) {
            queue += i == 0 ? "" : ",";
            queue += std::to_string(p.queue[i]);
        }
        return queue;
    }
    if (p.from == Source::defaults)
        return fr ? "Les neuf requêtes par défaut" : "The nine default requests";
    if (p.file == "-") return fr ? "Requêtes de l'entrée standard" : "Requests from standard input";
    std::string t = fr ? "Requêtes de " : "Requests from ";
    // The folders are dropped: "data/a.txt" is shown as "a.txt".
    return t + std::filesystem::path(p.file).filename().string();
}

// Milliseconds as the chart's language writes a decimal.
std::string chart_ms(const Plan& p, std::string ms) {
    if (p.lang == Language::fr)
        for (char& c : ms)
            if (c == '.') c = ',';
    return ms;
}

// Cylinders count from 0, so a disk of 200 tracks reads "0-199" here, while the other form gives
// the number of tracks itself.
std::string details(const Plan& p) {
    const DiskSettings& d = p.disk;
    const bool fr = p.lang == Language::fr;
    std::string t;
    if (p.positions == Numbering::cylinders) {
        t = (fr ? "Cylindres 0-" : "Cylinders 0-") + std::to_string(d.tracks - 1);
        t += (fr ? ", tête sur " : ", head at ") + std::to_string(p.head_cylinder);
        t += fr ? (d.scan_direction < 0 ? ", premier balayage descendant"
                                        : ", premier balayage montant")
                : (d.scan_direction < 0 ? ", first sweep down" : ", first sweep up");
        if (p.ms_per_cylinder)
            t += "; " + chart_ms(p, cylinder_time_text(*p.ms_per_cylinder)) +
                 (fr ? " ms par cylindre" : " ms a cylinder");
        else
            t += fr ? " ; chaque mouvement un top" : "; every move one tick";
        return t;
    }
    if (fr) {
        t = std::to_string(d.tracks) + " pistes, " + std::to_string(d.sectors) +
            " secteurs, tête en ";
        t += std::to_string(d.start_track) + "," + std::to_string(d.start_sector) + ", ";
        t += chart_ms(p, ticks_as_ms(d.track_ticks)) + " ms par piste, " +
             chart_ms(p, ticks_as_ms(d.sector_ticks)) + " ms par secteur ; horloge ";
        t += p.ticks == Clock::wide ? "large" : "fidèle";
        return t;
    }
    t = std::to_string(d.tracks) + " tracks, " + std::to_string(d.sectors) + " sectors, head at ";
    t += std::to_string(d.start_track) + "," + std::to_string(d.start_sector) + ", ";
    t += ticks_as_ms(d.track_ticks) + " ms a track, " + ticks_as_ms(d.sector_ticks) +
         " ms a sector; ";
    t += p.ticks == Clock::wide ? "wide" : "faithful";
    t += " clock";
    return t;
}

} // namespace

bool write_trace(FileOutput& out, const Plan& p, const Results& r) {
    const auto& ms = p.ms_per_cylinder;
    // The fourth column exists only with a cylinder time, and each line below makes the same
    // choice.
    if (!out.write(ms ? "policy,tick,track,sector,time_ms\n" : "policy,tick,track,sector\n"))
        return false;
    // A queue's time is the cylinders moved up to each point.
    const bool in_moves = path_time(p) == temps_chemin::mouvements_piste;
    // Lines of all the policies gather here and go out in pieces of about 64 KiB; the last write
    // sends what remains.
    std::string chunk;
    char line[96];
    bool failed = false;
    for (const PolicyResult& s : r.policies) {
        int64_t moved = 0;
        bool first = true;
        int64_t last_track = 0;
        // The lines are made from the segments as they are written, never held whole.
        CH_POINTS(&s.path, [&](const PathPoint& m) {
            // CH_POINTS is not told to stop, so after a failed write the remaining points are
            // skipped one by one and the loop over policies returns afterwards.
            if (failed) return;
            int64_t tick = m.tick;
            if (in_moves) {
                // The start has no earlier point and stays at 0. A head going 53, 98, 183 gives 0,
                // 45, 130.
                if (!first) moved += std::llabs(m.piste - last_track);
                tick = moved;
            }
            first = false;
            last_track = m.piste;
            const int n = std::snprintf(line, sizeof line, ",%" PRId64 ",%" PRId64 ",%" PRId64 "\n",
                                        tick, shown_position(p.positions, m.piste), m.secteur);
            chunk += s.name;
            if (ms) {
                // Leaves out the line end, so that the time joins the same line.
                chunk.append(line, static_cast<size_t>(n - 1));
                chunk += ',' + ms_text(tick, *ms) + '\n';
            } else {
                chunk.append(line, static_cast<size_t>(n));
            }
            if (chunk.size() >= (1 << 16)) {
                failed = !out.write(chunk);
                chunk.clear();
            }
        });
        if (failed) return false;
    }
    return out.write(chunk);
}

Chart chart_of(const Plan& p, Results& r) {
    Chart c;
    c.cylinders = p.positions == Numbering::cylinders;
    c.first_position = shown_position(p.positions, 1);
    c.last_position = shown_position(p.positions, p.disk.tracks);
    // One unit of the time axis is one cylinder moved for a queue, and otherwise one millisecond,
    // which is ten ticks.
    c.ticks_per_unit = c.cylinders ? 1 : 10;
    c.title = title(p);
    c.details = details(p);
    c.lang = p.lang;
    if (p.ms_per_cylinder) c.ms_per_move = chart_ms(p, cylinder_time_text(*p.ms_per_cylinder));
    c.arrival_ticks = r.arrival_ticks;
    for (size_t i = 0; i < r.policies.size(); ++i) {
        PolicyResult& s = r.policies[i];
        ChartPanel panel;
        panel.name = s.name;
        panel.shown_name = shown_name(s.name, p.lang);
        // The results are matched to the plan's policies by index, so both lists must keep the
        // same order.
        panel.colour = colour_on_white(p.policies[i]->couleur);
        panel.head_movement = s.track_moves;
        if (p.ms_per_cylinder)
            panel.head_movement_ms = chart_ms(p, ms_text(s.track_moves, *p.ms_per_cylinder));
        panel.path = CH_POINTSVISIBLES(&s.path, path_time(p));
        // Releases the full path as soon as the visible points are taken, so that long paths are
        // not held twice for every policy.
        s.path = chemin_tete();
        if (c.cylinders)
            for (PathPoint& m : panel.path)
                m.piste = shown_position(p.positions, m.piste);
        panel.services.reserve(s.log.size());
        for (const Service& v : s.log)
            panel.services.push_back({v.tick, shown_position(p.positions, v.track), v.sector});
        c.panels.push_back(std::move(panel));
    }
    return c;
}

std::optional<PathFilesFault> write_path_files(const Plan& p, Results& r) {
    if (!p.trace_file.empty()) {
        FileOutput out;
        if (auto e = out.open(p.trace_file)) return PathFilesFault{2, *e};
        // The result is not used here: the fault to report is read from commit.
        write_trace(out, p, r);
        if (auto e = out.commit()) return PathFilesFault{1, *e};
    }
    // By now the trace is committed, so a fault of the chart leaves the trace file in place.
    if (!p.chart_file.empty()) {
        FileOutput out;
        if (auto e = out.open(p.chart_file)) return PathFilesFault{2, *e};
        out.write(chart_svg(chart_of(p, r)));
        if (auto e = out.commit()) return PathFilesFault{1, *e};
    }
    return std::nullopt;
}

} // namespace lab
