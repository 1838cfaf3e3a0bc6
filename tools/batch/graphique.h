// The head's path drawn as the textbooks draw it: one panel per policy, side by side on
// the same axes, tracks (or cylinders) across and time downward, written as a
// self-contained SVG picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/course.h"

namespace batch {

// One point of a head's path, in the chart's own track numbering (cylinders in queue
// mode): where the head stood after the move made at this tick (the first point is the
// start, before any move). The run's own records, so that a long path is not copied.
using point_trajet = position_datee<int64_t>;

struct service_graphique {
    int64_t tick;
    int64_t piste;
    std::string etiquette; // the request as the reader knows it: "98", "(85,2)"
};

struct panneau {
    std::string nom;     // the policy's name
    std::string couleur; // "#rrggbb"
    int64_t mouvement;   // head movement shown in the title
    std::vector<point_trajet> trajet;
    std::vector<service_graphique> services;
};

struct graphique {
    std::vector<panneau> panneaux;
    std::vector<int64_t> arrivees; // arrival ticks, each request once
    int64_t piste_min = 1;         // the track axis, both ends shown
    int64_t piste_max = 200;
    bool cylindres = false;   // queue mode: "cylinder" on the axes, time in head moves
    int ticks_par_unite = 10; // ticks per unit of the time axis (10 a millisecond)
    std::string titre;        // the chart's heading
    std::string details;      // a line under it: the disk, the clock
};

// How finely the path is kept: every point the picture can show apart from the line
// through its neighbours lies within this many pixels of the drawn line.
constexpr double tolerance_trace_px = 0.5;

// The drawn panel's size for a chart of n panels, in pixels.
struct taille_panneau {
    double largeur_px;
    double hauteur_px;
};
taille_panneau taille_du_panneau(size_t n);

// Keeps, of a path mapped to pixels by (piste, tick) -> (ox + piste * sx, oy + tick * sy):
// in a band a quarter of a pixel high holding more than four points, its first and last
// points and those furthest left and right; then the first and last points, every turn
// (both ends of the stay on the track where the head changed direction) and whatever
// else keeps every point within tolerance_trace_px of the line through the kept ones.
// Returns the indices kept, in order.
std::vector<size_t> points_gardes(const std::vector<point_trajet>& trajet, double sx, double sy);

std::string en_svg(const graphique& g);

} // namespace batch
