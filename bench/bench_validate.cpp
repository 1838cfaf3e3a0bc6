// simdisque-lab validate's cost: a validation trace of 10,000 requests replayed on its
// described drive (the trace read, the drive's run and its mechanics alone's, the figures),
// as the command does it, against the plain hp97560 preset serving the same requests in the
// same closed loop. Prints the time of each, the best of five, and their ratio; asserts
// nothing.
//   simdisque-bench-validate [DRIVE.parv TRACE]
// By default the Cheetah 9LP of data/drives and its trace in ../shared/drives beside the
// source tree; without that trace, 10,000 requests drawn on the drive stand in for it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "modelled/lab.h"
#include "modelled/plan.h"
#include "modelled/validate.h"
#include "model/random.h"
#include "model/run.h"

namespace {

template <class F> double best_seconds(F&& f) {
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// 10,000 requests of 8 sectors at uniform blocks, measured 5 ms each, issued 10 ms apart.
std::string drawn_trace(uint64_t blocks) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "simdisque-bench-validate.trace").string();
    std::ofstream out(path);
    model::Random r(1);
    for (int i = 0; i < 10000; ++i)
        out << (r.uniform() < 0.66 ? "R" : "W") << " Hit " << r.below(blocks - 8)
            << " 8 5000 10000\n";
    return path;
}

} // namespace

int main(int argc, char** argv) {
    namespace modelled = lab::modelled;
    const std::string drive =
        argc > 2 ? argv[1] : SIMDISQUE_SOURCE_DIR "/data/drives/cheetah9LP/cheetah9LP.parv";
    std::string trace = argc > 2 ? argv[2]
                                 : SIMDISQUE_SOURCE_DIR "/../shared/drives/cheetah9LP/"
                                                        "cheetah9LP.trace";
    const modelled::Options disk{{"--disk", drive}};
    if (!std::filesystem::exists(trace)) {
        const modelled::Plan p = modelled::make_plan(modelled::Command::run, disk);
        trace = drawn_trace(modelled::capacity_blocks(p));
    }
    const modelled::Options given{{"--disk", drive}, {"--from", "validate"}, {"TRACE", trace}};
    const modelled::Plan plan = modelled::make_plan(modelled::Command::validate, given);
    modelled::Validation v;
    const double replay = best_seconds([&] {
        const modelled::Loaded loaded = modelled::load_requests(plan);
        v = modelled::validate(plan, loaded);
    });

    // The same requests on the plain preset, their blocks taken onto its smaller disk.
    const modelled::Loaded loaded = modelled::load_requests(plan);
    model::Requests requests = loaded.requests;
    const model::Disk& hp = model::find_preset("hp97560")->disk;
    for (model::Request& r : requests)
        r.block = std::min(r.block % hp.blocks(), hp.blocks() - r.sectors);
    model::RunOptions options;
    options.closed =
        model::RunOptions::Closed{1, [&loaded](uint64_t k) { return loaded.think_ms[k]; }};
    const model::Policy fcfs = *model::read_policy("fcfs");
    const double plain = best_seconds([&] { model::run(hp, fcfs, requests, {}, options); });

    const bool drawn = argc <= 2 && trace != SIMDISQUE_SOURCE_DIR "/../shared/drives/cheetah9LP/"
                                                                  "cheetah9LP.trace";
    std::printf("validate %s: %zu requests, rms %.3f ms", trace.c_str(), requests.size(),
                v.all.rms_ms);
    if (v.disksim_rms_ms && !drawn) std::printf(" (DiskSim %.3f ms)", *v.disksim_rms_ms);
    std::printf("%s\n", drawn ? " (requests drawn in place of a measurement)" : "");
    std::printf("  the replay (trace read, drive and mechanics alone, figures) %8.2f ms\n",
                replay * 1e3);
    std::printf("  the same requests once on the plain hp97560                 %8.2f ms\n",
                plain * 1e3);
    std::printf("  ratio %.1f\n", replay / plain);
    return 0;
}
