// A described drive run: its layout (every mapping and sparing scheme), its seek kinds, the
// crossings of track and cylinder boundaries, its controller and cache, the closed loop,
// the hp97560_like drive held against the plain hp97560 preset, and each measured drive's
// figure of merit against DiskSim's.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/disk.h"
#include "model/drive.h"
#include "model/drive_file.h"
#include "model/drive_mech.h"
#include "model/drive_run.h"
#include "model/policies.h"
#include "model/run.h"
#include "model/workload.h"

namespace {

const std::string drives = DATA_DRIVES;
const std::string fixtures = TEST_DRIVES;
const std::string traces = SHARED_DRIVES;

model::Policy policy(const char* text) {
    return *model::read_policy(text);
}

// A small drive: two zones of 3 and 2 cylinders, two surfaces, 10 and 8 sectors a track.
model::Drive small(model::Sparing sparing, uint32_t spares = 0) {
    model::Drive d;
    d.name = "small";
    d.cylinders = 5;
    d.surfaces = 2;
    d.sparing = sparing;
    d.sparing_range = 2;
    d.rpm = 6000; // 10 ms a turn
    d.seek.kind = model::DriveSeek::Kind::extracted;
    d.seek.table = {{1, 2.0}, {4, 5.0}};
    model::Zone a;
    a.first_cylinder = 0;
    a.last_cylinder = 2;
    a.blocks_per_track = 10;
    a.spares = spares;
    model::Zone b = a;
    b.first_cylinder = 3;
    b.last_cylinder = 4;
    b.blocks_per_track = 8;
    d.zones = {a, b};
    return d;
}

// Every block's physical sector, from Layout::locate and the stretches it gives.
std::vector<model::Place> places(const model::Layout& l) {
    std::vector<model::Place> out;
    for (uint64_t b = 0; b < l.blocks();) {
        const model::Stretch st = l.locate(b);
        EXPECT_GE(st.blocks, 1u);
        for (uint32_t k = 0; k < st.blocks && b < l.blocks(); ++k, ++b) {
            model::Place p = st.place;
            p.sector += k;
            out.push_back(p);
            if (k > 0) {
                // Inside a stretch, locate agrees block by block, and (as a run takes on
                // trust when it is told so) each block's stretch is the rest of it.
                const model::Stretch q = l.locate(b);
                EXPECT_EQ(q.place.cylinder, p.cylinder);
                EXPECT_EQ(q.place.head, p.head);
                EXPECT_EQ(q.place.sector, p.sector);
                if (l.stretches_run_on()) {
                    EXPECT_EQ(q.blocks, st.blocks - k) << b;
                }
            }
        }
    }
    return out;
}

uint64_t key(const model::Place& p) {
    return (uint64_t{p.cylinder} << 40) | (uint64_t{p.head} << 20) | p.sector;
}

TEST(drive_layout, every_sparing_scheme_maps_each_block_to_its_own_sector_and_leaves_its_spares) {
    using S = model::Sparing;
    struct Case {
        S sparing;
        uint32_t spares;
        uint64_t blocks; // zone a (3 cyl, 60 sectors) + zone b (2 cyl, 32 sectors)
        model::Place last_of_first_zone;
    };
    const Case cases[] = {
        {S::none, 0, 60 + 32, {2, 1, 9}},
        {S::tracks_per_zone, 1, 50 + 24, {2, 0, 9}},      // a spare track ends each zone
        {S::sectors_per_track, 2, 48 + 24, {2, 1, 7}},    // two spares end each track
        {S::sectors_per_cylinder, 3, 51 + 26, {2, 1, 6}}, // three end each cylinder
        {S::sectors_per_cylinder_front, 3, 51 + 26, {2, 1, 9}},
        {S::sectors_per_range, 4, 56 + 28, {2, 1, 9}}, // ranges of 2 cylinders: one in a
        {S::sectors_per_zone, 5, 55 + 27, {2, 1, 4}},  // the zone's last five
        {S::sectors_at_disk_end, 0, 60 + 32, {2, 1, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sparing));
        const model::Drive d = small(c.sparing, c.spares);
        ASSERT_EQ(model::check(d), "");
        const model::Layout l(d);
        EXPECT_EQ(l.blocks(), c.blocks);
        EXPECT_EQ(model::mapped_blocks(d), c.blocks);
        const std::vector<model::Place> ps = places(l);
        std::set<uint64_t> seen;
        for (const model::Place& p : ps)
            EXPECT_TRUE(seen.insert(key(p)).second);
        const model::Place last = ps[l.zone_blocks()[0] - 1];
        EXPECT_EQ(last.cylinder, c.last_of_first_zone.cylinder);
        EXPECT_EQ(last.head, c.last_of_first_zone.head);
        EXPECT_EQ(last.sector, c.last_of_first_zone.sector);
        EXPECT_EQ(ps[l.zone_blocks()[0]].cylinder, 3u); // the next zone's first block
    }
}

TEST(drive_layout, every_sparing_scheme_steps_over_a_slip_within_its_zone) {
    using S = model::Sparing;
    struct Case {
        S sparing;
        uint32_t spares;
        uint64_t zone_blocks; // zone a: 3 cylinders of 2 tracks of 10 sectors
    };
    const Case cases[] = {
        {S::tracks_per_zone, 1, 50},
        {S::sectors_per_cylinder, 3, 51},
        {S::sectors_per_track, 2, 48},
        {S::sectors_per_cylinder_end, 3, 50},
        {S::sectors_per_cylinder_front, 3, 51},
        {S::sectors_per_cylinder_front_more, 3, 50},
        {S::sectors_at_disk_end, 0, 59},
        {S::sectors_per_range, 4, 56},
        {S::sectors_per_zone, 5, 55},
        {S::sectors_per_zone_more, 5, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sparing));
        model::Drive d = small(c.sparing, c.spares);
        d.zones[0].slips = {3}; // a sector, or under track sparing the fourth track
        ASSERT_EQ(model::check(d), "");
        const model::Layout l(d);
        EXPECT_EQ(l.zone_blocks()[0], c.zone_blocks);
        const std::vector<model::Place> ps = places(l);
        std::set<uint64_t> seen;
        for (size_t b = 0; b < c.zone_blocks; ++b) {
            const model::Place& p = ps[b];
            EXPECT_TRUE(seen.insert(key(p)).second) << b;
            EXPECT_LE(p.cylinder, 2u) << b;
            if (c.sparing == S::tracks_per_zone)
                EXPECT_FALSE(p.cylinder == 1 && p.head == 1) << b;
            else
                EXPECT_FALSE(p.cylinder == 0 && p.head == 0 && p.sector == 3) << b;
        }
    }
}

// A long run indexes the cylinders whose tracks are whole and finds most blocks by a look-up:
// every block's stretch must be the one the sparing rules give, with slips, a remapped
// defect, empty space and either mapping.
TEST(drive_layout, an_indexed_layout_places_every_block_as_the_rules_do) {
    using S = model::Sparing;
    const std::pair<S, uint32_t> schemes[] = {
        {S::none, 0},
        {S::tracks_per_zone, 3},
        {S::sectors_per_track, 2},
        {S::sectors_per_cylinder, 3},
        {S::sectors_per_cylinder_end, 3},
        {S::sectors_per_cylinder_front, 3},
        {S::sectors_per_cylinder_front_more, 3},
        {S::sectors_at_disk_end, 0},
        {S::sectors_per_range, 4},
        {S::sectors_per_zone, 5},
        {S::sectors_per_zone_more, 5},
    };
    for (const auto& [sparing, spares] : schemes)
        for (const model::Mapping mapping :
             {model::Mapping::conventional, model::Mapping::serpentine,
              model::Mapping::serpentine_disk}) {
            SCOPED_TRACE(static_cast<int>(sparing) * 10 + static_cast<int>(mapping));
            model::Drive d = small(sparing, spares);
            d.mapping = mapping;
            if (sparing == S::tracks_per_zone) {
                d.zones[0].slips = {3}; // a track
            } else {
                d.zones[0].slips = {3, 17};
                d.zones[1].defects = {{5, 30}};
            }
            d.zones[1].empty_front = 2;
            ASSERT_EQ(model::check(d), "");
            const model::Layout rules(d);
            model::Layout indexed(d);
            indexed.index_cylinders();
            for (uint64_t b = 0; b < rules.blocks(); ++b) {
                const model::Stretch x = rules.locate(b), y = indexed.locate(b);
                EXPECT_EQ(key(x.place), key(y.place)) << b;
                EXPECT_EQ(x.blocks, y.blocks) << b;
            }
        }
}

TEST(drive_layout, slips_are_stepped_defects_remapped_empty_space_left_out) {
    // Sectors a track: slip physical sector 3 of the zone; a defect at 12 sent to 59.
    model::Drive d = small(model::Sparing::sectors_per_zone, 2);
    d.zones[0].slips = {3};
    d.zones[0].defects = {{12, 59}};
    d.zones[0].empty_front = 1;
    const model::Layout l(d);
    EXPECT_EQ(l.zone_blocks()[0], 60u - 1 - 2);
    const auto at = [&](uint64_t b) { return l.locate(b).place.sector; };
    EXPECT_EQ(at(0), 1u); // sector 0 is the management area
    EXPECT_EQ(at(1), 2u);
    EXPECT_EQ(at(2), 4u);                  // 3 is slipped
    EXPECT_EQ(l.locate(1).blocks, 1u);     // the stretch stops before the slip
    EXPECT_EQ(l.locate(10).place.head, 1); // physical 12: remapped to 59
    EXPECT_EQ(l.locate(10).place.sector, 9u);
    EXPECT_EQ(l.locate(10).place.cylinder, 2u);
    EXPECT_EQ(l.locate(10).blocks, 1u);
    EXPECT_EQ(at(11), 3u); // physical 13, on track 1

    // Whole tracks slipped under track sparing.
    model::Drive t = small(model::Sparing::tracks_per_zone, 2);
    t.zones[0].slips = {1};
    const model::Layout lt(t);
    EXPECT_EQ(lt.locate(10).place.cylinder, 1u); // track 1 slipped: on to track 2
    EXPECT_EQ(lt.locate(10).place.head, 0u);
}

// Under track sparing a block's track is looked up among the zone's defects by search, not
// by a walk of them all: 4 x 10^5 defective tracks made each place cost 4 x 10^5 steps, and
// a run of 10^6 requests on such a file hours. The lookup still finds each defect's track.
TEST(drive_layout, track_sparing_finds_a_defect_among_many_at_once) {
    model::Drive d;
    d.cylinders = 16;
    d.surfaces = 65536; // 2^20 tracks of one block
    d.sparing = model::Sparing::tracks_per_zone;
    d.seek.table = {{1, 1.0}};
    model::Zone z;
    z.last_cylinder = 15;
    z.blocks_per_track = 1;
    z.spares = 500000;
    for (uint64_t t = 0; t < 400000; ++t)
        z.defects.emplace_back(2 * t + 1, (uint64_t{1} << 20) - 1 - t); // odd tracks moved
    d.zones = {z};
    ASSERT_EQ(model::check(d), "");
    const model::Layout l(d);
    EXPECT_EQ(l.locate(0).place.head, 0u);
    EXPECT_EQ(l.locate(1).place.cylinder, 15u); // track 1: the last track
    EXPECT_EQ(l.locate(1).place.head, 65535u);
    const auto started = std::chrono::steady_clock::now();
    uint64_t sum = 0;
    for (uint64_t b = 0; b < 40000; ++b)
        sum += l.locate(b).place.cylinder;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_GT(sum, 0u);
    EXPECT_LT(seconds, 0.25);
}

TEST(drive_layout, serpentine_mappings_reverse_the_surfaces_of_odd_cylinders) {
    model::Drive d = small(model::Sparing::none);
    d.mapping = model::Mapping::serpentine;
    const model::Layout l(d);
    EXPECT_EQ(l.locate(20).place.cylinder, 1u);
    EXPECT_EQ(l.locate(20).place.head, 1u); // cylinder 1 starts on the last surface
    EXPECT_EQ(l.locate(30).place.head, 0u);
    EXPECT_EQ(l.locate(60).place.cylinder, 3u); // zone b's first cylinder starts over
    EXPECT_EQ(l.locate(60).place.head, 0u);
    d.mapping = model::Mapping::serpentine_disk;
    const model::Layout m(d);
    EXPECT_EQ(m.locate(60).place.head, 1u); // cylinder 3 is odd
}

TEST(drive_layout, skews_place_each_tracks_first_block) {
    model::Drive d = small(model::Sparing::none);
    d.zones[0].first_block_offset = 1;
    d.zones[0].track_skew = 2;
    d.zones[0].cylinder_skew = 5;
    const model::Layout l(d);
    EXPECT_EQ(l.angle({0, 0, 0}), 1);
    EXPECT_EQ(l.angle({0, 1, 0}), 3);
    EXPECT_EQ(l.angle({1, 0, 0}), 1 + 2 + 5); // a track switch and a cylinder switch
    EXPECT_EQ(l.angle({1, 1, 4}), (1 + 2 * 2 + 5 + 4) % 10);
    EXPECT_EQ(l.angle({2, 1, 9}), std::fmod(1 + 3 * 2 + 2 * 5 + 9, 10.0));
}

TEST(drive_seek, each_kind_as_its_rule_says) {
    model::Drive d = small(model::Sparing::none);
    d.cylinders = 100;
    d.seek.table = {{2, 2.0}, {4, 3.0}, {10, 6.0}};
    d.seek.single_cylinder_ms = 1.5;
    struct Case {
        uint64_t d;
        double ms;
    };
    // Between points and before the first (from the single-cylinder time), and past the
    // last, on the line through the last two.
    for (const Case& c : {Case{0, 0}, {1, 1.5}, {2, 2}, {3, 2.5}, {7, 4.5}, {10, 6}, {20, 11}})
        EXPECT_DOUBLE_EQ(model::seek_ms(d, c.d), c.ms) << c.d;
    d.seek.single_cylinder_ms.reset();
    EXPECT_DOUBLE_EQ(model::seek_ms(d, 1), 1.0); // from none at 0

    // HP C2247A's: the first ten, then V2 + V3·√d below V1, V4 + V5·d from there.
    d.seek.kind = model::DriveSeek::Kind::hplplus10;
    d.seek.hpl = {300, 3.81, 0.33, 7.75, 0.0059, -1};
    d.seek.first_ten = {2.89, 3.68, 3.81, 3.98, 4.27, 4.65, 4.52, 4.65, 4.82, 4.99};
    EXPECT_DOUBLE_EQ(model::seek_ms(d, 5), 4.27);
    EXPECT_DOUBLE_EQ(model::seek_ms(d, 100), 3.81 + 0.33 * 10);
    EXPECT_DOUBLE_EQ(model::seek_ms(d, 400), 7.75 + 0.0059 * 400);
    d.seek.kind = model::DriveSeek::Kind::hpl;
    EXPECT_DOUBLE_EQ(model::seek_ms(d, 1), 3.81 + 0.33); // V6 = -1: the formula
    d.seek.hpl[5] = 0.9;
    EXPECT_DOUBLE_EQ(model::seek_ms(d, 1), 0.9);

    // DiskSim's three-point line and Lee's curve, through single, average and full strobe.
    d.seek.single_cylinder_ms = 1;
    d.seek.average_ms = 5;
    d.seek.full_strobe_ms = 9;
    d.cylinders = 301; // a third is 100 cylinders, the full stroke 300
    d.seek.kind = model::DriveSeek::Kind::linear;
    EXPECT_DOUBLE_EQ(model::seek_ms(d, 1), 1);
    EXPECT_DOUBLE_EQ(model::seek_ms(d, 300), 9);
    EXPECT_LT(model::seek_ms(d, 99), 5);
    EXPECT_GT(model::seek_ms(d, 101), 5);
    EXPECT_DOUBLE_EQ(model::seek_ms(d, 300), 9);
    d.seek.kind = model::DriveSeek::Kind::curve;
    EXPECT_DOUBLE_EQ(model::seek_ms(d, 1), 1);
    d.seek.kind = model::DriveSeek::Kind::constant;
    d.seek.constant_ms = 4;
    EXPECT_EQ(model::seek_ms(d, 0), 0);
    EXPECT_EQ(model::seek_ms(d, 7), 4);
    d.seek.kind = model::DriveSeek::Kind::formula;
    d.seek.formula = *model::read_seek("linear:1,0.5");
    EXPECT_EQ(model::seek_ms(d, 4), 3);
}

TEST(drive_mechanics, switches_settle_and_crossings) {
    model::Drive d = small(model::Sparing::none);
    d.head_switch_ms = 0.5;
    d.write_settle_ms = -0.25; // legal: a write's settle shorter than a read's
    const model::Mechanics m(d);
    // The longer of the seek and the head switch, and the settle on a write.
    EXPECT_EQ(m.reposition_ms(0, 0, 0, 0, false), 0);
    EXPECT_EQ(m.reposition_ms(0, 0, 0, 1, false), 0.5);
    EXPECT_EQ(m.reposition_ms(0, 0, 0, 1, true), 0.25);
    EXPECT_EQ(m.reposition_ms(0, 0, 1, 1, true), 1.75);
    EXPECT_EQ(m.reposition_ms(0, 0, 0, 0, true), 0); // no move, no settle

    // Blocks 5..14 cross from track 0 to track 1 (a head switch, no skew): the switch
    // (0.5 ms, half a sector... rather 0.5 of a 1 ms sector) makes it miss block 10's
    // start, a turn less the switch.
    const auto a = m.access(5, 10, 0, 0, 0, false);
    EXPECT_EQ(a.track_switches, 1u);
    EXPECT_EQ(a.cylinder_switches, 0u);
    EXPECT_NEAR(a.first_ms, 5.0, 1e-9);
    EXPECT_NEAR(a.end_ms, 10 + 10 + 5, 1e-9);
    // With a track skew of one sector the switch fits in it.
    model::Drive s = d;
    s.zones[0].track_skew = 1;
    const auto b = model::Mechanics(s).access(5, 10, 0, 0, 0, false);
    EXPECT_NEAR(b.end_ms, 5 + 5 + 1 + 5, 1e-9);
    // A cylinder crossing pays the one-cylinder seek: 2 ms, two sectors missed.
    const auto c = m.access(35, 10, 0, 1, 1, false);
    EXPECT_EQ(c.cylinder_switches, 1u);
    EXPECT_NEAR(c.end_ms, 5 + 5 + 10 + 5, 1e-9);

    // Zero latency: landing in the middle of a track's part, it reads from there.
    std::vector<double> marks;
    const auto z = m.access(0, 5, 2.5, 0, 0, false, &marks, true);
    EXPECT_NEAR(z.end_ms, 3 + 10, 1e-9); // from sector 3 round to it
    EXPECT_NEAR(marks[3], 4, 1e-9);
    EXPECT_NEAR(marks[0], 11, 1e-9);
}

// A drive with a buffer, no mechanics to speak of, for the controller's rules.
model::Drive cached() {
    model::Drive d = small(model::Sparing::none);
    d.cache.enable = 1;
    d.cache.segments = 2;
    d.cache.segment_blocks = 40;
    d.cache.continuous_read = 3;
    d.cache.read_ahead_max = 20;
    d.cache.read_ahead_over_requested = 1;
    d.cache.read_hits_on_write_data = true;
    d.bus_read_block_ms = 0.1;
    d.bus_write_block_ms = 0.2;
    d.overheads.at(false, false, false) = 1.0; // read miss after a read
    d.overheads.at(false, true, false) = 0.3;  // read hit after a read
    d.overheads.at(true, true, false) = 0.7;   // write hit after a read
    d.overheads.at(false, true, true) = 0.4;   // read hit after a write
    d.overheads.read_completion_ms = 0.05;
    d.overheads.write_completion_ms = 0.02;
    return d;
}

std::vector<model::Served> served(const model::Drive& d, const model::Requests& rs,
                                  const char* p = "fcfs") {
    std::vector<model::Served> out;
    model::Sink sink;
    sink.served = [&](const model::Served& s) { out.push_back(s); };
    model::run(d, policy(p), rs, sink);
    std::sort(out.begin(), out.end(),
              [](const model::Served& x, const model::Served& y) { return x.request < y.request; });
    return out;
}

TEST(drive_cache, read_ahead_serves_the_next_read_from_the_buffer) {
    const model::Drive d = cached();
    // A read of 4 blocks, then 30 ms later the next 4: read ahead by then.
    const auto s = served(d, {{0, 0, 4, model::Op::read}, {30, 4, 4, model::Op::read}});
    EXPECT_FALSE(s[0].cache_hit);
    // The miss: overhead 1, no seek, block 0 under the head at 1 ms's sector 1... then
    // four sectors, the last block's bus transfer and the completion.
    EXPECT_NEAR(s[0].end_ms, 10 + 4 + 0.1 + 0.05, 1e-9);
    EXPECT_TRUE(s[1].cache_hit);
    EXPECT_NEAR(s[1].response_ms, 0.3 + 4 * 0.1 + 0.05, 1e-9);
    // Past the read-ahead's reach (20 blocks) it misses.
    const auto t = served(d, {{0, 0, 4, model::Op::read}, {30, 30, 4, model::Op::read}});
    EXPECT_FALSE(t[1].cache_hit);

    // A read arriving while the read-ahead is still on its way waits for its blocks.
    const auto u = served(d, {{0, 0, 4, model::Op::read}, {14.2, 4, 4, model::Op::read}});
    EXPECT_FALSE(u[1].cache_hit); // a partial hit: its last blocks come off the media
    EXPECT_NEAR(u[1].end_ms, 18 + 0.1 + 0.05, 1e-9);

    // A minimum read-ahead holds the media until that much past the request is read: the
    // read of block 30 at 14.2 ms waits for block 13 (read by 24 ms).
    model::Drive least = d;
    least.cache.read_ahead_min = 10;
    const auto w0 = served(d, {{0, 0, 4, model::Op::read}, {14.2, 30, 1, model::Op::read}});
    const auto w1 = served(least, {{0, 0, 4, model::Op::read}, {14.2, 30, 1, model::Op::read}});
    EXPECT_LT(w0[1].end_ms, 24);
    EXPECT_GE(w1[1].end_ms, 24 + 1);

    // No cache: no hit.
    model::Drive off = d;
    off.cache.enable = 0;
    const auto v = served(off, {{0, 0, 4, model::Op::read}, {30, 4, 4, model::Op::read}});
    EXPECT_FALSE(v[1].cache_hit);
    EXPECT_GT(v[1].response_ms, 1);
}

TEST(drive_cache, fast_writes_answer_once_the_data_is_in_the_buffer) {
    model::Drive d = cached();
    d.cache.fast_write = 2;
    const auto s = served(d, {{0, 25, 4, model::Op::write}, {1, 25, 4, model::Op::read}});
    EXPECT_NEAR(s[0].response_ms, 0.7 + 4 * 0.2 + 0.02, 1e-9);
    // The read of the written blocks hits on the write's data, after a write.
    EXPECT_TRUE(s[1].cache_hit);
    EXPECT_NEAR(s[1].end_ms - std::max(1.0, s[0].end_ms), 0.4 + 4 * 0.1 + 0.05, 1e-9);
    // Without write-back the response waits for the media.
    d.cache.fast_write = 0;
    const auto t = served(d, {{0, 25, 4, model::Op::write}});
    EXPECT_GT(t[0].response_ms, 5);
}

TEST(drive_cache, mechanics_only_has_no_cache_no_bus_no_overheads) {
    const model::Drive bare = model::mechanics_only(cached());
    EXPECT_EQ(bare.cache.enable, 0u);
    EXPECT_EQ(*bare.bus_read_block_ms, 0);
    EXPECT_EQ(bare.overheads.at(false, false, false), 0);
    const auto s = served(bare, {{0, 0, 4, model::Op::read}});
    EXPECT_NEAR(s[0].response_ms, 4, 1e-9); // four sectors at 1 ms from sector 0
}

TEST(drive_run, closed_loop_issues_each_next_request_a_think_time_after_a_completion) {
    model::RunOptions o;
    o.closed = model::RunOptions::Closed{1, [](uint64_t k) { return static_cast<double>(k); }};
    const model::Drive d = model::mechanics_only(small(model::Sparing::none));
    model::Requests rs = {
        {500, 0, 1, model::Op::read}, {0, 50, 1, model::Op::read}, {7, 3, 1, model::Op::read}};
    std::vector<model::Served> out;
    model::Sink sink;
    sink.served = [&](const model::Served& s) { out.push_back(s); };
    model::run(d, policy("sstf"), rs, sink, o);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].request, 0u);
    EXPECT_EQ(out[0].arrival_ms, 0); // the requests' times are ignored
    EXPECT_EQ(out[1].request, 1u);
    EXPECT_DOUBLE_EQ(out[1].arrival_ms, out[0].end_ms + 1);
    EXPECT_DOUBLE_EQ(out[2].arrival_ms, out[1].end_ms + 2);
    // Two outstanding: both first requests at 0.
    o.closed->outstanding = 2;
    out.clear();
    model::run(d, policy("fcfs"), rs, sink, o);
    EXPECT_EQ(out[0].arrival_ms, 0);
    EXPECT_EQ(out[1].arrival_ms, 0);
    // A think time that is not a number is refused.
    o.closed->think_ms = [](uint64_t) { return std::nan(""); };
    EXPECT_THROW(model::run(d, policy("fcfs"), rs, {}, o), std::invalid_argument);
}

TEST(drive_run, refuses_what_it_cannot_run) {
    model::Drive d = small(model::Sparing::none);
    EXPECT_THROW(model::run(d, policy("fcfs"), {{0, 92, 1, model::Op::read}}),
                 std::invalid_argument);
    EXPECT_THROW(model::run(d, policy("fcfs"), {{0, 90, 4, model::Op::read}}),
                 std::invalid_argument);
    d.zones[1].first_cylinder = 2; // overlaps zone a
    EXPECT_NE(model::check(d), "");
    d = small(model::Sparing::sectors_per_track, 10);
    EXPECT_NE(model::check(d), ""); // its spares fill every track
    d = small(model::Sparing::sectors_per_track, 2);
    d.zones[0].slips = {1, 2, 5}; // three slips on a track of two spares
    EXPECT_NE(model::check(d).find("outnumber"), std::string::npos);
    d.zones[0].slips = {1, 2, 15};
    EXPECT_EQ(model::check(d), "");
    d = small(model::Sparing::none);
    d.rpm = 0;
    EXPECT_NE(model::check(d), "");
    // Sizes no drive has, whose tables would take the machine's memory, and times whose sum
    // no double holds.
    d = small(model::Sparing::none);
    d.cylinders = model::max_drive_cylinders + 1;
    d.zones[1].last_cylinder = d.cylinders - 1;
    EXPECT_NE(model::check(d).find("at most"), std::string::npos);
    d = small(model::Sparing::none);
    d.seek.table = {{1, 1e308}, {2, 1.7e308}};
    d.overheads.read_completion_ms = 1e308;
    EXPECT_NE(model::check(d).find("largest double"), std::string::npos);
}

// Figures a drive file may hold that no drive has, each of which a run took: seek curves
// that dip below 0 ms (the run counted negative seeks and waits), spare tracks or an empty
// front past the zone's size (a signed overflow in the count of its blocks), and a block
// count past what the zones map (the synthetic requests fell beyond the drive's end), and
// cache modes past DiskSim's numbers.
TEST(drive_run, refuses_figures_no_drive_has) {
    using Kind = model::DriveSeek::Kind;
    const auto with = [](auto change) {
        model::Drive d = small(model::Sparing::none);
        change(d);
        return model::check(d);
    };
    const std::pair<std::string, std::string> cases[] = {
        {with([](model::Drive& d) {
             d.seek.table = {{1, 5.0}, {2, 1.0}};
         }),
         "the seek curve gives -7 ms at 4 cylinders"},
        {with([](model::Drive& d) {
             d.seek.kind = Kind::hpl;
             d.seek.hpl = {3, 1.0, -2.0, 1.0, 0.5, -1};
         }),
         "the seek curve gives -1 ms at 1 cylinder:"},
        {with([](model::Drive& d) {
             d.seek.kind = Kind::hpl;
             d.seek.hpl = {3, 1.0, 0.5, 1.0, -0.5, -1};
         }),
         "at 3 cylinders"},
        {with([](model::Drive& d) {
             d.seek.kind = Kind::curve; // Lee's curve, least near 2 cylinders
             d.seek.single_cylinder_ms = 5;
             d.seek.average_ms = 1;
             d.seek.full_strobe_ms = 10;
         }),
         "the seek curve gives -1.0"},
        {with([](model::Drive& d) {
             d.sparing = model::Sparing::tracks_per_zone;
             d.surfaces = 1;
             d.zones[0].blocks_per_track = 4294967295;
             d.zones[0].spares = 4294967295;
         }),
         "zone 1: its spare tracks outnumber its tracks"},
        {with([](model::Drive& d) { d.zones[1].empty_front = 33; }),
         "zone 2: its empty space at the front passes its end"},
        {with([](model::Drive& d) { d.zones[1].empty_front = uint64_t{1} << 63; }),
         "zone 2: its empty space"},
        {with([](model::Drive& d) { d.block_count = 93; }),
         "its block count, 93, is more than the 92 blocks its zones map"},
        // A drive file's modes past DiskSim's numbers, which the run took as other modes.
        {with([](model::Drive& d) { d.cache.fast_write = 3; }),
         "the cache's fast_write is 3, not one of DiskSim's 0..2"},
        {with([](model::Drive& d) { d.cache.read_ahead_over_requested = -2; }),
         "the cache's read_ahead_over_requested is -2, not one of DiskSim's -1..1"},
        // Fractions of a segment, DiskSim's 0..1: a larger one's blocks no whole number held.
        {with([](model::Drive& d) { d.cache.high_water = 1e300; }),
         "the water marks must be fractions from 0 to 1"},
        {with([](model::Drive& d) { d.cache.low_water = 1.5; }),
         "the water marks must be fractions from 0 to 1"},
    };
    for (const auto& [why, expected] : cases)
        EXPECT_NE(why.find(expected), std::string::npos) << why << "\nexpected: " << expected;
    // The edges taken: a table level past its last point, a zone all front, every block
    // exported.
    EXPECT_EQ(with([](model::Drive& d) { d.seek.table = {{1, 2.0}, {2, 2.0}}; }), "");
    EXPECT_EQ(with([](model::Drive& d) { d.zones[1].empty_front = 32; }), "");
    EXPECT_EQ(with([](model::Drive& d) { d.block_count = 92; }), "");
}

// hp97560_like: the plain preset written as a DiskSim drive (one zone, no skews, no head
// switch, its seek formula as a table, no cache). On the requests of
//   simdisque-lab run --disk hp97560 --arrivals poisson:R --count 20000 --seed 7
//                     --request-size 8
// its FCFS responses are the preset's but for the boundary crossings: a track crossing
// costs nothing there (no switch time, no skew), a cylinder crossing the one-cylinder seek
// and the wait for the next cylinder's first block, and the arm ends on the last block's
// cylinder where the preset leaves it on the first's.
model::Requests hp97560_requests(double rate, const model::Disk& disk) {
    model::Workload w;
    w.arrivals.kind = model::Arrivals::Kind::poisson;
    w.arrivals.rate_per_s = rate;
    w.count = 20000;
    w.seed = 7;
    w.request_sectors = 8;
    return model::generate(w, disk.blocks());
}

TEST(hp97560_like, fcfs_differs_from_the_preset_exactly_by_the_crossings) {
    const model::Drive drive =
        model::read_drive_file(fixtures + "/hp97560_like/hp97560x.diskspecs").drive;
    const model::Disk disk = model::find_preset("hp97560")->disk;
    for (double rate : {10.0, 25.0, 40.0}) {
        SCOPED_TRACE(rate);
        const model::Requests rs = hp97560_requests(rate, disk);
        const auto on_drive = served(drive, rs);
        std::vector<model::Served> on_disk(rs.size());
        model::Sink sink;
        sink.served = [&](const model::Served& s) { on_disk[s.request] = s; };
        model::run(disk, policy("fcfs"), rs, sink);

        // The preset's own rules, with the crossings' cost added.
        const uint64_t per_cyl = uint64_t{disk.heads} * disk.sectors;
        double free_at = 0;
        uint32_t arm = 0;
        uint64_t crossings = 0, track_crossings = 0;
        double crossing_ms = 0;
        size_t same = 0;
        bool crossed = false;
        for (size_t i = 0; i < rs.size(); ++i) {
            const model::Request& r = rs[i];
            const double start = std::max(r.arrival_ms, free_at);
            const model::Address a = disk.locate(r.block);
            const double t1 =
                start + disk.seek.time_ms(a.cylinder > arm ? a.cylinder - arm : arm - a.cylinder);
            double t = t1 + disk.latency_ms(a.sector, t1);
            uint64_t b = r.block;
            uint32_t left = r.sectors;
            for (;;) {
                const uint32_t on_track = std::min<uint32_t>(
                    left, disk.sectors - static_cast<uint32_t>(b % disk.sectors));
                t += disk.transfer_ms(on_track);
                b += on_track;
                left -= on_track;
                if (left == 0) break;
                if (b % per_cyl == 0) {
                    const double before = t;
                    t += disk.seek.time_ms(1);
                    t += disk.latency_ms(0, t);
                    crossing_ms += t - before - disk.transfer_ms(0);
                    ++crossings;
                } else {
                    // None: no switch time, no skew, the next track's block 0 under the head.
                    ++track_crossings;
                }
                crossed = true;
            }
            arm = static_cast<uint32_t>((b - 1) / per_cyl);
            free_at = t;
            ASSERT_NEAR(on_drive[i].end_ms, t, 1e-6) << "request " << i;
            ASSERT_NEAR(on_drive[i].arrival_ms, on_disk[i].arrival_ms, 0);
            if (!crossed) {
                // Before the first crossing the two agree to the last digit of the seek table.
                EXPECT_NEAR(on_drive[i].response_ms, on_disk[i].response_ms, 1e-6);
                ++same;
            }
        }
        EXPECT_GT(crossings, 50u);
        EXPECT_GT(track_crossings, 1000u);
        // A cylinder crossing costs the one-cylinder seek rounded up to a whole turn.
        EXPECT_NEAR(crossing_ms / static_cast<double>(crossings), disk.revolution_ms(), 1e-6);
        EXPECT_GT(same, 0u);
    }
}

TEST(hp97560_like, other_policies_means_within_a_few_percent_of_the_presets) {
    const model::Drive drive =
        model::read_drive_file(fixtures + "/hp97560_like/hp97560x.diskspecs").drive;
    const model::Disk disk = model::find_preset("hp97560")->disk;
    for (double rate : {10.0, 25.0, 40.0}) {
        const model::Requests rs = hp97560_requests(rate, disk);
        for (const char* p : {"sstf", "scan", "c-scan", "look", "c-look", "satf"}) {
            SCOPED_TRACE(std::string(p) + " at " + std::to_string(rate));
            double sum_drive = 0, sum_disk = 0;
            model::Sink a, b;
            a.served = [&](const model::Served& s) { sum_drive += s.response_ms; };
            b.served = [&](const model::Served& s) { sum_disk += s.response_ms; };
            model::run(drive, policy(p), rs, a);
            model::run(disk, policy(p), rs, b);
            EXPECT_NEAR(sum_drive / sum_disk, 1, 0.04);
        }
    }
}

TEST(drive_run, every_policy_serves_every_request_on_a_cached_drive) {
    const model::Drive drive = model::read_drive_file(drives + "/cheetah9LP/cheetah9LP.parv").drive;
    model::Workload w;
    w.arrivals.rate_per_s = 150;
    w.count = 3000;
    w.seed = 11;
    w.reads = 0.6;
    w.addresses.kind = model::Addresses::Kind::sequential;
    w.addresses.run_requests = 4;
    const model::Requests rs = model::generate(w, model::mapped_blocks(drive));
    for (const model::Policy& p : model::all_policies()) {
        SCOPED_TRACE(p.name());
        std::vector<int> seen(rs.size());
        double last_end = 0;
        bool in_order = true;
        model::Sink sink;
        sink.served = [&](const model::Served& s) {
            ++seen[s.request];
            in_order = in_order && s.start_ms >= last_end - 1e-9 && s.end_ms >= s.arrival_ms &&
                       s.start_ms >= s.arrival_ms;
            last_end = s.end_ms;
        };
        const model::Totals t = model::run(drive, p, rs, sink);
        EXPECT_EQ(t.served, rs.size());
        EXPECT_TRUE(in_order);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(rs.size()));
    }
}

// A measured drive's trace replayed: DiskSim's figure of merit, the root mean square of the
// differences between the i-th smallest simulated and measured response.
struct Figures {
    double rms_ms = 0, baseline_rms_ms = 0;
};

Figures replay(const std::string& parv, const std::string& trace) {
    std::ifstream in(trace);
    EXPECT_TRUE(in) << trace;
    model::Requests rs;
    std::vector<double> measured, next;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ss(line);
        std::string op, buffer;
        uint64_t block = 0;
        uint32_t sectors = 0;
        double response_us = 0, next_us = 0;
        if (!(ss >> op >> buffer >> block >> sectors >> response_us >> next_us)) continue;
        rs.push_back({0, block, sectors, op == "R" ? model::Op::read : model::Op::write});
        measured.push_back(response_us / 1000);
        next.push_back(next_us / 1000);
    }
    model::RunOptions o;
    o.closed = model::RunOptions::Closed{1, [&](uint64_t k) { return next[k - 1]; }};
    std::sort(measured.begin(), measured.end());
    const auto figure = [&](const model::Drive& d) {
        std::vector<double> sim;
        model::Sink sink;
        sink.served = [&](const model::Served& s) { sim.push_back(s.response_ms); };
        model::run(d, policy("fcfs"), rs, sink, o);
        std::sort(sim.begin(), sim.end());
        double sum = 0;
        for (size_t i = 0; i < sim.size(); ++i)
            sum += (sim[i] - measured[i]) * (sim[i] - measured[i]);
        return std::sqrt(sum / static_cast<double>(sim.size()));
    };
    const model::Drive d = model::read_drive_file(parv).drive;
    return {figure(d), figure(model::mechanics_only(d))};
}

TEST(measured_drives, figure_of_merit_within_twice_disksims_and_the_cache_counting) {
    struct Case {
        const char* folder;
        double disksim_ms; // the shared README's table
        double ours_ms;    // what the model gives today, to hold it there
    };
    const Case cases[] = {
        {"dec_rz26", 0.340, 0.361},  {"hp_c2247a", 0.090, 0.107},  {"hp_c2490a", 0.254, 0.248},
        {"st41601n", 0.083, 0.084},  {"cheetah4LP", 0.318, 0.318}, {"cheetah9LP", 0.107, 0.107},
        {"barracuda", 0.349, 0.352}, {"atlas_III", 0.378, 0.334},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string name = c.folder;
        const Figures f = replay(drives + "/" + name + "/" + name + ".parv",
                                 traces + "/" + name + "/" + name + ".trace");
        std::printf("%-12s rms_ms %.4f  baseline_rms_ms %.4f  DiskSim %.3f\n", c.folder, f.rms_ms,
                    f.baseline_rms_ms, c.disksim_ms);
        EXPECT_LE(f.rms_ms, 2 * c.disksim_ms);
        EXPECT_NEAR(f.rms_ms, c.ours_ms, 0.0015);
        // The cache and the bus are most of the figure: the mechanics alone are far off.
        EXPECT_GT(f.baseline_rms_ms, 3 * f.rms_ms);
    }
}

} // namespace
