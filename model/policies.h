// The modelled disk's table of policies: every strategy it knows, with its parameter, the
// function that picks the next request and the colour every chart draws it in. A run
// takes any list of them, in order, each with its own parameter ("vr:0,vr:0.2,vr:1").
//
// A choice function is pure but for what a policy carries from one choice to the next
// (DEADLINE's batch): the requests it may choose among, the arm and the time in, the
// request to serve next (or a trip of the arm) out. Ties go to the earliest arrival, then to
// the earlier in input order, which is one number, the request's rank in arrival order; the
// policies that compare times count costs within 10^-9 ms of the least as tied.
//
// Adding a policy: its choice in a file of its own, model/policy_<name>.h (policy_edf.h is
// one), its row of identities in text/policy_names.h and its entry in the table of
// model/policies.cpp; tests in tests/model/policies_test.cpp, its line in docs/LAB.md.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/disk.h"
#include "model/request.h"
#include "text/policy_names.h"

namespace model {

// A colour at 8 bits a channel, as a chart or a web page writes it.
using Colour = text::Rgb;

// A request waiting for the disk, as the policies see it.
struct Pending {
    uint32_t rank = 0; // its place in arrival order, ties in input order: the tie-break
    uint32_t cylinder = 0;
    uint32_t sector = 0;
    Op op = Op::read;
    double arrival_ms = 0;
    uint64_t block = 0; // its first block, the sector Linux's lists sort by
};

// How a policy's candidates are indexed.
enum class Index : uint8_t {
    cylinder,         // by cylinder: the sweeps, SSTF, SATF
    cylinder_arrival, // by cylinder and by arrival: ASATF, EDF
    directions,       // reads and writes apart, each by block and by arrival: DEADLINE
    arrival           // in arrival order alone, a plain queue: FCFS, which takes its front
};

// The candidates' sets take their nodes from a pool of their own where the standard library
// has one; the page's (emscripten's libc++ 14) has no <memory_resource>, and its sets take
// them from the heap: the same sets in the same order, only slower to fill.
#if __has_include(<memory_resource>)
using NodePool = std::pmr::unsynchronized_pool_resource;
template <class T, class Less> using PooledSet = std::pmr::set<T, Less>;
template <class Set> Set pooled(NodePool* pool) {
    return Set(pool);
}
#else
struct NodePool {};
template <class T, class Less> using PooledSet = std::set<T, Less>;
template <class Set> Set pooled(NodePool*) {
    return Set();
}
#endif

// The requests a policy may choose among (all those pending, or the current batch),
// indexed as its entry asks, so that the sweeping policies find their next request in
// logarithmic time. The indexes' nodes come from a pool of their own, reused as requests
// come and go.
class Candidates {
  public:
    struct ByCylinder {
        bool operator()(const Pending& x, const Pending& y) const {
            return x.cylinder != y.cylinder ? x.cylinder < y.cylinder : x.rank < y.rank;
        }
    };
    struct ByRank {
        bool operator()(const Pending& x, const Pending& y) const { return x.rank < y.rank; }
    };
    struct ByBlock {
        bool operator()(const Pending& x, const Pending& y) const {
            return x.block != y.block ? x.block < y.block : x.rank < y.rank;
        }
    };
    using Cylinders = PooledSet<Pending, ByCylinder>;
    using Arrivals = PooledSet<Pending, ByRank>;

    explicit Candidates(Index index = Index::cylinder_arrival) : index_(index) {}
    Candidates(const Candidates&) = delete;
    Candidates& operator=(const Candidates&) = delete;

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void insert(const Pending& p);
    void erase(const Pending& p);

    // The least cylinder at or above c, and on it the earliest arrival; null when none.
    const Pending* at_or_above(uint32_t c) const;
    // The greatest cylinder at or below c, and on it the earliest arrival; null when none.
    const Pending* at_or_below(uint32_t c) const;
    // In arrival order; null unless kept by arrival.
    const Pending* earliest() const;

    // Every candidate by cylinder, and by arrival when kept so (empty for `directions`).
    Cylinders::const_iterator begin() const { return by_cylinder_.begin(); }
    Cylinders::const_iterator end() const { return by_cylinder_.end(); }
    // The first at or above cylinder c, by cylinder; end() when none.
    Cylinders::const_iterator from_cylinder(uint32_t c) const;
    const Arrivals& by_arrival() const { return by_rank_; }

    // Kept by direction: the first of `op` at or beyond `block` in block order, and the
    // earliest arrival of `op`; null when none.
    const Pending* from_block(Op op, uint64_t block) const;
    const Pending* oldest(Op op);

    // What DEADLINE carries from one choice to the next: the batch's direction and its
    // length so far, the batches of reads started while writes waited, and the block where
    // the last request of each direction began. No batch is under way at the start.
    struct Batch {
        Op op = Op::read;
        uint32_t length = UINT32_MAX;
        uint32_t writes_passed = 0;
        std::array<uint64_t, 2> last_block{};
    } batch;

    // Scratch for the searches of SATF and its kin: the costs near the least so far; and
    // the candidates whose cost they computed, over the run.
    std::vector<std::pair<double, const Pending*>> near;
    uint64_t examined = 0;

  private:
    Index index_;
    size_t size_ = 0;
    using Blocks = PooledSet<Pending, ByBlock>;
    NodePool pool_;
    Cylinders by_cylinder_ = pooled<Cylinders>(&pool_);
    Arrivals by_rank_ = pooled<Arrivals>(&pool_);
    std::array<Blocks, 2> by_block_{pooled<Blocks>(&pool_), pooled<Blocks>(&pool_)};
    // `directions`: each direction's FIFO in rank order, holding those served since its
    // front was last looked at, which oldest() drops; gone_ marks them, by rank.
    std::array<std::deque<Pending>, 2> fifo_;
    std::vector<uint8_t> gone_;
    std::deque<Pending> queue_; // `arrival`: admitted in rank order, so already sorted
};

struct Arm {
    uint32_t cylinder = 0;
    bool up = true; // the way it sweeps
};

// What the disk does next: serve a candidate, or make a trip of plain seeks (to via, then
// to `to`; no controller overhead), after which the policy chooses again with whatever is
// pending then. `up` is the arm's direction afterwards.
struct Choice {
    const Pending* serve = nullptr;
    uint32_t via = 0, to = 0;
    bool up = true;
};

struct Policy;
using Choose = Choice (*)(Candidates& candidates, const Arm& arm, double now_ms, const Disk& disk,
                          const Policy& policy);

// How a policy takes its candidates from the pending requests.
enum class Batching : uint8_t {
    none,      // every pending request is a candidate
    first,     // when the batch is done, the first `parameter` pending in arrival order
    everything // when the batch is done, every pending request
};

// Its name, colour and description are read from its row of the policies' identities
// (text/policy_names.h), shared with the faithful engine.
struct PolicyEntry {
    const text::PolicyName* names; // its row
    const char* name;              // as every output prints it: "C-SCAN", "BSATF"
    const char* parameter;         // the parameter's letter in the help ("W"); null when none
    double default_value;          // the parameter when it is left out and in "all"
    bool whole;                    // the parameter is a count of 1 or more, else a number >= 0
    // A second parameter after a slash ("DEADLINE:500/5000", a number >= 0), left as its
    // default when only the first is given; null when none.
    const char* second;
    double second_default;
    Batching batching;
    Index index; // how its candidates are kept
    Choose choose;
    Colour colour;           // fixed per policy
    const char* description; // one line, for the help
    bool in_all;             // "all" lists it
};

// A table entry with its parameter.
struct Policy {
    const PolicyEntry* entry = nullptr;
    double parameter = 0;
    double second = 0;

    // "SATF", "BSATF:3", "VR:0.2", "DEADLINE:500/5000": the parameters as the shortest
    // decimals that read back.
    std::string name() const;
};

// An empty text when the policy's parameters are in range; otherwise what is wrong.
std::string check(const Policy& policy);

// Every policy, in the order "all" lists them.
std::span<const PolicyEntry> policy_table();
// By name in any case, the faithful engine's name for it or another alias of its row (fifo,
// pctr, pctp, sptf, cscan, clook); null when none.
const PolicyEntry* find_policy(std::string_view name);
// "vr:0.2", "bsatf" (its default), "FCFS"; nothing when it is not one (why says why).
std::optional<Policy> read_policy(std::string_view text, std::string* why = nullptr);
// A comma-separated list of them, where "all" stands for every entry it lists, each with its
// default.
std::optional<std::vector<Policy>> read_policies(std::string_view list, std::string* why = nullptr);
// Every entry "all" lists, with its default: what "all" means.
std::vector<Policy> all_policies();

// The time from now until the candidate's first sector starts under the head, served
// from the arm's cylinder: overhead, seek and latency, exactly as a service computes them.
double positioning_ms(const Disk& disk, uint32_t arm_cylinder, const Pending& p, double now_ms);
// The same, the disk's rotation made once for every candidate of a choice. It is the time
// from now to the instant the sector starts under the head, on the sector grid, so that two
// candidates whose sectors come under the head at one instant cost the same to the last digit
// however long the run has gone; never less than the overhead and the seek, which bound it.
inline double positioning_ms(const Disk& disk, const Rotation& rotation, uint32_t arm_cylinder,
                             const Pending& p, double now_ms) {
    const uint32_t d =
        p.cylinder > arm_cylinder ? p.cylinder - arm_cylinder : arm_cylinder - p.cylinder;
    const double seek_ms = disk.seek.time_ms(d);
    const double t1 = now_ms + disk.overhead_ms + seek_ms;
    const double least_ms = disk.overhead_ms + seek_ms;
    const double to_first_ms = rotation.turn(p.sector, 0, t1).first_ms - now_ms;
    return to_first_ms > least_ms ? to_first_ms : least_ms;
}

// The choice rules other policies build on.
Choice clook(Candidates& c, const Arm& arm, double now_ms, const Disk& disk, const Policy& policy);

} // namespace model
