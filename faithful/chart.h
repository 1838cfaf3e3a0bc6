// The heads' paths drawn as the textbooks draw them: one panel per policy, side by side on
// the same axes, tracks (or cylinders) across and time downward, written as a
// self-contained SVG picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "faithful/run.h"

namespace lab {

// Text as XML character data: the five special characters escaped, and what XML cannot
// hold (control characters, bytes that are not UTF-8, as a file name may have) as '?';
// a tab kept unless keep_tabs is false.
std::string xml_text(const std::string& s, bool keep_tabs = true);

struct ChartService {
    int64_t tick;
    int64_t position; // in the chart's numbering
    int64_t sector;   // labelled with the request as the reader knows it: "98", "(85,2)"
};

struct ChartPanel {
    std::string name;             // the policy's name, as the lab's JSON gives it ("PCTR")
    std::string shown_name;       // as the chart's language says it ("SSTF"); empty: name
    std::string colour;           // "#rrggbb"
    int64_t head_movement;        // shown in the title
    std::string head_movement_ms; // its time, "3840"; empty: none given
    // The head's path in the chart's numbering (cylinders in queue mode) and time: the
    // points the picture can show of it (engine/chemin.h), at most a few hundred thousand.
    std::vector<PathPoint> path;
    std::vector<ChartService> services;
};

struct Chart {
    std::vector<ChartPanel> panels;
    std::vector<int64_t> arrival_ticks; // each request once
    int64_t first_position = 1;         // the position axis, both ends shown
    int64_t last_position = 200;
    bool cylinders = false;  // queue mode: "cylinder" on the axes, time in head moves
    int ticks_per_unit = 10; // ticks per unit of the time axis (10 a millisecond)
    std::string title;       // the chart's heading
    std::string details;     // a line under it: the disk, the clock
    // A queue's time a cylinder, "6": the time axis gives its milliseconds beside the
    // head moves; empty: none given.
    std::string ms_per_move;
    // The language of the chart's words; the panels' names come as they are to be shown.
    Language lang = Language::fr;
};

// How finely the path is kept: every point the picture can show apart from the line
// through its neighbours lies within this many pixels of the drawn line.
constexpr double path_tolerance_px = 0.5;

// The drawn panel's size for a chart of n panels, in pixels.
struct PanelSize {
    double width_px;
    double height_px;
};
PanelSize panel_size_for(size_t n);

// Keeps, of a path mapped to pixels by (track, tick) -> (ox + track * sx, oy + tick * sy):
// in a band a quarter of a pixel high holding more than four points, its first and last
// points and those furthest left and right; then the first and last points, every turn
// (both ends of the stay on the track where the head changed direction) and whatever
// else keeps every point within path_tolerance_px of the line through the kept ones.
// Returns the indices kept, in order.
std::vector<size_t> kept_points(const std::vector<PathPoint>& path, double sx, double sy);

std::string chart_svg(const Chart& c);

} // namespace lab
