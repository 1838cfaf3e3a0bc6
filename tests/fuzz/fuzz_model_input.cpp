// The modelled disk's readers under libFuzzer: a request file or a block trace of each
// format, whatever the bytes, is either refused with BadInput or read into requests that
// lie on the disk, each of at least one sector, at times from 0 on (in time order for a
// trace; a replayed measurement with a measured response and a think time for each
// request, finite and not negative, the first issued at once). Built once per reader,
// FUZZ_READER naming it.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/reading.h"
#include "model/request_file.h"
#include "model/traces.h"

namespace {

// A small disk, so that the modulo and the fit at the end are reached often.
constexpr uint64_t capacity_blocks = 1000;

void check(const model::Requests& requests, bool sorted) {
    double previous = 0;
    for (const model::Request& r : requests) {
        if (r.sectors == 0 || r.block >= capacity_blocks || r.sectors > capacity_blocks - r.block ||
            !(r.arrival_ms >= 0) || (sorted && r.arrival_ms < previous))
            std::abort();
        previous = r.arrival_ms;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
#if FUZZ_READER < 0
        check(model::read_request_file(in, "fuzz", capacity_blocks), false);
#else
        const auto format = static_cast<model::TraceFormat>(FUZZ_READER);
        const model::Trace t = model::read_trace(in, "fuzz", format, capacity_blocks);
        check(t.requests, true);
        if (t.requests.empty() || t.requests.front().arrival_ms != 0) std::abort();
        if (model::trace_replays(format)) {
            const size_t n = t.requests.size();
            if (t.measured_ms.size() != n || t.think_ms.size() != n || t.think_ms[0] != 0)
                std::abort();
            for (size_t i = 0; i < n; ++i)
                if (!(t.measured_ms[i] >= 0 && t.measured_ms[i] < 1e300 && t.think_ms[i] >= 0 &&
                      t.think_ms[i] < 1e300))
                    std::abort();
        } else if (!t.measured_ms.empty() || !t.think_ms.empty()) {
            std::abort();
        }
#endif
    } catch (const model::BadInput& e) {
        // A refusal stays a line long, whatever the input.
        if (std::string(e.what()).size() > 600) std::abort();
    }
    return 0;
}
