// The modelled disk: a geometry, a platter that never stops turning, a seek curve and a
// controller overhead, the mechanics a disk simulator of research and the textbooks'
// homework use.
//
// What the model is
// - Blocks of 512 bytes; block b lies on cylinder b / (H·S), head (b / S) mod H, sector
//   b mod S, for C cylinders, H heads and S sectors a track.
// - The platter turns at rpm all the time: a revolution takes R = 60000/rpm ms, a sector
//   st = R/S, and the sector position under the heads at t ms is (t/st + P) mod S, P the
//   phase (the position at t = 0).
// - A service starting at t0 with the arm on cylinder h: the controller overhead, then a
//   seek of |cyl − h| cylinders (0 for none; linear A + B·d, or the two-part curve
//   A + B·√d below THETA cylinders and C + E·d from there), then the rotational latency
//   until the first sector's start comes under the head, then the transfer of every
//   sector at st each. The arm stays on the first block's cylinder.
//
// What it leaves out, and what that means
// - No head switch, no track or cylinder skew, no zones (every track holds S sectors),
//   no cache, no read-ahead, no write-back, no command queueing in the drive.
// - So a transfer that crosses a track or cylinder boundary goes on without a pause, and
//   a request that starts where the one just served ended, already pending on the same
//   cylinder, finds its first sector under the head (latency 0). One that arrives a
//   little later waits for most of a turn, where a drive's read-ahead would answer it
//   from the cache. Sequential workloads are thus faster here than on the drive at track
//   boundaries and slower wherever the drive's cache would have served them: compare
//   policies on them, do not read absolute times off them.
//
// The presets and their sources
// - hp97560: the HP 97560, a 1.3 GB 5¼-inch SCSI drive: 1962 cylinders, 19 data heads,
//   72 sectors a track, 4002 rpm, seek 3.24 + 0.400·√d ms below 383 cylinders and
//   8.00 + 0.008·d ms from there. C. Ruemmler and J. Wilkes, "An introduction to disk
//   drive modeling", IEEE Computer 27(3):17–29, March 1994, which gives the drive's
//   geometry and this two-part fit of its measured seek times.
//   The preset leaves the controller overhead at 0, so that its times are the
//   mechanism's alone; --overhead adds the controller's share when it is wanted.
// - ostep: the default disk of the disk homework of R. and A. Arpaci-Dusseau, "Operating
//   Systems: Three Easy Pieces", chapter 37: 3 tracks of 12 sectors, one head, a
//   revolution of 360 time units (taken as ms, so rpm = 60000/360), a seek of 40 units a
//   track and no overhead; its head starts halfway through sector 6 (phase 6.5), so a
//   class checks its homework here request by request.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace model {

// Seek time against distance: 0 for no move, then linear A + B·d, or the two-part curve
// A + B·√d for d < THETA and C + E·d from THETA on.
struct Seek {
    enum class Shape : uint8_t { linear, curve };
    Shape shape = Shape::linear;
    double a = 0, b = 0; // linear:A,B and the curve's short part
    double c = 0, e = 0; // the curve's long part
    double theta = 0;    // the first distance on the long part

    double time_ms(uint64_t cylinders) const {
        if (cylinders == 0) return 0;
        const double d = static_cast<double>(cylinders);
        if (shape == Shape::linear) return a + b * d;
        if (d < theta) return a + b * std::sqrt(d);
        return c + e * d;
    }
};

// "linear:A,B" or "curve:A,B,C,E,THETA", every number a finite decimal, none negative;
// nothing when the text is not one of them (why says why).
std::optional<Seek> read_seek(std::string_view text, std::string* why = nullptr);
// The same text form, each number the shortest decimal that reads back.
std::string seek_text(const Seek& seek);

struct Address {
    uint32_t cylinder = 0;
    uint32_t head = 0;
    uint32_t sector = 0;
};

struct Disk {
    uint32_t cylinders = 1;
    uint32_t heads = 1;
    uint32_t sectors = 1; // a track
    double rpm = 3600;
    Seek seek;
    double overhead_ms = 0;   // before every request's seek, even one of no cylinder
    double phase_sectors = 0; // the sector position under the heads at t = 0
    // Where the arm stands at t = 0 and the way it sweeps first, as a book's exercise
    // places it.
    uint32_t start_cylinder = 0;
    bool start_up = true;

    uint64_t blocks() const; // C·H·S
    double revolution_ms() const { return 60000 / rpm; }
    double sector_ms() const { return revolution_ms() / sectors; }
    Address locate(uint64_t block) const;
    // The sector position under the heads at t ms, in [0, S).
    double position(double t_ms) const;
    // From t1 until the start of sector comes under the head; a remainder within 10^-9
    // sectors of a whole turn counts as none (the sector's start is under the head).
    double latency_ms(uint32_t sector, double t1_ms) const;
    double transfer_ms(uint32_t sectors_) const { return sectors_ * sector_ms(); }
};

// The platter's turning on the sector grid, as a run computes it. Counting the sectors that
// pass under the heads from the phase's origin, the k-th starts there at
// start_ms(k) = (k − P)·st, P the phase taken modulo S; a time is placed as the last start at
// or before it (a whole number of sectors) and the time since (the fraction). A time that is
// a start, as the end of every transfer is, lies exactly on its sector however long the run
// has gone, and no large time goes through fmod: the rules' position (t/st + P) mod S, with
// a service's end placed at the start its last sector ends on, t1 + latency + transfer.
// Past 2^50 sectors from the origin (7,400 years on hp97560) the grid no longer holds four
// doubles a sector, and the position is (t/st + P) mod S as a double computes it.
struct Rotation {
    explicit Rotation(const Disk& disk)
        : sector_ms(disk.sector_ms()), per_sector(1 / sector_ms), sectors(disk.sectors),
          phase(disk.phase_sectors >= 0 && disk.phase_sectors < sectors
                    ? disk.phase_sectors
                    : std::fmod(disk.phase_sectors, static_cast<double>(sectors))) {
        if (phase < 0) phase += sectors;
        if (!(phase < sectors)) phase = 0;
    }

    double sector_ms;  // st
    double per_sector; // 1/st, for a first guess at the sector only
    uint32_t sectors;
    double phase; // in [0, S)

    double start_ms(int64_t k) const { return (static_cast<double>(k) - phase) * sector_ms; }

    // The last start at or before t (its k) and the time since it; false off the grid (a
    // time before 0, or past 2^50 sectors).
    bool place(double t_ms, int64_t& k, double& since_ms) const {
        const double u = t_ms * per_sector + phase;
        if (!(u >= 0 && u < 0x1p50)) return false;
        k = static_cast<int64_t>(u);
        while (k > 0 && start_ms(k) > t_ms)
            --k;
        while (start_ms(k + 1) <= t_ms)
            ++k;
        since_ms = t_ms - start_ms(k);
        return since_ms >= 0;
    }
    // (t/st + P) mod S as a double computes it, where the grid does not hold.
    double plain_position(double t_ms) const {
        const double s = sectors;
        double p = std::fmod(t_ms / sector_ms + phase, s);
        if (p < 0) p += s;
        return p < s ? p : 0;
    }

    double position(double t_ms) const {
        int64_t k = 0;
        double since_ms = 0;
        if (!place(t_ms, k, since_ms)) return plain_position(t_ms);
        const double p = static_cast<double>(k % sectors) + since_ms / sector_ms;
        return p < sectors ? p : 0;
    }

    // A service's rotation from t1 on: until the start of `sector` comes under the head (a
    // remainder within 10^-9 sectors of a whole turn counting as none), the instant it does,
    // and the end of a transfer of `count` sectors from there.
    struct Turn {
        double latency_ms;
        double first_ms;
        double end_ms;
    };
    Turn turn(uint32_t sector, uint32_t count, double t1_ms) const {
        int64_t k = 0;
        double since_ms = 0;
        if (!place(t1_ms, k, since_ms)) {
            const double s = sectors;
            double r = sector - plain_position(t1_ms);
            if (r < 0) r += s;
            if (r > s - 1e-9) r = 0;
            const double latency_ms = r * sector_ms;
            return {latency_ms, t1_ms + latency_ms, t1_ms + latency_ms + count * sector_ms};
        }
        const auto under = static_cast<uint32_t>(k % sectors);
        int64_t ahead = int64_t{sector} - under;
        if (ahead < 0) ahead += sectors;
        if (ahead == 0 && since_ms > 0) {
            // Just past the sector's start: a whole turn, unless within 10^-9 sectors of it.
            if (since_ms < 1e-9 * sector_ms) return {0, t1_ms, t1_ms + count * sector_ms};
            ahead = sectors;
        }
        const double first_ms = start_ms(k + ahead);
        return {first_ms - t1_ms, first_ms, start_ms(k + ahead + count)};
    }
    double latency_ms(uint32_t sector, double t1_ms) const {
        return turn(sector, 0, t1_ms).latency_ms;
    }
};

inline double Disk::position(double t_ms) const {
    return Rotation(*this).position(t_ms);
}

inline double Disk::latency_ms(uint32_t sector, double t1_ms) const {
    return Rotation(*this).latency_ms(sector, t1_ms);
}

// An empty text when the disk can be run; otherwise what is wrong with it, naming the
// field as the options do ("cylinders must be at least 1").
std::string check(const Disk& disk);

struct Preset {
    const char* name;   // as --disk takes it
    const char* source; // one line: the drive and where its figures come from
    Disk disk;
};

std::span<const Preset> presets();
// By name, in any case; null when there is none.
const Preset* find_preset(std::string_view name);

} // namespace model
