// The modelled disk's mechanics, worked by hand: where a block lies, the seek on both
// shapes, the platter's position, the latency across sector 0, the transfer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/disk.h"
#include "model/number.h"

namespace {

using model::Disk;
using model::Seek;

const Disk& hp97560() {
    return model::find_preset("hp97560")->disk;
}

TEST(model_disk, blocks_lie_by_cylinder_then_head_then_sector) {
    const Disk& d = hp97560(); // 19 heads of 72 sectors: 1368 blocks a cylinder
    struct Case {
        uint64_t block;
        uint32_t cylinder, head, sector;
    } cases[] = {
        {0, 0, 0, 0},      {71, 0, 0, 71},  {72, 0, 1, 0},
        {1367, 0, 18, 71}, {1368, 1, 0, 0}, {1368 * 1961 + 100, 1961, 1, 28},
    };
    for (const Case& c : cases) {
        const model::Address a = d.locate(c.block);
        EXPECT_EQ(a.cylinder, c.cylinder) << c.block;
        EXPECT_EQ(a.head, c.head) << c.block;
        EXPECT_EQ(a.sector, c.sector) << c.block;
    }
    EXPECT_EQ(d.blocks(), 1962u * 19 * 72);
}

TEST(model_disk, the_curve_takes_the_square_root_below_theta_and_the_line_from_it) {
    const Seek& s = hp97560().seek;
    EXPECT_EQ(s.time_ms(0), 0);
    EXPECT_DOUBLE_EQ(s.time_ms(1), 3.64);           // 3.24 + 0.4·1
    EXPECT_DOUBLE_EQ(s.time_ms(100), 7.24);         // 3.24 + 0.4·10
    EXPECT_NEAR(s.time_ms(382), 11.05792811, 1e-8); // the longest short seek
    EXPECT_DOUBLE_EQ(s.time_ms(383), 11.064);       // 8 + 0.008·383
    EXPECT_DOUBLE_EQ(s.time_ms(1961), 23.688);      // the full stroke
    const Seek line{Seek::Shape::linear, 2, 0.5};
    EXPECT_EQ(line.time_ms(0), 0);
    EXPECT_DOUBLE_EQ(line.time_ms(10), 7);
}

TEST(model_disk, seek_texts_read_and_print_back) {
    struct Case {
        const char* text;
        const char* printed; // null: refused
    } cases[] = {
        {"curve:3.24,0.400,8.00,0.008,383", "curve:3.24,0.4,8,0.008,383"},
        {"linear:0,40", "linear:0,40"},
        {"linear:1e-1,2.50", "linear:0.1,2.5"},
        {"linear:-0,3", "linear:0,3"}, // a zero shows no sign
        {"linear:1", nullptr},         // too few numbers
        {"linear:1,2,3", nullptr},     // too many
        {"curve:1,2,3,4", nullptr},
        {"linear:-1,2", nullptr}, // a negative time
        {"linear:1,x", nullptr},
        {"linear:1,", nullptr},
        {"linear:inf,1", nullptr},
        {"linear", nullptr},
        {"sqrt:1,2", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto seek = model::read_seek(c.text, &why);
        if (!c.printed) {
            EXPECT_FALSE(seek) << c.text;
            EXPECT_FALSE(why.empty()) << c.text;
            continue;
        }
        ASSERT_TRUE(seek) << c.text << ": " << why;
        EXPECT_EQ(model::seek_text(*seek), c.printed);
    }
}

// The homework disk: 12 sectors of 30 ms, the head halfway through sector 6 at t = 0.
TEST(model_disk, the_platter_turns_all_the_time_from_its_phase) {
    const Disk& d = model::find_preset("ostep")->disk;
    EXPECT_DOUBLE_EQ(d.revolution_ms(), 360);
    EXPECT_DOUBLE_EQ(d.sector_ms(), 30);
    EXPECT_DOUBLE_EQ(d.position(0), 6.5);
    EXPECT_DOUBLE_EQ(d.position(45), 8);
    EXPECT_DOUBLE_EQ(d.position(165), 0); // wrapped past sector 11
    EXPECT_DOUBLE_EQ(d.position(360 * 1000 + 15), 7);
}

TEST(model_disk, latency_waits_for_the_sector_start_wrapping_past_sector_0) {
    const Disk& d = model::find_preset("ostep")->disk;
    struct Case {
        uint32_t sector;
        double t1_ms, latency_ms;
    } cases[] = {
        {0, 0, 165},   // 5.5 sectors on, past 11 and round to 0
        {6, 0, 345},   // just missed: 11.5 sectors
        {7, 0, 15},    // half a sector
        {8, 45, 0},    // its start is under the head
        {6, 125, 220}, // from 10 2/3 round to 6
    };
    for (const Case& c : cases)
        EXPECT_NEAR(d.latency_ms(c.sector, c.t1_ms), c.latency_ms, 1e-9)
            << c.sector << " at " << c.t1_ms;
}

// A position a rounding error past a sector's start still finds that start under the
// head: the remainder of almost a whole turn counts as none.
TEST(model_disk, a_remainder_within_a_nanosector_of_a_turn_counts_as_none) {
    Disk d;
    d.sectors = 10;
    d.rpm = 6000; // 10 ms a turn, 1 ms a sector
    d.phase_sectors = 3 + 1e-12;
    EXPECT_EQ(d.latency_ms(3, 0), 0);
    d.phase_sectors = 3 + 1e-6; // a millionth of a sector past it is a turn less that
    EXPECT_NEAR(d.latency_ms(3, 0), 10 - 1e-6, 1e-9);
    d.phase_sectors = 3 - 1e-6; // a millionth short is waited for
    EXPECT_NEAR(d.latency_ms(3, 0), 1e-6, 1e-12);
}

// Sector k's start, (k - P)·st, is placed on sector k exactly however far into a run: no
// latency to it, a whole sector to the next, a transfer ending on a start. The plain
// (t/st + P) mod S through a double is off by more than 10^-9 sectors an hour in on hp97560.
TEST(model_disk, a_sector_start_is_on_its_sector_however_long_the_run) {
    Disk inexact = hp97560();
    inexact.phase_sectors = 0.1; // (k - P) itself rounded
    Disk wrapped = hp97560();
    wrapped.phase_sectors = -71.9; // the same platter as phase 0.1
    const Disk* disks[] = {&hp97560(), &model::find_preset("ostep")->disk, &inexact, &wrapped};
    for (const Disk* d : disks) {
        const model::Rotation r(*d);
        for (const int64_t k : {int64_t{7}, int64_t{17289216}, int64_t{1} << 32,
                                int64_t{987654321987}, (int64_t{1} << 50) - 100}) {
            const double t = r.start_ms(k);
            const auto on = static_cast<uint32_t>(k % d->sectors);
            const auto after = static_cast<uint32_t>((k + 1) % d->sectors);
            EXPECT_EQ(d->position(t), on) << k;
            EXPECT_EQ(d->latency_ms(on, t), 0) << k;
            EXPECT_EQ(r.turn(on, 8, t).end_ms, r.start_ms(k + 8)) << k;
            EXPECT_EQ(r.latency_ms(after, t), r.start_ms(k + 1) - t) << k;
            EXPECT_NEAR(r.latency_ms(after, t), d->sector_ms(), t * 1e-15) << k;
        }
    }
    EXPECT_EQ(model::Rotation(wrapped).start_ms(12345), model::Rotation(inexact).start_ms(12345));
}

// Past 2^50 sectors from the start the position is the plain one, finite and in range.
TEST(model_disk, a_time_past_the_grid_still_has_a_position_and_a_latency) {
    const Disk& d = hp97560();
    for (const double t : {1e15, 1e200, 1.7e308}) {
        EXPECT_GE(d.position(t), 0) << t;
        EXPECT_LT(d.position(t), 72) << t;
        const double latency = d.latency_ms(5, t);
        EXPECT_GE(latency, 0) << t;
        EXPECT_LT(latency, d.revolution_ms()) << t;
    }
}

TEST(model_disk, a_transfer_takes_a_sector_time_a_sector_across_tracks) {
    const Disk& d = hp97560();
    EXPECT_DOUBLE_EQ(d.revolution_ms(), 60000.0 / 4002);
    EXPECT_DOUBLE_EQ(d.transfer_ms(8), 8 * (60000.0 / 4002) / 72);
    EXPECT_DOUBLE_EQ(d.transfer_ms(144), 2 * 60000.0 / 4002); // two whole tracks
}

TEST(model_disk, presets_are_found_in_any_case_and_can_be_run) {
    ASSERT_TRUE(model::find_preset("HP97560"));
    EXPECT_FALSE(model::find_preset("hp9756"));
    for (const model::Preset& p : model::presets()) {
        EXPECT_EQ(model::check(p.disk), "") << p.name;
        EXPECT_NE(std::string(p.source), "") << p.name;
    }
    const Disk& o = model::find_preset("ostep")->disk;
    EXPECT_EQ(o.blocks(), 36u);
    EXPECT_EQ(model::seek_text(o.seek), "linear:0,40");
}

TEST(model_disk, a_disk_that_cannot_turn_or_hold_blocks_is_refused) {
    struct Case {
        const char* what;
        void (*spoil)(Disk&);
    } cases[] = {
        {"no cylinders", [](Disk& d) { d.cylinders = 0; }},
        {"no sectors", [](Disk& d) { d.sectors = 0; }},
        {"still platter", [](Disk& d) { d.rpm = 0; }},
        {"rpm nan", [](Disk& d) { d.rpm = std::nan(""); }},
        {"negative overhead", [](Disk& d) { d.overhead_ms = -1; }},
        {"negative seek", [](Disk& d) { d.seek.b = -1; }},
        {"more than 2^64 blocks", [](Disk& d) { d.cylinders = d.heads = d.sectors = 4294967295u; }},
    };
    for (const Case& c : cases) {
        Disk d = hp97560();
        c.spoil(d);
        EXPECT_NE(model::check(d), "") << c.what;
    }
}

} // namespace
