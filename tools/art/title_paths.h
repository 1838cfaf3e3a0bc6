// The head's path under FIFO, PCTR and SCAN for the nine requests every run starts with
// when none are typed, on the default disk: the title picture's three small charts are
// drawn from these, as the engine makes them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace art {

struct PathPoint {
    int tick;
    int track;
};

struct TitlePath {
    const char* name;
    std::vector<PathPoint> points;   // the start, then every track move up to the last service
    std::vector<PathPoint> services; // each request served, in service order
};

// Runs the engine on the nine default requests: FIFO, PCTR and SCAN, in that order.
std::array<TitlePath, 3> title_paths();

} // namespace art
