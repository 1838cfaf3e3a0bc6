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
// to the sketch's within 10^-6 ms; the program exits 1 when one is not.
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
            size_t differ = 0;
            if (same_policy)
                for (size_t i = 0; i < rs.size(); ++i)
                    if (!(std::fabs(mine[i] - theirs[i]) <= 1e-6)) ++differ;
            if (differ) {
                std::printf("%s at %g/s: %zu responses differ from the sketch's\n", name.c_str(),
                            rate, differ);
                ++faults;
            }
            std::printf("%-18s %5g  %-7s %10.1f %10.1f %6.2f%s\n", name.c_str(), rate, kin_name(k),
                        median(ts) / n * 1e9, median(tm) / n * 1e9, median(ratio),
                        same_policy ? "  (responses checked)" : "");
            std::fflush(stdout);
        }
    }
    return faults ? 1 : 0;
}
