// EDF:MS, earliest deadline first over C-LOOK: every request's deadline is its arrival plus
// MS, and the one whose deadline has passed goes next, the earliest first; until then the
// arm sweeps upward as C-LOOK does. Once one request is late every choice is in arrival
// order, so past saturation it serves as FCFS does (DEADLINE's batches keep the sweep).
#pragma once

#include "model/policies.h"

namespace model {

inline Choice edf(Candidates& c, const Arm& arm, double now_ms, const Disk& disk,
                  const Policy& policy) {
    const Pending* oldest = c.earliest();
    if (now_ms - oldest->arrival_ms >= policy.parameter) return {oldest, 0, 0, true};
    return clook(c, arm, now_ms, disk, policy);
}

} // namespace model
