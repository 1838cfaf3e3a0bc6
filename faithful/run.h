// Running a plan: the requests its source gives, run by the engine on one disk per policy
// with no keyboard and no screen; then, apart, the figures of that run. Either clock: the
// run is made with the plan's clock (int16_t faithful, int64_t wide), and what it leaves
// is kept in 64 bits for both.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/arrivees.h"
#include "engine/course.h"
#include "cli/progress.h"
#include "faithful/plan.h"

namespace lab {

// One service: the tick it was made at and the address served. A served address is a
// request's, and every request's track and sector fit 32 bits (the faithful clock's 16,
// the wide clock's request files and queues 32): a long log takes 16 bytes a service.
struct Service {
    int64_t tick;
    int32_t track;
    int32_t sector;
};

// One point of a head's path: where the head stood after the move made at this tick (the
// first point is the start, before any move), in the disk's tracks.
using PathPoint = position_datee<int64_t>;

// What a chart's time axis measures a path in: ticks, or a queue's head moves.
temps_chemin path_time(const Plan& p);

// What a run leaves of one disk, as the engine had it when the run ended.
struct DiskRecord {
    const char* name; // the policy's output name
    int64_t last_service_tick;
    std::vector<Service> log; // the completion log, in service order
    int64_t track_moves_at_last;
    int64_t sector_moves_at_last;
    int64_t track_moves_in_all; // up to the run's end
    int64_t listed;             // requests left in the pending list
    int64_t listed_off_disk;    // of those, the ones off the disk
    bool target_off_disk;       // the target the disk took out of the list is off the disk
    chemin_tete path;           // when the plan wants the paths
};

// What a run leaves: the passes made, why it ended, and each disk.
struct RunRecord {
    int64_t passes;
    fin_course end;
    std::optional<int64_t> stop_tick; // the wide clock's stop; none: the pass limit
    int64_t requests;                 // in the arrival list at the start
    // The requests that arrived during the run, in arrival-list order, each with its
    // arrival tick (a time before 0 arrives at tick 0).
    std::vector<Service> arrived;
    std::vector<DiskRecord> disks; // in the plan's order of policies
};

// One step of a queue's schedule, in cylinders: the head from one stop to the next, the
// cylinders moved and the movement so far. A trip that serves nothing (SCAN on to the end,
// the circular policies' return) is a step of its own.
struct QueueStep {
    int64_t from;
    int64_t to;
    int64_t distance;
    int64_t cumulative;
    std::optional<int64_t> request; // the served request's index in the queue, from 0
    bool operator==(const QueueStep&) const = default;
};

struct PolicyResult {
    const char* name;
    int64_t last_service_tick;
    int64_t served;
    int64_t unserved;
    int64_t pending; // arrived but still pending when the run ended
    // Of those, the ones off the disk: a track outside 1..tracks or a sector outside
    // 0..sectors-1.
    int64_t unreachable;
    // Head moves up to the last service (none when nothing was served).
    int64_t track_moves;
    int64_t sector_moves;
    int64_t total_track_moves; // up to the run's end
    // Service tick minus arrival tick, in ticks; empty when nothing was served.
    std::optional<double> mean_response_ticks;
    std::optional<int64_t> max_response_ticks;
    std::vector<Service> log;
    // The head's path, by segments, in the disk's tracks and ticks; thinned when the plan
    // wants a chart and no trace.
    chemin_tete path;
    std::vector<QueueStep> steps; // a queue's schedule, step by step
};

struct Results {
    int64_t passes;
    int64_t not_arrived; // requests still in the arrival list at the end
    fin_course end;
    std::optional<int64_t> stop_tick;
    std::vector<int64_t> arrival_ticks; // of the requests that arrived, in arrival order
    std::vector<PolicyResult> policies; // in the plan's order
};

// Runs the requests, given in arrival-list order, on one disk per policy of the plan, set
// to its disk; records the heads' paths when the plan wants them. The requests are taken
// over (moved in, they are released before the run).
template <class T>
RunRecord run_requests(const Plan& p, std::vector<requete_de<T>> arrivals,
                       ProgressLine* progress = nullptr);

// The figures of a run: served, unserved and why, the moves and the response times. The
// k-th service of an address answers the k-th arrival of that address. The logs and paths
// are moved into the results.
Results figures(RunRecord&& r);

// The requests of the plan's source as the engine takes them, in arrival-list order: the
// request file (or standard input) read with the plan's clock, the nine defaults, or the
// textbook queue (cylinder c on track c + 1, every request at 0). The fault (a file that
// cannot be read or holds a bad line, named with its line), or nothing.
template <class T>
std::optional<std::string> read_requests(const Plan& p, std::vector<requete_de<T>>& arrivals);

// Reads the plan's requests, runs them and computes the figures, showing how far it has
// gone on the progress line when one is given.
std::optional<std::string> run_plan(const Plan& p, Results& out, ProgressLine* progress = nullptr);

} // namespace lab
