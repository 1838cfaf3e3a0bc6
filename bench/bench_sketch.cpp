// The modelled disk's cost per request against bench/sketch.h, the plain sketch of the same
// model, in one run: 10^6 requests of 8 sectors on hp97560, Poisson at 20, 36 and 44 a second
// (from light load to a little below what C-LOOK can serve), every policy of "all" beside the
// sketch of its kind (FCFS; SATF for SATF, BSATF and ASATF; C-LOOK for the rest). The two run
// in turn, ROUNDS times each (the first argument, default 3), and the line gives the medians
// of their times and of the ratios pair by pair, so that a machine whose speed drifts still
// gives a fair ratio. For the model as an earlier commit had it, run that commit's build of
// this program beside this one: the sketch is the same code in both.
//
// The model runs as a caller meets it, through model::run with a sink taking each response;
// the sketch fills the same vector. Where the sketch has the policy, every response is held
// to the sketch's within 10^-6 ms (check() below says when a difference is the sketch's own);
// the program exits 1 when one is not.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/sketch.h"
#include "model/run.h"
#include "model/workload.h"

namespace {

template <class F> double seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

sketch::Policy kin(const std::string& name) {
    if (name == "FCFS") return sketch::Policy::fcfs;
    if (name.find("SATF") != std::string::npos) return sketch::Policy::satf;
    return sketch::Policy::clook;
}

const char* kin_name(sketch::Policy p) {
    return p == sketch::Policy::fcfs ? "FCFS" : p == sketch::Policy::satf ? "SATF" : "C-LOOK";
}

// The model's responses against the sketch's, in the order the model served them: those
// alike, and the first apart (none: rs.size()). The sketch keeps the rules' position
// (t/st + P) mod S as a double computes it, whose last digits, hours into a run, fall short
// of the rules' tolerances: of the 10^-9 sectors a sector under the head is allowed, so that
// it loses a whole turn on a request that starts where the one before it ended, and of the
// 10^-9 ms within which SATF counts two costs as tied, so that it breaks a tie by those
// digits (two requests on one sector reached at the same instant). The model places every
// time on the sector grid. A first difference of either kind is told as such; any other is
// a fault.
struct Check {
    size_t alike = 0;
    size_t first = 0;
    double t1_ms = 0;
    const char* why = nullptr; // the sketch's own, or null: a fault
};

Check check(const model::Disk& disk, const model::Policy& policy, const model::Requests& rs,
            const std::vector<double>& theirs) {
    Check c;
    c.first = rs.size();
    std::vector<bool> served(rs.size());
    uint32_t arm = disk.start_cylinder;
    model::Sink sink;
    sink.served = [&](const model::Served& s) {
        const uint32_t from = arm;
        arm = s.cylinder;
        served[s.request] = true;
        if (std::fabs(s.response_ms - theirs[s.request]) <= 1e-6) {
            ++c.alike;
            return;
        }
        if (c.first < rs.size()) return;
        c.first = s.request;
        c.t1_ms = s.start_ms + disk.overhead_ms + s.seek_ms;
        // The model found the sector under the head, and the sketch's position there is
        // within 10^-6 sectors of the sector's start: the tolerance decided it.
        const double st = 60000 / disk.rpm / disk.sectors, S = disk.sectors;
        double pos = std::fmod(c.t1_ms / st + disk.phase_sectors, S);
        if (pos < 0) pos += S;
        double r = s.sector - pos;
        if (r < 0) r += S;
        if (s.latency_ms == 0 && (r < 1e-6 || r > S - 1e-6)) {
            c.why = "found its sector under the head where the sketch lost a turn";
            return;
        }
        // What the sketch served then instead: of those pending, the first it ended. Its
        // positioning time from the same arm and instant, within 10^-6 ms of this one's.
        size_t other = rs.size();
        for (size_t i = 0; i < rs.size() && rs[i].arrival_ms <= s.start_ms; ++i)
            if (!served[i] && (other == rs.size() ||
                               rs[i].arrival_ms + theirs[i] < rs[other].arrival_ms + theirs[other]))
                other = i;
        if (other == rs.size()) return;
        const auto pending = [&](size_t i) {
            model::Pending p;
            p.cylinder = static_cast<uint32_t>(rs[i].block / (uint64_t{disk.heads} * disk.sectors));
            p.sector = static_cast<uint32_t>(rs[i].block % disk.sectors);
            return p;
        };
        const double mine = model::positioning_ms(disk, from, pending(s.request), s.start_ms);
        const double its = model::positioning_ms(disk, from, pending(other), s.start_ms);
        if (std::fabs(mine - its) <= 1e-6 && s.request < other)
            c.why = "tied with the one the sketch served (to the earlier arrival) within the "
                    "sketch's last digits";
    };
    model::run(disk, policy, rs, sink);
    return c;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const model::Disk& disk = model::find_preset("hp97560")->disk;
    int faults = 0;
    std::printf("%-18s %5s  %-7s %10s %10s %6s\n", "policy", "rate", "sketch", "sketch ns",
                "model ns", "ratio");
    for (const double rate : {20.0, 36.0, 44.0}) {
        model::Workload w;
        w.arrivals = {model::Arrivals::Kind::poisson, rate, 0, 0};
        w.count = 1000000;
        w.seed = 1;
        const model::Requests rs = model::generate(w, disk.blocks());
        const double n = static_cast<double>(rs.size());
        for (const model::Policy& policy : model::all_policies()) {
            const std::string name = policy.name();
            const sketch::Policy k = kin(name);
            std::vector<double> mine(rs.size()), theirs;
            model::Sink sink;
            sink.served = [&](const model::Served& s) { mine[s.request] = s.response_ms; };
            std::vector<double> ts, tm, ratio;
            for (int i = 0; i < rounds; ++i) {
                ts.push_back(seconds([&] { theirs = sketch::run(disk, k, rs); }));
                tm.push_back(seconds([&] { model::run(disk, policy, rs, sink); }));
                ratio.push_back(tm.back() / ts.back());
            }
            const bool same_policy = name == kin_name(k);
            if (same_policy) {
                const Check c = check(disk, policy, rs, theirs);
                if (c.first < rs.size()) {
                    std::printf("%s at %g/s: %zu of %zu responses within 10^-6 ms of the "
                                "sketch's; the first apart, request %zu at %.17g ms, %s\n",
                                name.c_str(), rate, c.alike, rs.size(), c.first, c.t1_ms,
                                c.why ? c.why : "is a fault");
                    if (!c.why) ++faults;
                }
            }
            std::printf("%-18s %5g  %-7s %10.1f %10.1f %6.2f%s\n", name.c_str(), rate, kin_name(k),
                        median(ts) / n * 1e9, median(tm) / n * 1e9, median(ratio),
                        same_policy ? "  (responses checked)" : "");
            std::fflush(stdout);
        }
    }
    return faults ? 1 : 0;
}
