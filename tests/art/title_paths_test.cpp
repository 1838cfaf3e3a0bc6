// The title's small charts come from the engine's run of the nine default requests: the
// paths the generator draws are those of the run the program makes with every default.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tools/art/title_paths.h"

namespace {

// The tracks where the path changes direction, with its two ends.
std::vector<int> turns(const std::vector<art::PathPoint>& points) {
    std::vector<int> t;
    int direction = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0 || i + 1 == points.size()) {
            t.push_back(points[i].track);
            continue;
        }
        if (points[i + 1].track == points[i].track) continue; // turning on its track
        const int d = points[i + 1].track > points[i].track ? 1 : -1;
        if (direction != 0 && d != direction) t.push_back(points[i].track);
        direction = d;
    }
    return t;
}

TEST(title_paths, are_the_default_runs_paths_up_to_each_last_service) {
    struct Case {
        const char* name;
        std::vector<int> served; // tracks, in service order
        int last_tick;           // the results menu's total time, in ticks
        std::vector<int> turns;
    };
    const Case cases[] = {
        {"FIFO",
         {85, 145, 90, 180, 95, 150, 100, 175, 130},
         23436,
         {125, 85, 145, 90, 180, 95, 150, 100, 175, 130}},
        {"PCTR", {130, 145, 150, 175, 180, 100, 95, 90, 85}, 7007, {125, 180, 85}},
        {"SCAN", {130, 145, 150, 175, 180, 100, 95, 90, 85}, 8656, {125, 200, 85}},
    };
    const std::array<art::TitlePath, 3> paths = art::title_paths();
    for (size_t i = 0; i < paths.size(); ++i) {
        const Case& c = cases[i];
        const art::TitlePath& p = paths[i];
        EXPECT_STREQ(p.name, c.name);
        std::vector<int> served;
        for (const art::PathPoint& s : p.services)
            served.push_back(s.track);
        EXPECT_EQ(served, c.served) << c.name;
        ASSERT_FALSE(p.services.empty()) << c.name;
        EXPECT_EQ(p.services.back().tick, c.last_tick) << c.name;
        EXPECT_EQ(turns(p.points), c.turns) << c.name;
        // The head moves one track at a time, and never after the last service.
        ASSERT_FALSE(p.points.empty()) << c.name;
        EXPECT_EQ(p.points.front().tick, 0) << c.name;
        for (size_t k = 1; k < p.points.size(); ++k) {
            EXPECT_LE(std::abs(p.points[k].track - p.points[k - 1].track), 1) << c.name;
            EXPECT_LT(p.points[k - 1].tick, p.points[k].tick) << c.name;
        }
        EXPECT_LE(p.points.back().tick, c.last_tick) << c.name;
    }
}

} // namespace
