// A described drive's layout and mechanics, compiled from its record (model/drive.h) for the
// run: where each logical block lies (cylinder, surface, sector and the angle the sector
// starts at), how long a seek of d cylinders takes, and how long a transfer takes from a
// given place and instant, boundary crossings included. The rules are DiskSim's first
// generation layout and mechanics; docs/LAB.md says which rule was taken where its manual is
// silent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/drive.h"

namespace model {

// A physical sector.
struct Place {
    uint32_t cylinder = 0;
    uint32_t head = 0;
    uint32_t sector = 0;
};

// A run of logical blocks on consecutive physical sectors of one track.
struct Stretch {
    Place place;
    uint32_t blocks = 0; // at least 1
};

class Layout {
  public:
    explicit Layout(const Drive& drive); // the drive must pass check(drive)

    uint64_t blocks() const { return blocks_; }
    // The blocks each zone maps, in zone order.
    const std::vector<uint64_t>& zone_blocks() const { return zone_blocks_; }
    // Where block lbn lies, and how many blocks from it on follow on consecutive sectors of
    // the same track; lbn < blocks().
    Stretch locate(uint64_t lbn) const;
    // Indexes the cylinders by their first block and the tracks from their track 0 that
    // each hold a whole track of blocks, one after another in the mapping's order (most of
    // a drive's), so that locate finds a block on one of them by a look-up; for a drive of
    // at most 2^20 cylinders (12 MB) whose stretches run on. It walks every stretch of the drive
    // once, worth it for a run of about as many requests as the drive has tracks.
    void index_cylinders();
    uint64_t tracks() const { return tracks_; }
    // Where the sector starts, in sectors of its track from the angle every track's
    // physical sector 0 would start at without skews: [0, sectors_on(cylinder)).
    double angle(const Place& place) const;
    uint32_t sectors_on(uint32_t cylinder) const { return zone_of(cylinder).spt; }
    // The zone the cylinder belongs to, by its index in the drive's zones (a cylinder
    // between two zones belongs to the one before it).
    size_t zone_at(uint32_t cylinder) const { return zone_by_cylinder_[cylinder]; }
    // Whether the stretch of a block within a stretch is the rest of it (locate(lbn + k) is
    // locate(lbn) less its first k blocks, k below its blocks): so where no zone gives a
    // slip twice, as a drive's own list never does; where one does, the walk over its slips
    // does not keep to it.
    bool stretches_run_on() const { return runs_on_; }

  private:
    // Division by a fixed whole number d. Below 2^32, by a multiplication: ceil(2^64 / d)·n
    // over 2^64, which is n / d exactly for every n below 2^32 and d up to 2^32 (the
    // round-up method of D. Lemire, O. Kaser and N. Kurz, "Faster remainder by direct
    // computation", 2019), a few cycles where a division takes tens; a larger n by division.
    struct Divisor {
        uint64_t d = 1;
        uint64_t c = 0; // ceil(2^64 / d); 0 where the multiplication is not used

        Divisor() = default;
        explicit Divisor(uint64_t divisor)
            : d(divisor),
              c(divisor > 1 && divisor <= (uint64_t{1} << 32) ? UINT64_MAX / divisor + 1 : 0) {}
        uint64_t quotient(uint64_t n) const {
            // The high 64 bits of c·n, which is below 2^96, from its two halves.
            if (n >> 32 == 0 && c != 0)
                return ((c >> 32) * n + (((c & 0xffffffff) * n) >> 32)) >> 32;
            return d == 1 ? n : n / d;
        }
    };
    // Sorted sectors (or tracks) that a zone's mapping steps over, with where each bucket of
    // their values begins among them, so that a search looks at one bucket's few, and for
    // distinct slips each one's place less its index (non-decreasing), among which the
    // count of slips a block steps over is found by one search.
    struct Slips {
        std::vector<uint64_t> at; // sorted
        bool distinct = true;     // no slip given twice
        std::vector<uint64_t> steps;

        void make(); // from `at`
        size_t lower_bound(uint64_t x) const { return search(at, at_starts_, at_shift_, x, false); }
        uint64_t next_after(uint64_t p) const; // the first slip past p, or the largest number
        // The slips at or after `from` that a block x sectors past `base` (base <= from)
        // steps over: walking them in order, each at or before the block's place so far
        // pushes it on by one.
        uint64_t before(uint64_t from, uint64_t base, uint64_t x) const;

      private:
        static void index(const std::vector<uint64_t>& v, std::vector<size_t>& starts,
                          unsigned& shift);
        static size_t search(const std::vector<uint64_t>& v, const std::vector<size_t>& starts,
                             unsigned shift, uint64_t x, bool past);
        std::vector<size_t> at_starts_, steps_starts_;
        unsigned at_shift_ = 0, steps_shift_ = 0;
    };
    struct ZoneMap {
        uint32_t first, last, spt;
        uint64_t first_lbn, lbns, empty;
        uint32_t spares;
        Divisor by_spt;
        // The unit a block's place is counted in before its slips: a track, a range of
        // cylinders or a cylinder, as the sparing scheme has its spares (`unit` sectors, of
        // which `by_logical` divides by those that hold blocks).
        uint64_t unit = 1;
        Divisor by_logical;
        Divisor by_cylinder_blocks; // the blocks a cylinder holds where no slip is (1 at least)
        double offset, track_skew, cyl_skew; // sectors
        // Whole skews and offset, small enough that every sum angle() makes of them is a
        // whole number of sectors a double holds exactly: the angle is then worked out in
        // integers, to the same double.
        bool whole = false;
        int64_t whole_offset = 0, whole_track_skew = 0, whole_cyl_skew = 0;
        Slips slips;
        Slips usable_slips; // slipping to the disk's end: among the used sectors
        std::vector<std::pair<uint64_t, uint64_t>> defects; // sorted by the first
    };
    const ZoneMap& zone_of(uint32_t cylinder) const;
    const ZoneMap& zone_of_lbn(uint64_t lbn) const;
    Stretch locate_in(const ZoneMap& z, uint64_t lbn) const; // by the zone's rules
    // On an indexed cylinder, or false.
    bool locate_whole(const ZoneMap& z, uint64_t lbn, Stretch& st) const;
    uint32_t surface(const ZoneMap& z, uint32_t cylinder, uint32_t track_in_cyl) const;

    Mapping mapping_;
    Sparing sparing_;
    uint32_t range_;
    uint32_t surfaces_;
    Divisor by_surfaces_;
    bool runs_on_ = true;
    uint64_t blocks_ = 0;
    std::vector<ZoneMap> zones_;
    std::vector<uint64_t> zone_blocks_;
    std::vector<uint64_t> zone_ends_; // each zone's first block past its own
    std::vector<uint32_t> zone_by_cylinder_;
    uint64_t tracks_ = 0;
    // By cylinder, once indexed: the first block on it (no_block for none), and how many
    // of its tracks from its track 0 in the mapping's order are whole ones, one after
    // another from that block.
    static constexpr uint64_t no_block = UINT64_MAX;
    std::vector<uint64_t> cylinder_first_;
    std::vector<uint32_t> whole_tracks_;
};

// The blocks a drive's zones map, or 0 when its layout cannot be compiled.
uint64_t mapped_blocks(const Drive& drive);

// Seek time of the drive for a move of d cylinders, the head switch and settle apart.
double seek_ms(const Drive& drive, uint64_t cylinders);

// The drive's positioning and media transfer.
class Mechanics {
  public:
    explicit Mechanics(const Drive& drive);

    const Layout& layout() const { return layout_; }
    // Layout::index_cylinders, for a run of `requests` requests when it is worth it.
    void prepare(uint64_t requests) {
        if (requests >= layout_.tracks()) layout_.index_cylinders();
    }
    double revolution_ms() const { return revolution_; }
    double seek_ms(uint64_t cylinders) const;
    // From a place (cylinder, head) to another: the seek or head switch, whichever is
    // longer, and the write settle on a write when there is either (DiskSim's rule).
    double reposition_ms(uint32_t from_cyl, uint32_t from_head, uint32_t to_cyl, uint32_t to_head,
                         bool write) const;
    // From t until the angle (in sectors of a track of spt) comes under the head; a
    // remainder within 10^-6 sectors of a whole turn counts as none (the plain disk's 10^-9
    // is below a double's resolution after some hours of a run, where a track switch of no
    // time onto an unskewed track must find its first block under the head).
    double wait_ms(uint32_t spt, double angle, double t_ms) const;

    // A media access of `count` blocks from lbn, starting at t with the arm at (cyl, head):
    // every track's part pays the seek or head switch to it and the wait for its first
    // block. Returns the time the last block has passed under the head; `first_ms` the time
    // the first block's transfer starts, `positioning_ms` the seek (or switch) and settle to
    // the first block, `crossings` the track and cylinder boundaries crossed.
    struct Access {
        double end_ms = 0;
        double first_ms = 0;
        double seek_ms = 0;
        double latency_ms = 0;
        uint32_t end_cylinder = 0, end_head = 0;
        uint32_t first_cylinder = 0, first_head = 0, first_sector = 0;
        uint32_t seek_cylinders = 0;
        uint32_t track_switches = 0, cylinder_switches = 0;
        // Where block lbn + count lies, when the access's last stretch runs on past it (its
        // blocks 0 otherwise): locate(lbn + count), found without a search.
        Stretch after;
    };
    // `marks`, when given, gets the time each block has passed under the head, for pacing
    // a bus transfer against the media. `immediate`: a zero-latency access, each track's
    // part read from the first of its sectors to come under the head, round to the one
    // before it (the marks then out of block order).
    // `pieces`, when given, gets the access track by track (an immediate access's parts are
    // not told). `first`, when given, is where lbn lies (locate(lbn), known to the caller).
    struct Piece {
        uint64_t lbn = 0;
        uint32_t count = 0;
        double start_ms = 0, sector_ms = 0; // block lbn + k has passed at start + (k+1)·sector
        uint32_t cylinder = 0, head = 0;    // the track
    };
    Access access(uint64_t lbn, uint32_t count, double t_ms, uint32_t cyl, uint32_t head,
                  bool write, std::vector<double>* marks = nullptr, bool immediate = false,
                  std::vector<Piece>* pieces = nullptr, const Stretch* first = nullptr) const;
    // One track's part of a read of `left` blocks from lbn, the arm at (cyl, head) at t:
    // what access() does for it (`first`: the access's first part). Moves t and the arm on.
    // `at`, when given, is where lbn lies.
    Piece step(uint64_t lbn, uint64_t left, bool first, double& t_ms, uint32_t& cyl, uint32_t& head,
               const Stretch* at = nullptr) const;

  private:
    const Drive& drive_;
    Layout layout_;
    double revolution_;
    // seek_ms(d) for every distance within the drive, where the drive is not so large that
    // the table would pass a few MB: a lookup in place of a search of the seek curve's
    // points (empty for a larger drive, whose seeks are worked out each time).
    std::vector<double> seeks_;
    std::vector<double> sector_ms_; // a sector's time in each zone
    double wait_on(uint32_t spt, double sector_ms, double angle, double t_ms) const;
};

} // namespace model
