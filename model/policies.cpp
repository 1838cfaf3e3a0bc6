#include "model/policies.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>

#include "model/number.h"
#include "model/policy_deadline.h"
#include "model/policy_edf.h"
#include "model/reading.h"
#include "text/case.h"
#include "text/number.h"

namespace model {

void Candidates::insert(const Pending& p) {
    ++size_;
    if (index_ == Index::arrival) {
        // A request admitted out of rank order (none is, the run admits in arrival order)
        // goes to its place.
        if (queue_.empty() || queue_.back().rank < p.rank)
            queue_.push_back(p);
        else
            queue_.insert(std::upper_bound(queue_.begin(), queue_.end(), p, ByRank{}), p);
        return;
    }
    if (index_ == Index::directions) {
        by_block_[static_cast<size_t>(p.op)].insert(p);
        // Each rank comes once, in rank order (the run admits in arrival order); one that did
        // not would go to its place.
        std::deque<Pending>& fifo = fifo_[static_cast<size_t>(p.op)];
        if (fifo.empty() || fifo.back().rank < p.rank)
            fifo.push_back(p);
        else
            fifo.insert(std::upper_bound(fifo.begin(), fifo.end(), p, ByRank{}), p);
        if (gone_.size() == p.rank)
            gone_.push_back(0);
        else if (gone_.size() < p.rank)
            gone_.resize(p.rank + size_t{1});
        gone_[p.rank] = 0;
        return;
    }
    by_cylinder_.insert(p);
    if (index_ == Index::cylinder_arrival) by_rank_.insert(p);
}

void Candidates::erase(const Pending& p) {
    --size_;
    if (index_ == Index::arrival) {
        if (queue_.front().rank == p.rank) {
            queue_.pop_front();
            return;
        }
        const auto it = std::lower_bound(queue_.begin(), queue_.end(), p, ByRank{});
        if (it != queue_.end() && it->rank == p.rank) queue_.erase(it);
        return;
    }
    if (index_ == Index::directions) {
        auto& sorted = by_block_[static_cast<size_t>(p.op)];
        sorted.erase(sorted.find(p));
        std::deque<Pending>& fifo = fifo_[static_cast<size_t>(p.op)];
        if (fifo.front().rank == p.rank)
            fifo.pop_front();
        else
            gone_[p.rank] = 1;
        return;
    }
    by_cylinder_.erase(p);
    if (index_ == Index::cylinder_arrival) by_rank_.erase(p);
}

Candidates::Cylinders::const_iterator Candidates::from_cylinder(uint32_t c) const {
    return by_cylinder_.lower_bound(Pending{.cylinder = c});
}

const Pending* Candidates::at_or_above(uint32_t c) const {
    const auto it = from_cylinder(c);
    return it == by_cylinder_.end() ? nullptr : &*it;
}

const Pending* Candidates::at_or_below(uint32_t c) const {
    auto it = by_cylinder_.upper_bound(
        Pending{.rank = std::numeric_limits<uint32_t>::max(), .cylinder = c});
    if (it == by_cylinder_.begin()) return nullptr;
    // The greatest cylinder at or below c; the earliest on it is its first entry.
    return &*by_cylinder_.lower_bound(Pending{.cylinder = std::prev(it)->cylinder});
}

const Pending* Candidates::earliest() const {
    if (index_ == Index::arrival) return queue_.empty() ? nullptr : &queue_.front();
    return by_rank_.empty() ? nullptr : &*by_rank_.begin();
}

const Pending* Candidates::from_block(Op op, uint64_t block) const {
    const auto& sorted = by_block_[static_cast<size_t>(op)];
    const auto it = sorted.lower_bound(Pending{.block = block});
    return it == sorted.end() ? nullptr : &*it;
}

const Pending* Candidates::oldest(Op op) {
    std::deque<Pending>& fifo = fifo_[static_cast<size_t>(op)];
    while (!fifo.empty() && gone_[fifo.front().rank])
        fifo.pop_front();
    return fifo.empty() ? nullptr : &fifo.front();
}

double positioning_ms(const Disk& disk, uint32_t arm_cylinder, const Pending& p, double now_ms) {
    return positioning_ms(disk, Rotation(disk), arm_cylinder, p, now_ms);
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

Choice fcfs(Candidates& c, const Arm& arm, double, const Disk&, const Policy&) {
    return serve(arm, c.earliest());
}

Choice sstf(Candidates& c, const Arm& arm, double, const Disk&, const Policy&) {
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

Choice look(Candidates& c, const Arm& arm, double, const Disk&, const Policy&) {
    if (const Pending* p = ahead(c, arm)) return {p, 0, 0, arm.up};
    const Arm back{arm.cylinder, !arm.up};
    return {ahead(c, back), 0, 0, back.up};
}

Choice scan(Candidates& c, const Arm& arm, double, const Disk& disk, const Policy&) {
    if (const Pending* p = ahead(c, arm)) return {p, 0, 0, arm.up};
    const uint32_t end = arm.up ? disk.cylinders - 1 : 0;
    if (arm.cylinder != end) return {nullptr, end, end, !arm.up};
    const Arm back{arm.cylinder, !arm.up};
    return {ahead(c, back), 0, 0, back.up};
}

Choice cscan(Candidates& c, const Arm& arm, double, const Disk& disk, const Policy&) {
    if (const Pending* p = c.at_or_above(arm.cylinder)) return {p, 0, 0, true};
    return {nullptr, disk.cylinders - 1, 0, true};
}

// The least a seek of d cylinders or more takes: the curve's short part grows with the
// distance and its long part from THETA on, so the lower of the two is what remains.
double least_seek_ms(const Seek& seek, uint32_t d) {
    const double t = seek.time_ms(d);
    if (d == 0 || seek.shape == Seek::Shape::linear || !(d < seek.theta) ||
        seek.theta > 4294967296.0)
        return t;
    return std::min(t, seek.time_ms(static_cast<uint64_t>(std::ceil(seek.theta))));
}

uint32_t distance(uint32_t x, uint32_t y) {
    return x > y ? x - y : y - x;
}

// The least cost, costs within 10^-9 ms of it tied, ties to the earliest arrival, as if every
// candidate were costed: a candidate whose bound (a cost it cannot go below) passes the least
// so far by more than the tie can neither be the least nor tie with it, and is passed over.
// Those near the least so far are kept and the tie decided once the least is known, so the
// choice does not depend on the order of the search.
struct Search {
    Candidates& c;
    double best = std::numeric_limits<double>::infinity();

    explicit Search(Candidates& candidates) : c(candidates) { c.near.clear(); }
    bool hopeless(double bound) const { return bound > best + 1e-9; }
    void offer(const Pending& p, double cost) {
        ++c.examined;
        if (cost < best) best = cost;
        if (cost <= best + 1e-9) c.near.emplace_back(cost, &p);
    }
    const Pending* chosen() const {
        const Pending* chosen = nullptr;
        for (const auto& [cost, p] : c.near)
            if (cost <= best + 1e-9 && (!chosen || p->rank < chosen->rank)) chosen = p;
        return chosen;
    }
};

// SATF: outward from the arm, the nearer side first; the overhead and the seek bound a
// candidate's positioning time from below, and they grow with the distance, so a side is
// done at its first candidate whose bound is hopeless.
Choice satf(Candidates& c, const Arm& arm, double now_ms, const Disk& disk, const Policy&) {
    const Rotation rotation(disk);
    Search search(c);
    auto up = c.from_cylinder(arm.cylinder);
    auto down = up; // the next below is the one before it
    bool up_done = up == c.end(), down_done = down == c.begin();
    while (!up_done || !down_done) {
        const bool take_up =
            !up_done && (down_done || distance(up->cylinder, arm.cylinder) <=
                                          distance(std::prev(down)->cylinder, arm.cylinder));
        const Pending& p = take_up ? *up : *std::prev(down);
        const uint32_t d = distance(p.cylinder, arm.cylinder);
        if (search.hopeless(disk.overhead_ms + least_seek_ms(disk.seek, d))) {
            (take_up ? up_done : down_done) = true;
            continue;
        }
        search.offer(p, positioning_ms(disk, rotation, arm.cylinder, p, now_ms));
        if (take_up)
            up_done = ++up == c.end();
        else
            down_done = --down == c.begin();
    }
    return serve(arm, search.chosen());
}

// Aged SATF, in arrival order: the bound is the least positioning time any candidate can
// have (the overhead and the nearest one's seek) less W times the wait, and the wait only
// shrinks along the arrivals, so the search ends at the first hopeless one. Past saturation
// the oldest requests' waits outweigh any positioning time and it ends after a few.
Choice asatf(Candidates& c, const Arm& arm, double now_ms, const Disk& disk, const Policy& policy) {
    const double w = policy.parameter;
    uint32_t nearest = std::numeric_limits<uint32_t>::max();
    if (const Pending* p = c.at_or_above(arm.cylinder))
        nearest = distance(p->cylinder, arm.cylinder);
    if (const Pending* p = c.at_or_below(arm.cylinder))
        nearest = std::min(nearest, distance(p->cylinder, arm.cylinder));
    const double least_ms = disk.overhead_ms + least_seek_ms(disk.seek, nearest);
    const Rotation rotation(disk);
    Search search(c);
    for (const Pending& p : c.by_arrival()) {
        const double credit_ms = w * (now_ms - p.arrival_ms);
        if (search.hopeless(least_ms - credit_ms)) break;
        const double own_ms =
            disk.overhead_ms + least_seek_ms(disk.seek, distance(p.cylinder, arm.cylinder));
        if (search.hopeless(own_ms - credit_ms)) continue;
        search.offer(p, positioning_ms(disk, rotation, arm.cylinder, p, now_ms) - credit_ms);
    }
    return serve(arm, search.chosen());
}

// V(R): the distance, plus R·C for a request behind the arm's direction. The best ahead
// and the best behind are each the nearest on their side.
Choice vr(Candidates& c, const Arm& arm, double, const Disk& disk, const Policy& policy) {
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
    const double cost_back = distance(back) + policy.parameter * disk.cylinders;
    if (cost_front != cost_back) return serve(arm, cost_front < cost_back ? front : back);
    return serve(arm, earlier(front, back));
}

// A table entry: the parameters, the batching, the index and the choice are the modelled
// disk's; the name, the colour and the help's line come from the policy's row of the
// identities.
struct Parameter {
    const char* letter = nullptr; // null: none
    double default_value = 0;
    bool whole = false;
    const char* second = nullptr; // after a slash
    double second_default = 0;
};

constexpr PolicyEntry entry(const text::PolicyName& names, Parameter parameter, Batching batching,
                            Index index, Choose choose, bool in_all = true) {
    return {&names,
            names.modelled,
            parameter.letter,
            parameter.default_value,
            parameter.whole,
            parameter.second,
            parameter.second_default,
            batching,
            index,
            choose,
            names.colour,
            names.summary,
            in_all};
}

constexpr Parameter none{};
constexpr Index cylinder = Index::cylinder;

constexpr std::array<PolicyEntry, 14> table = {
    entry(text::fifo, none, Batching::none, Index::arrival, &fcfs),
    entry(text::pctr, none, Batching::none, cylinder, &sstf),
    entry(text::scan, none, Batching::none, cylinder, &scan),
    entry(text::look, none, Batching::none, cylinder, &look),
    entry(text::cscan, none, Batching::none, cylinder, &cscan),
    entry(text::clook, none, Batching::none, cylinder, &clook),
    entry(text::pctp, none, Batching::none, cylinder, &satf),
    entry(text::bsatf, {"W", 4, true}, Batching::first, cylinder, &satf),
    entry(text::nscan, {"N", 8, true}, Batching::first, cylinder, &look),
    entry(text::fscan, none, Batching::everything, cylinder, &look),
    entry(text::asatf, {"W", 0.05}, Batching::none, Index::cylinder_arrival, &asatf),
    entry(text::vr, {"R", 0.2}, Batching::none, cylinder, &vr),
    entry(text::deadline, {"READ_MS", 500, false, "WRITE_MS", 5000}, Batching::none,
          Index::directions, &deadline),
    entry(text::edf, {"MS", 500}, Batching::none, Index::cylinder_arrival, &edf, false),
};

} // namespace

Choice clook(Candidates& c, const Arm& arm, double, const Disk&, const Policy&) {
    if (const Pending* p = c.at_or_above(arm.cylinder)) return {p, 0, 0, true};
    return {c.at_or_above(0), 0, 0, true};
}

std::string Policy::name() const {
    if (!entry) return {};
    if (!entry->parameter) return entry->name;
    std::string s = std::string(entry->name) + ":" + shortest_decimal(parameter);
    if (entry->second) s += "/" + shortest_decimal(second);
    return s;
}

namespace {

// A parameter of the right kind past its largest value (a whole one past 2^32 - 1, a
// decimal past the largest double), which gets the range where others get the kind.
bool too_large(std::string_view text, bool whole) {
    if (whole) {
        uint64_t count = 0;
        const text::NumberRead r = text::read_whole(text, count);
        return (r == text::NumberRead::ok && count > 4294967295u) ||
               (r == text::NumberRead::out_of_range && !text.starts_with('-'));
    }
    double v = 0;
    return text::read_decimal(text, v) == text::NumberRead::out_of_range;
}

bool in_range(const PolicyEntry& e, double v) {
    return e.whole ? v >= 1 && v == std::floor(v) && v <= 4294967295.0 : v >= 0;
}

} // namespace

std::string check(const Policy& policy) {
    if (!policy.entry) return "no policy";
    const PolicyEntry& e = *policy.entry;
    if (e.parameter && (!in_range(e, policy.parameter) || (e.second && !(policy.second >= 0))))
        return policy.name() + ": the parameter is out of range";
    return {};
}

std::span<const PolicyEntry> policy_table() {
    return table;
}

const PolicyEntry* find_policy(std::string_view name) {
    const text::PolicyName* names = text::find_policy_name(name);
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
    Policy policy{e, e->default_value, e->second_default};
    if (colon == std::string_view::npos) return policy;
    std::string_view value = text.substr(colon + 1);
    if (!e->parameter) {
        if (why) *why = std::string(e->name) + " takes no parameter, not " + quoted(text);
        return std::nullopt;
    }
    const size_t slash = e->second ? value.find('/') : std::string_view::npos;
    if (slash != std::string_view::npos) {
        const std::string_view after = value.substr(slash + 1);
        const std::optional<double> v = read_number(after);
        if (!v || *v < 0) {
            if (why)
                *why = std::string(e->name) + ":" + e->parameter + "/" + e->second +
                       " takes a number of 0 or more after the slash, not " + quoted(after);
            return std::nullopt;
        }
        policy.second = *v;
        value = value.substr(0, slash);
    }
    const std::optional<double> v = read_number(value);
    // A whole parameter is whole as typed, not once rounded to a double ("1.0000000000000001").
    uint64_t typed_whole = 0;
    if (!v || !in_range(*e, *v) ||
        (e->whole && text::read_whole(value, typed_whole) != text::NumberRead::ok)) {
        if (why)
            *why = std::string(e->name) + ":" + e->parameter +
                   (too_large(value, e->whole)
                        ? " " + quoted(value) + " is out of range (" +
                              (e->whole ? std::string("1..4294967295")
                                        : std::string("0..") + text::largest_decimal) +
                              ")"
                        : std::string(" takes ") +
                              (e->whole ? "a whole number of 1 or more" : "a number of 0 or more") +
                              ", not " + quoted(value));
        return std::nullopt;
    }
    policy.parameter = *v;
    return policy;
}

std::vector<Policy> all_policies() {
    std::vector<Policy> all;
    for (const PolicyEntry& e : table)
        if (e.in_all) all.push_back({&e, e.default_value, e.second_default});
    return all;
}

std::optional<std::vector<Policy>> read_policies(std::string_view list, std::string* why) {
    std::vector<Policy> policies;
    for (;;) {
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        if (text::same_ignoring_case(item, "all")) {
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
