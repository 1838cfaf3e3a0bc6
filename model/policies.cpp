#include "model/policies.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "model/number.h"
#include "model/reading.h"

namespace model {

void Candidates::insert(const Pending& p) {
    by_cylinder_.insert(p);
    if (by_arrival_) by_rank_.insert(p);
}

void Candidates::erase(const Pending& p) {
    by_cylinder_.erase(p);
    if (by_arrival_) by_rank_.erase(p);
}

const Pending* Candidates::at_or_above(uint32_t c) const {
    const auto it = by_cylinder_.lower_bound(Pending{0, c, 0, 0});
    return it == by_cylinder_.end() ? nullptr : &*it;
}

const Pending* Candidates::at_or_below(uint32_t c) const {
    auto it = by_cylinder_.upper_bound(Pending{std::numeric_limits<uint32_t>::max(), c, 0, 0});
    if (it == by_cylinder_.begin()) return nullptr;
    // The greatest cylinder at or below c; the earliest on it is its first entry.
    return &*by_cylinder_.lower_bound(Pending{0, std::prev(it)->cylinder, 0, 0});
}

const Pending* Candidates::earliest() const {
    return by_rank_.empty() ? nullptr : &*by_rank_.begin();
}

double positioning_ms(const Disk& disk, uint32_t arm_cylinder, const Pending& p, double now_ms) {
    const uint32_t d =
        p.cylinder > arm_cylinder ? p.cylinder - arm_cylinder : arm_cylinder - p.cylinder;
    const double seek_ms = disk.seek.time_ms(d);
    const double t1 = now_ms + disk.overhead_ms + seek_ms;
    return disk.overhead_ms + seek_ms + disk.latency_ms(p.sector, t1);
}

namespace {

// The arm's direction once it has moved to c: the way it went, or as it was.
bool heading(const Arm& arm, uint32_t c) {
    if (c == arm.cylinder) return arm.up;
    return c > arm.cylinder;
}

Choice serve(const Arm& arm, const Pending* p) {
    return {p, 0, 0, heading(arm, p->cylinder)};
}

// The earlier of two candidates in arrival order.
const Pending* earlier(const Pending* x, const Pending* y) {
    return x->rank < y->rank ? x : y;
}

Choice fcfs(const Candidates& c, const Arm& arm, double, const Disk&, double) {
    return serve(arm, c.earliest());
}

Choice sstf(const Candidates& c, const Arm& arm, double, const Disk&, double) {
    const Pending* above = c.at_or_above(arm.cylinder);
    const Pending* below = c.at_or_below(arm.cylinder);
    if (!below) return serve(arm, above);
    if (!above) return serve(arm, below);
    const uint32_t up = above->cylinder - arm.cylinder;
    const uint32_t down = arm.cylinder - below->cylinder;
    if (up != down) return serve(arm, up < down ? above : below);
    return serve(arm, earlier(above, below));
}

// The nearest candidate at or beyond the arm in its direction; null when there is none.
const Pending* ahead(const Candidates& c, const Arm& arm) {
    return arm.up ? c.at_or_above(arm.cylinder) : c.at_or_below(arm.cylinder);
}

Choice look(const Candidates& c, const Arm& arm, double, const Disk&, double) {
    if (const Pending* p = ahead(c, arm)) return {p, 0, 0, arm.up};
    const Arm back{arm.cylinder, !arm.up};
    return {ahead(c, back), 0, 0, back.up};
}

Choice scan(const Candidates& c, const Arm& arm, double, const Disk& disk, double) {
    if (const Pending* p = ahead(c, arm)) return {p, 0, 0, arm.up};
    const uint32_t end = arm.up ? disk.cylinders - 1 : 0;
    if (arm.cylinder != end) return {nullptr, end, end, !arm.up};
    const Arm back{arm.cylinder, !arm.up};
    return {ahead(c, back), 0, 0, back.up};
}

Choice cscan(const Candidates& c, const Arm& arm, double, const Disk& disk, double) {
    if (const Pending* p = c.at_or_above(arm.cylinder)) return {p, 0, 0, true};
    return {nullptr, disk.cylinders - 1, 0, true};
}

Choice clook(const Candidates& c, const Arm& arm, double, const Disk&, double) {
    if (const Pending* p = c.at_or_above(arm.cylinder)) return {p, 0, 0, true};
    return {c.at_or_above(0), 0, 0, true};
}

// The least cost over the candidates, costs within 10^-9 ms of it tied, ties to the
// earliest arrival. Two passes, so that the tie does not depend on the order of the scan.
template <class Cost> const Pending* least(const Candidates& c, Cost cost) {
    double best = std::numeric_limits<double>::infinity();
    for (const Pending& p : c)
        best = std::min(best, cost(p));
    const Pending* chosen = nullptr;
    for (const Pending& p : c)
        if (cost(p) <= best + 1e-9 && (!chosen || p.rank < chosen->rank)) chosen = &p;
    return chosen;
}

Choice satf(const Candidates& c, const Arm& arm, double now_ms, const Disk& disk, double) {
    return serve(arm, least(c, [&](const Pending& p) {
                     return positioning_ms(disk, arm.cylinder, p, now_ms);
                 }));
}

Choice asatf(const Candidates& c, const Arm& arm, double now_ms, const Disk& disk, double w) {
    return serve(arm, least(c, [&](const Pending& p) {
                     return positioning_ms(disk, arm.cylinder, p, now_ms) -
                            w * (now_ms - p.arrival_ms);
                 }));
}

// V(R): the distance, plus R·C for a request behind the arm's direction. The best ahead
// and the best behind are each the nearest on their side.
Choice vr(const Candidates& c, const Arm& arm, double, const Disk& disk, double r) {
    const Pending* front = ahead(c, arm);
    const Pending* back = nullptr;
    if (arm.up && arm.cylinder > 0) back = c.at_or_below(arm.cylinder - 1);
    if (!arm.up && arm.cylinder < disk.cylinders - 1) back = c.at_or_above(arm.cylinder + 1);
    if (!back) return serve(arm, front);
    if (!front) return serve(arm, back);
    const auto distance = [&](const Pending* p) {
        return static_cast<double>(p->cylinder > arm.cylinder ? p->cylinder - arm.cylinder
                                                              : arm.cylinder - p->cylinder);
    };
    const double cost_front = distance(front);
    const double cost_back = distance(back) + r * disk.cylinders;
    if (cost_front != cost_back) return serve(arm, cost_front < cost_back ? front : back);
    return serve(arm, earlier(front, back));
}

Choice deadline(const Candidates& c, const Arm& arm, double now_ms, const Disk& disk, double ms) {
    const Pending* oldest = c.earliest();
    if (now_ms - oldest->arrival_ms >= ms) return {oldest, 0, 0, true};
    return clook(c, arm, now_ms, disk, ms);
}

// The parameter, the batching and the choice are the modelled disk's; the name, the colour
// and the help's line come from the policy's row of the identities.
constexpr PolicyEntry entry(const text::policy_name& names, const char* parameter,
                            double default_value, bool whole, Batching batching, bool by_arrival,
                            Choose choose) {
    return {&names,   names.modelled, parameter, default_value, whole,
            batching, by_arrival,     choose,    names.colour,  names.summary};
}

constexpr std::array<PolicyEntry, 13> table = {
    entry(text::fifo, nullptr, 0, false, Batching::none, true, &fcfs),
    entry(text::pctr, nullptr, 0, false, Batching::none, false, &sstf),
    entry(text::scan, nullptr, 0, false, Batching::none, false, &scan),
    entry(text::look, nullptr, 0, false, Batching::none, false, &look),
    entry(text::cscan, nullptr, 0, false, Batching::none, false, &cscan),
    entry(text::clook, nullptr, 0, false, Batching::none, false, &clook),
    entry(text::pctp, nullptr, 0, false, Batching::none, false, &satf),
    entry(text::bsatf, "W", 4, true, Batching::first, false, &satf),
    entry(text::nscan, "N", 8, true, Batching::first, false, &look),
    entry(text::fscan, nullptr, 0, false, Batching::everything, false, &look),
    entry(text::asatf, "W", 0.05, false, Batching::none, false, &asatf),
    entry(text::vr, "R", 0.2, false, Batching::none, false, &vr),
    entry(text::deadline, "MS", 500, false, Batching::none, true, &deadline),
};

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& ch : u)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return u;
}

} // namespace

std::string Policy::name() const {
    if (!entry) return {};
    if (!entry->parameter) return entry->name;
    return std::string(entry->name) + ":" + shortest(parameter);
}

std::span<const PolicyEntry> policy_table() {
    return table;
}

const PolicyEntry* find_policy(std::string_view name) {
    const text::policy_name* names = text::find_policy_name(name);
    if (!names) return nullptr;
    for (const PolicyEntry& e : table)
        if (e.names == names) return &e;
    return nullptr;
}

std::optional<Policy> read_policy(std::string_view text, std::string* why) {
    const size_t colon = text.find(':');
    const PolicyEntry* e = find_policy(text.substr(0, colon));
    if (!e) {
        if (why) *why = quoted(text.substr(0, colon)) + " is not a policy";
        return std::nullopt;
    }
    if (colon == std::string_view::npos) return Policy{e, e->default_value};
    const std::string_view value = text.substr(colon + 1);
    if (!e->parameter) {
        if (why) *why = std::string(e->name) + " takes no parameter, not " + quoted(text);
        return std::nullopt;
    }
    const std::optional<double> v = read_number(value);
    const bool good =
        v && (e->whole ? *v >= 1 && *v == std::floor(*v) && *v <= 4294967295.0 : *v >= 0);
    if (!good) {
        if (why)
            *why = std::string(e->name) + ":" + e->parameter + " takes " +
                   (e->whole ? "a whole number of 1 or more" : "a number of 0 or more") + ", not " +
                   quoted(value);
        return std::nullopt;
    }
    return Policy{e, *v};
}

std::vector<Policy> all_policies() {
    std::vector<Policy> all;
    for (const PolicyEntry& e : table)
        all.push_back({&e, e.default_value});
    return all;
}

std::optional<std::vector<Policy>> read_policies(std::string_view list, std::string* why) {
    std::vector<Policy> policies;
    for (;;) {
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        if (upper(item) == "ALL") {
            for (const Policy& p : all_policies())
                policies.push_back(p);
        } else {
            const std::optional<Policy> p = read_policy(item, why);
            if (!p) return std::nullopt;
            policies.push_back(*p);
        }
        if (comma == std::string_view::npos) return policies;
        list.remove_prefix(comma + 1);
    }
}

} // namespace model
