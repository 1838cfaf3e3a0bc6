#include "faithful/queue.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "engine/politiques.h"

namespace lab {

namespace {

int sign(int64_t v) {
    return (v > 0) - (v < 0);
}

// The places of a queue's cylinders: the queue's indexes sorted by cylinder, then by place,
// so that the k-th service of a cylinder answers its k-th place in the queue. Made once for
// every policy; a flat array where a map of queues cost a node and a block per cylinder.
struct QueuePlaces {
    std::vector<int64_t> by_cylinder; // indexes into the queue
    const std::vector<int64_t>& queue;

    explicit QueuePlaces(const std::vector<int64_t>& q) : queue(q) {
        by_cylinder.resize(q.size());
        for (size_t i = 0; i < q.size(); ++i)
            by_cylinder[i] = static_cast<int64_t>(i);
        std::stable_sort(by_cylinder.begin(), by_cylinder.end(), [&](int64_t a, int64_t b) {
            return q[static_cast<size_t>(a)] < q[static_cast<size_t>(b)];
        });
    }
};

// One policy's taking of places: for each cylinder's group, how many of its places its
// services have answered so far.
class PlacesTaken {
  public:
    explicit PlacesTaken(const QueuePlaces& p) : places_(p), taken_(p.by_cylinder.size(), 0) {}

    std::optional<int64_t> take(int64_t cylinder) {
        const std::vector<int64_t>& v = places_.by_cylinder;
        const auto first =
            std::lower_bound(v.begin(), v.end(), cylinder, [&](int64_t i, int64_t c) {
                return places_.queue[static_cast<size_t>(i)] < c;
            });
        if (first == v.end() || places_.queue[static_cast<size_t>(*first)] != cylinder)
            return std::nullopt;
        // The group's count is kept at its first entry.
        const size_t group = static_cast<size_t>(first - v.begin());
        const size_t k = group + taken_[group];
        if (k >= v.size() || places_.queue[static_cast<size_t>(v[k])] != cylinder)
            return std::nullopt;
        ++taken_[group];
        return v[k];
    }

  private:
    const QueuePlaces& places_;
    std::vector<uint32_t> taken_;
};

// Every step of one policy's schedule, in order, handed to f.
template <class F>
void for_each_step(const Plan& p, const PolicyResult& s, const QueuePlaces& places, F f) {
    PlacesTaken taken(places);
    const std::string_view name = s.name;
    const int64_t last_cylinder = p.disk.tracks - 1;
    int direction = p.disk.scan_direction < 0 ? -1 : 1;
    int64_t at = p.head_cylinder;
    int64_t moved = 0;
    const auto go = [&](int64_t cylinder, std::optional<int64_t> request) {
        const int64_t distance = std::abs(cylinder - at);
        moved += distance;
        f(QueueStep{at, cylinder, distance, moved, request});
        at = cylinder;
    };
    // Every request of a queue is pending from the start, so that the head goes straight
    // from one service to the next but where a sweep turns: SCAN and C-SCAN run on to the
    // end cylinder first, C-SCAN then returns to the other end, and C-LOOK returns to the
    // request it serves next, all serving nothing on the way.
    for (const Service& v : s.log) {
        const int64_t cylinder = shown_position(Numbering::cylinders, v.track);
        const std::optional<int64_t> request = taken.take(cylinder);
        const bool behind = cylinder != at && sign(cylinder - at) != direction;
        const int64_t end = direction > 0 ? last_cylinder : 0;
        if (behind && name == "SCAN") {
            if (at != end) go(end, std::nullopt);
            direction = -direction;
        } else if (behind && name == "LOOK") {
            direction = -direction;
        } else if (behind && name == "C-SCAN") {
            if (at != end) go(end, std::nullopt);
            // A return that lands on a request serves it.
            if (last_cylinder - end != cylinder) go(last_cylinder - end, std::nullopt);
        }
        // C-LOOK's jump lands on the request it serves: one step.
        go(cylinder, request);
    }
}

} // namespace

std::vector<QueueStep> queue_steps(const Plan& p, const PolicyResult& s) {
    std::vector<QueueStep> steps;
    for_each_step(p, s, QueuePlaces(p.queue), [&](const QueueStep& q) { steps.push_back(q); });
    return steps;
}

void count_in_head_moves(const Plan& p, Results& r) {
    const QueuePlaces places(p.queue);
    int64_t longest = 0;
    for (PolicyResult& s : r.policies) {
        s.steps.clear();
        size_t k = 0;
        int64_t sum = 0;
        for_each_step(p, s, places, [&](const QueueStep& q) {
            if (p.steps || p.keep_steps) s.steps.push_back(q);
            if (!q.request) return;
            if (k < s.log.size()) s.log[k++].tick = q.cumulative;
            sum += q.cumulative;
        });
        if (s.served > 0) {
            s.last_service_tick = s.log.back().tick;
            s.mean_response_ticks = static_cast<double>(sum) / static_cast<double>(s.served);
            s.max_response_ticks = s.last_service_tick;
        }
        longest = std::max(longest, s.total_track_moves);
    }
    r.passes = longest;
}

std::optional<double> average_seek(const PolicyResult& s) {
    if (s.served == 0) return std::nullopt;
    return static_cast<double>(s.track_moves) / static_cast<double>(s.served);
}

std::string ms_text(int64_t cylinders, const CylinderTime& t, bool all_decimals) {
    // cylinders * units in two pieces of nine digits' worth, so that no product overflows:
    // units is at most 10^9, cylinders below 2^63.
    constexpr uint64_t billion = 1000000000;
    const auto c = static_cast<uint64_t>(std::max<int64_t>(cylinders, 0));
    const auto u = static_cast<uint64_t>(t.units);
    const uint64_t low = (c % billion) * u;
    const uint64_t high = (c / billion) * u + low / billion;
    std::string digits = std::to_string(low % billion);
    if (high > 0) digits = std::to_string(high) + std::string(9 - digits.size(), '0') + digits;
    const auto decimals = static_cast<size_t>(t.decimals);
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);
    while (!all_decimals && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    return fraction.empty() ? whole : whole + "." + fraction;
}

double ms_value(double cylinders, const CylinderTime& t) {
    double scale = 1;
    for (int i = 0; i < t.decimals; ++i)
        scale *= 10;
    return cylinders * static_cast<double>(t.units) / scale;
}

std::string cylinder_time_text(const CylinderTime& t) {
    return ms_text(1, t);
}

std::string policy_variant(std::string_view name, Language lang) {
    const politique* p = D_POLITIQUE(name);
    if (!p) return std::string(name);
    if (lang == Language::en && p->noms->queue_note_en) return p->noms->queue_note_en;
    return p->noms->queue_note;
}

} // namespace lab
