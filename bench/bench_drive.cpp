// A described drive's run against the plain preset's, on the same 10^6 requests of 8
// sectors (Poisson at 36 a second, uniform over the hp97560's blocks): the time a request
// costs on each and their ratio, policy by policy. The drives are read from data/drives
// (the directory given as the first argument, or the source tree's) and tests/model/drives.
// It reports figures and asserts nothing.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "model/drive_file.h"
#include "model/drive_run.h"
#include "model/run.h"
#include "model/workload.h"

namespace {

template <class F> double seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    const std::string data = argc > 1 ? argv[1] : SIMDISQUE_SOURCE_DIR "/data/drives";
    const std::string tests = argc > 2 ? argv[2] : SIMDISQUE_SOURCE_DIR "/tests/model/drives";
    const model::Disk& disk = model::find_preset("hp97560")->disk;
    model::Workload w;
    w.arrivals = {model::Arrivals::Kind::poisson, 36, 0, 0};
    w.count = 1000000;
    w.seed = 1;
    w.reads = 0.7;
    const model::Requests rs = model::generate(w, disk.blocks());
    struct Named {
        const char* name;
        model::Drive drive;
    };
    const std::vector<Named> drives = {
        // Its disk block alone, as a .diskspecs is read (the tree keeps it as NAME.disk).
        {"hp97560_like",
         model::drive_of(model::disksim::read_params(tests + "/hp97560_like/hp97560x.disk"), false)
             .drive},
        {"cheetah9lp", model::read_drive_file(data + "/cheetah9LP/cheetah9LP.parv").drive},
        {"barracuda", model::read_drive_file(data + "/barracuda/barracuda.parv").drive},
    };
    const double n = static_cast<double>(rs.size());
    for (const char* p : {"fcfs", "sstf", "c-look", "satf"}) {
        const model::Policy policy = *model::read_policy(p);
        const double plain = seconds([&] { model::run(disk, policy, rs); });
        std::printf("%-7s hp97560 (plain)   %7.1f ns/request\n", p, plain / n * 1e9);
        for (const Named& d : drives) {
            const double t = seconds([&] { model::run(d.drive, policy, rs); });
            std::printf("%-7s %-17s %7.1f ns/request  ratio %.2f\n", p, d.name, t / n * 1e9,
                        t / plain);
        }
    }
    return 0;
}
