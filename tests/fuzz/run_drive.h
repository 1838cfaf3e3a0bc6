// A drive a reader accepted, served as a run would serve it: a drive that check() takes
// must give every request a finite response of 0 ms or more, its seek and latency
// included, without a sanitizer's report (the count of a zone's blocks, a seek past the
// table's last point).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "model/drive.h"
#include "model/drive_mech.h"
#include "model/drive_run.h"
#include "model/policies.h"

inline void run_accepted_drive(const model::Drive& d) {
    if (!model::check(d).empty()) return;
    const uint64_t blocks = model::mapped_blocks(d);
    // A few requests over the drive, its first and last blocks among them, reads and writes.
    model::Requests requests;
    for (uint64_t k = 0; k < 8; ++k) {
        model::Request r;
        r.arrival_ms = static_cast<double>(k);
        r.block = k == 7 ? blocks - 1 : blocks / 7 * k;
        r.sectors = static_cast<uint32_t>(std::min<uint64_t>(blocks - r.block, 1 + k * 9));
        r.op = k % 3 == 2 ? model::Op::write : model::Op::read;
        requests.push_back(r);
    }
    model::Sink sink;
    sink.served = [](const model::Served& s) {
        for (const double v : {s.response_ms, s.seek_ms, s.latency_ms, s.transfer_ms})
            if (!(v >= -1e-6) || !std::isfinite(v)) std::abort(); // a zero-latency read's rounding
    };
    try {
        model::run(d, *model::read_policy("sstf"), requests, sink);
    } catch (const std::invalid_argument&) {
        // Refused by the run's own checks of the requests.
    }
}
