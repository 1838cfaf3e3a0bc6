// The modelled disk's table of policies: every strategy it knows, with its parameter, the
// function that picks the next request and the colour every chart draws it in. A run
// takes any list of them, in order, each with its own parameter ("vr:0,vr:0.2,vr:1").
//
// A choice function is pure: the requests it may choose among, the arm and the time in,
// the request to serve next (or a trip of the arm) out. Ties go to the earliest arrival,
// then to the earlier in input order, which is one number, the request's rank in arrival
// order; the policies that compare times count costs within 10^-9 ms of the least as tied.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/disk.h"
#include "text/policy_names.h"

namespace model {

// A colour at 8 bits a channel, as a chart or a web page writes it.
using Colour = text::rgb;

// A request waiting for the disk, as the policies see it.
struct Pending {
    uint32_t rank = 0; // its place in arrival order, ties in input order: the tie-break
    uint32_t cylinder = 0;
    uint32_t sector = 0;
    double arrival_ms = 0;
};

// The requests a policy may choose among (all those pending, or the current batch),
// indexed by cylinder, and by arrival for the policies that ask for the earliest, so that
// the sweeping policies find their next request in logarithmic time. The indexes' nodes
// come from a pool of their own, reused as requests come and go.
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
    using Index = std::pmr::set<Pending, ByCylinder>;

    explicit Candidates(bool by_arrival = true) : by_arrival_(by_arrival) {}
    Candidates(const Candidates&) = delete;
    Candidates& operator=(const Candidates&) = delete;

    bool empty() const { return by_cylinder_.empty(); }
    size_t size() const { return by_cylinder_.size(); }
    void insert(const Pending& p);
    void erase(const Pending& p);

    // The least cylinder at or above c, and on it the earliest arrival; null when none.
    const Pending* at_or_above(uint32_t c) const;
    // The greatest cylinder at or below c, and on it the earliest arrival; null when none.
    const Pending* at_or_below(uint32_t c) const;
    const Pending* earliest() const; // in arrival order; null unless kept by arrival

    // Every candidate, by cylinder.
    Index::const_iterator begin() const { return by_cylinder_.begin(); }
    Index::const_iterator end() const { return by_cylinder_.end(); }

  private:
    bool by_arrival_;
    std::pmr::unsynchronized_pool_resource pool_;
    Index by_cylinder_{&pool_};
    std::pmr::set<Pending, ByRank> by_rank_{&pool_};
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

using Choose = Choice (*)(const Candidates& candidates, const Arm& arm, double now_ms,
                          const Disk& disk, double parameter);

// How a policy takes its candidates from the pending requests.
enum class Batching : uint8_t {
    none,      // every pending request is a candidate
    first,     // when the batch is done, the first `parameter` pending in arrival order
    everything // when the batch is done, every pending request
};

// Its name, colour and description are read from its row of the policies' identities
// (text/policy_names.h), shared with the faithful engine.
struct PolicyEntry {
    const text::policy_name* names; // its row
    const char* name;               // as every output prints it: "C-SCAN", "BSATF"
    const char* parameter;          // the parameter's letter in the help ("W"); null when none
    double default_value;           // the parameter when it is left out and in "all"
    bool whole;                     // the parameter is a count of 1 or more, else a number >= 0
    Batching batching;
    bool by_arrival; // its choice asks for the earliest candidate
    Choose choose;
    Colour colour;           // fixed per policy
    const char* description; // one line, for the help
};

// A table entry with its parameter.
struct Policy {
    const PolicyEntry* entry = nullptr;
    double parameter = 0;

    // "SATF", "BSATF:3", "VR:0.2": the parameter as the shortest decimal that reads back.
    std::string name() const;
};

// Every policy, in the order "all" lists them.
std::span<const PolicyEntry> policy_table();
// By name in any case, the faithful engine's name for it or another alias of its row (fifo,
// pctr, pctp, sptf, cscan, clook); null when none.
const PolicyEntry* find_policy(std::string_view name);
// "vr:0.2", "bsatf" (its default), "FCFS"; nothing when it is not one (why says why).
std::optional<Policy> read_policy(std::string_view text, std::string* why = nullptr);
// A comma-separated list of them, where "all" stands for every entry with its default.
std::optional<std::vector<Policy>> read_policies(std::string_view list, std::string* why = nullptr);
// Every entry with its default: what "all" means.
std::vector<Policy> all_policies();

// The time from now until the candidate's first sector starts under the head, served
// from the arm's cylinder: overhead, seek and latency, exactly as a service computes them.
double positioning_ms(const Disk& disk, uint32_t arm_cylinder, const Pending& p, double now_ms);

} // namespace model
