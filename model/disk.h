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

    double time_ms(uint64_t cylinders) const;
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
