// A described drive: a real disk as DiskSim's parameter files give it, its zones, its
// measured seek curve, its head switch and skews, its controller's overheads and its cache.
// The record is plain: the drive file reader fills it (model/drive_file.h), the run
// (model/drive_run.h) serves requests on it. Every time is in ms, every angle in sectors of
// the zone it belongs to, every length in 512-byte blocks, unless its name says otherwise.
//
// The layout is DiskSim's first-generation one (g1): the second and fourth generations are
// refused by the reader. The meanings below are DiskSim 4.0 manual's (appendix B), and where
// the manual is silent, the rule docs/LAB.md gives with the reason it was chosen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/disk.h"

namespace model {

// How logical blocks advance over the tracks ("LBN-to-PBN mapping scheme").
enum class Mapping : uint8_t {
    conventional = 0,    // every cylinder from its track 0 to its last
    serpentine = 1,      // cylinders alternate up and down, starting over at each zone
    serpentine_disk = 2, // even cylinders up, odd ones down, across the whole disk
};

// Where the spare sectors lie ("Sparing scheme used"), and whether slips use them.
enum class Sparing : uint8_t {
    none = 0,
    tracks_per_zone = 1,                 // whole spare tracks at each zone's end
    sectors_per_cylinder = 2,            // at each cylinder's end
    sectors_per_track = 3,               // at each track's end
    sectors_per_cylinder_end = 4,        // at each cylinder's end, slips not using them
    sectors_per_cylinder_front = 5,      // at each cylinder's front
    sectors_per_cylinder_front_more = 6, // at each cylinder's front, slips not using them
    sectors_at_disk_end = 7,             // at the disk's end
    sectors_per_range = 8,               // at the end of each range of cylinders
    sectors_per_zone = 9,                // at each zone's end
    sectors_per_zone_more = 10,          // at each zone's end, slips not using them
};

struct Zone {
    uint32_t first_cylinder = 0;
    uint32_t last_cylinder = 0; // inclusive
    uint32_t blocks_per_track = 1;
    double first_block_offset = 0; // sectors: where the zone's first block lies on its track
    uint64_t empty_front = 0;      // blocks of management area at the zone's front
    double track_skew = 0;         // sectors skipped at a track switch
    double cylinder_skew = 0;      // sectors skipped at a cylinder switch
    uint32_t spares = 0;           // per track, cylinder, range or zone, as the scheme says
    std::vector<uint64_t> slips;   // physical sectors (or tracks) skipped by the mapping
    std::vector<std::pair<uint64_t, uint64_t>> defects; // remapped: (defective, replacement)
};

// Seek time against distance in cylinders; 0 for none.
struct DriveSeek {
    enum class Kind : uint8_t {
        extracted, // `table`, linear interpolation between its points
        hpl,       // `hpl` (V1..V6) alone
        hplplus10, // `first_ten` for 1..10 cylinders, `hpl` beyond
        linear,    // DiskSim's: single-cylinder, average and full-strobe times interpolated
        curve,     // DiskSim's: Lee's equation from the same three times
        constant,  // `constant_ms` for any move
        formula,   // ours: the plain disk's linear:A,B or curve:A,B,C,E,THETA (`formula`)
    };
    Kind kind = Kind::extracted;
    std::vector<std::pair<uint32_t, double>> table; // (distance, ms), distances rising
    std::optional<double> single_cylinder_ms;       // "Single cylinder seek time", when given
    double average_ms = 0;
    double full_strobe_ms = 0;
    double constant_ms = 0;
    std::array<double, 6> hpl{};        // V1 (cylinders), V2..V5 (ms), V6 (ms, or -1)
    std::array<double, 10> first_ten{}; // 1..10 cylinders
    Seek formula;
};

enum class AccessTime : uint8_t {
    track_switch_plus_rotation, // seek and rotation both modelled
    average_rotation,           // seek modelled, latency half a turn
    constant,                   // `constant_access_ms` a request, no mechanics
};

// The controller's times, by command and history ("Read hit over. after write", ...): an
// index [op][hit][previous op], op and previous op 0 for a read and 1 for a write.
struct Overheads {
    std::array<std::array<std::array<double, 2>, 2>, 2> command{}; // [op][hit][after]
    double per_request_ms = 0;                                     // "Per-request overhead time"
    double time_scale = 1;                                         // "Time scale for overheads"
    double read_completion_ms = 0;                                 // after a read's data is sent
    double write_completion_ms = 0;                                // after a write's
    double data_preparation_ms = 0;                                // "Data preparation overhead"
    // Protocol: the bus's disconnect and reselect, and the extra disconnect on writes.
    double first_reselect_ms = 0;
    double other_reselect_ms = 0;
    double read_disconnect_after_read_ms = 0;
    double read_disconnect_after_write_ms = 0;
    double write_disconnect_ms = 0;
    bool extra_write_disconnect = false;
    double extradisc_command_ms = 0;
    double extradisc_disconnect_ms = 0;
    double extradisc_inter_disconnect_ms = 0;
    double extradisc_second_disconnect_ms = 0;
    double extradisc_seek_delta_ms = 0;
    double minimum_seek_delay_ms = 0;

    double& at(bool write, bool hit, bool after_write) { return command[write][hit][after_write]; }
    double at(bool write, bool hit, bool after_write) const {
        return command[write][hit][after_write];
    }
};

// The on-drive buffer, its segments and policies, DiskSim's keys in its own order.
struct Cache {
    uint32_t enable = 0; // "Enable caching in buffer": 0 none, 1 on, 2 (see docs/LAB.md)
    uint32_t segments = 0;
    uint32_t segment_blocks = 0;
    uint32_t max_write_segments = 1;
    bool separate_write_segment = false;
    double low_water = 0;  // "Low (write) water mark", a fraction of a segment
    double high_water = 0; // "High (read) water mark"
    bool watermark_by_request_size = true;
    bool sector_by_sector = true; // "Calc sector by sector"
    uint32_t continuous_read = 0; // "Buffer continuous read", 0..4
    uint32_t read_ahead_min = 0;  // blocks
    uint32_t read_ahead_max = 0;
    int32_t read_ahead_over_requested = 0; // -1, 0 or 1
    bool read_ahead_on_idle_hit = false;
    bool read_any_free_blocks = false;
    uint32_t fast_write = 0; // "Fast write level": 0 none, 1, 2
    bool immediate_read = false;
    bool immediate_write = false;
    bool combine_sequential_writes = false;
    bool stop_prefetch_in_sector = false;
    bool disconnect_write_if_seek = false;
    bool write_hit_stop_prefetch = false;
    bool read_directly_to_buffer = true;
    bool immediate_partial_hit = true; // "Immed transfer partial hit"
    bool read_hits_on_write_data = false;
    bool almost_read_hits = false;
    bool sneaky_full_read_hits = false;
    bool sneaky_partial_read_hits = false;
    bool sneaky_intermediate_read_hits = false;
    bool write_prebuffering = false;
    uint32_t preseeking = 0;
};

struct Drive {
    std::string name;   // as --disk named it, or the disk block's name
    std::string source; // one line: the file it was read from and where its figures come from

    // Layout.
    uint32_t cylinders = 1;
    uint32_t surfaces = 1;    // "Number of data surfaces": heads
    uint64_t block_count = 0; // "Block count", what the drive exports
    Mapping mapping = Mapping::conventional;
    Sparing sparing = Sparing::none;
    uint32_t sparing_range = 1; // cylinders in a range ("Rangesize for sparing")
    std::vector<Zone> zones;    // covering cylinders 0..cylinders-1 in order

    // Mechanics.
    AccessTime access = AccessTime::track_switch_plus_rotation;
    double constant_access_ms = 0;
    DriveSeek seek;
    double head_switch_ms = 0;
    double write_settle_ms = 0; // "Add. write settling delay": may be negative
    double rpm = 3600;

    // Controller and bus.
    Overheads overheads;
    double bulk_sector_ms = 0;                // "Bulk sector transfer time", a block
    std::optional<double> bus_read_block_ms;  // the disk-side bus, a block; unknown when the
    std::optional<double> bus_write_block_ms; // disk block was read alone (.diskspecs)
    bool hold_bus_read = false;               // "Hold bus entire read xfer"
    bool hold_bus_write = false;              // "Hold bus entire write xfer"
    bool never_disconnect = false;
    uint32_t queue_length = 1; // "Max queue length": the drive's own queue

    Cache cache;
};

// The same drive with its mechanics alone: no cache, no bus, no controller overheads; its
// figures are the baseline the cache's share is read against.
Drive mechanics_only(const Drive& drive);

} // namespace model
