// The modelled runs' pictures as self-contained SVG files, drawn from plain numbers: the
// response-time distribution of a run and the load curve of a sweep. They follow the batch
// runner's head-path chart: white page, grey grid, a heading and a line of details, each
// policy in its table colour; and since a lab sheet is often printed in black and white,
// each policy also has its own dash pattern and marker shape, named in the legend.
#pragma once

#include <string>
#include <vector>

namespace lab::modelled {

struct CdfCurve {
    std::string name;                 // the policy as printed: "BSATF:4"
    std::string colour;               // "#rrggbb"
    std::vector<double> responses_ms; // ascending
    double p50_ms = 0, p95_ms = 0, p99_ms = 0;
};

struct CdfChart {
    std::string title;
    std::string details; // the disk and the workload: up to two lines
    std::vector<CdfCurve> curves;
    std::string each; // what a curve is, as the note names it; empty: a policy
};

// The empirical distribution of each curve's responses, a log time axis across and the
// fraction of requests served within that time upward; p50, p95 and p99 marked on every
// curve and given in the legend.
std::string cdf_svg(const CdfChart& chart);

struct LoadPoint {
    double rate_per_s = 0;
    double mean_ms = 0;
    double half_width_ms = 0; // of the interval bar, 0 for none
};

struct LoadCurve {
    std::string name;
    std::string colour;
    std::vector<LoadPoint> points; // by rate
};

struct LoadChart {
    std::string title;
    std::string details; // up to two lines
    std::string bars;    // what the bars are: "95 % intervals over 10 replications"
    std::vector<LoadCurve> curves;
    std::string what = "mean response time"; // the figure drawn
    std::string axis = "mean response (ms)"; // its axis
};

// A figure (the mean response unless told) against arrival rate, one line per policy with
// its interval bars; its axis is logarithmic when the values span more than a factor of 30.
std::string load_svg(const LoadChart& chart);

} // namespace lab::modelled
