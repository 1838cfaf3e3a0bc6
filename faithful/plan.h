// The lab's plan: the options of a run read once into finished settings. Every later
// stage (the run, the figures, the writers) reads the plan and never the options again.
// Every number is read in the one syntax of the request files (decimal, optional sign),
// with the ranges of the chosen clock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/politiques.h"

namespace lab {

enum class Clock {
    faithful, // the program's: 16-bit fields, at most 32000 passes, whole milliseconds
    wide,     // 64-bit ticks, tracks and sectors up to 2^31-1, tenths of ms, no pass limit
};

enum class Source {
    file,     // a request file, or standard input
    defaults, // the program's nine default requests
    queue,    // a textbook queue (--queue)
    exercise, // a generated textbook exercise (--exercise)
};

enum class Format { table, json, csv };

// The language of the texts a reader reads (the table, the steps, the chart); the JSON and
// CSV keys and their policy names are the same in both.
enum class Language { fr, en };

// A time per cylinder of head movement, kept exactly as typed: units / 10^decimals
// milliseconds, so that a queue's times are exact products ("0.1" times 3 is 0.3).
struct CylinderTime {
    int64_t units = 0;
    int decimals = 0;
    bool operator==(const CylinderTime&) const = default;
};

// How positions are shown: the disk's tracks, or a textbook's cylinders, numbered from 0,
// cylinder c standing on track c + 1.
enum class Numbering { tracks, cylinders };

// The default stop of the wide clock: one hour of simulated time.
constexpr int64_t default_wide_stop_ms = 3600000;

// The disk, as the disk form stores it (times in ticks), from the engine's defaults.
struct DiskSettings {
    static constexpr parametres_disque_de<int64_t> engine_defaults{};
    int64_t tracks = engine_defaults.maxpiste;
    int64_t sectors = engine_defaults.maxsecteur;
    int64_t start_track = engine_defaults.depart.piste;
    int64_t start_sector = engine_defaults.depart.secteur;
    int64_t rotation = engine_defaults.dir_sect; // added to the sector at each sector move
    // The sweeps' first direction: 1 toward the last track.
    int64_t scan_direction = engine_defaults.direction;
    int64_t track_ticks = engine_defaults.tempspiste;
    int64_t sector_ticks = engine_defaults.tempssect;
    bool operator==(const DiskSettings&) const = default;
};

struct Plan {
    Source from = Source::file;
    std::string file = "-"; // source::file: a path, or "-" for standard input
    Format output = Format::table;
    Clock ticks = Clock::faithful;
    Numbering positions = Numbering::tracks;
    // Requests of equal times in the file's order, instead of the entry screen's.
    bool file_order = false;
    // The policies, in the order they run: entries of the engine's table (the wide
    // clock's; policy_entries gives the same entries for either clock).
    std::vector<const politique_de<int64_t>*> policies;

    DiskSettings disk;
    // The wide clock stops at this tick; the faithful clock has its pass limit instead.
    std::optional<int64_t> stop_tick;

    // A textbook queue or exercise: the cylinders 0..disk.tracks-1, the head's cylinder and
    // the queue in arrival order.
    std::vector<int64_t> queue;
    int64_t head_cylinder = 0;
    // --queue-file: the file the queue was read from ("-": standard input); empty: none.
    std::string queue_file;

    // --cylinder-time: every queue figure also given in milliseconds; none: cylinders only.
    std::optional<CylinderTime> ms_per_cylinder;

    Language lang = Language::fr;

    // A generated exercise.
    uint64_t seed = 0;
    int64_t exercise_size = 8;
    bool answers = false;
    // A queue's schedule step by step (a queue, or an exercise's answers).
    bool steps = false;
    // A queue's steps kept in the results even when no output writes them; the batch
    // runner, which writes them only with --steps, does not hold a long queue's steps.
    bool keep_steps = true;

    // Files written beside the standard output; empty: none.
    std::string trace_file;
    std::string chart_file;
    // --handout FILE.html: an exercise as a printable page.
    std::string handout_file;
    bool paths_wanted() const { return !trace_file.empty() || !chart_file.empty(); }
    bool operator==(const Plan&) const = default;
};

// The options as typed, by their long name ("--tracks", or "FILE" for the request file),
// for those given only; a flag has an empty value.
using Options = std::map<std::string, std::string>;

// Checks the options and makes the plan; the fault found, or nothing.
std::optional<std::string> make_plan(const Options& given, Plan& p);

// The policies a plan runs when none are given: the program's own three.
std::vector<const politique_de<int64_t>*> default_policies();

// Sets the plan's disk to a textbook queue's: the given cylinders, cylinder c on track
// c + 1, one sector, every move one tick, the head on head_cylinder, the wide clock, the
// file order.
void set_textbook_disk(Plan& p, int64_t cylinders, int64_t direction);

// The policies' entries in the table of clock T, in the plan's order.
template <class T> std::vector<const politique_de<T>*> policy_entries(const Plan& p);

// The position a reader is shown for a track: the track, or its cylinder.
inline int64_t shown_position(Numbering n, int64_t track) {
    return n == Numbering::cylinders ? track - 1 : track;
}

// The warning for a head start off the disk, or nothing when it is on it.
std::optional<std::string> start_warning(const Plan& p);

} // namespace lab
