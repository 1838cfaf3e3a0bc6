// Homework of the kind the standard texts assign: a small disk (a few tracks of twelve
// sectors, one head, a linear seek) and a few one-sector requests, all there at time 0,
// drawn from a seed; the answers are the modelled disk's own run of each policy, laid out
// as a student works them: per request the seek, the rotation and the transfer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/disk.h"
#include "model/policies.h"
#include "model/request.h"
#include "model/run.h"

namespace lab::modelled {

struct Exercise {
    uint64_t seed = 0;
    model::Disk disk;             // the ostep disk with the drawn tracks and seek
    std::vector<uint64_t> blocks; // in the order they are queued, all at time 0
    model::Requests requests() const;
    // The simdisque-lab run command that poses it, its requests on standard input.
    std::string command(const std::vector<model::Policy>& policies) const;
};

// The draws, in this order, from SplitMix64 seeded with `seed`: the tracks, 3 + below(3);
// the seek a track, 10, 20 or 40 ms by below(3); then each block by below(blocks),
// drawn again when it is already queued.
Exercise draw_exercise(uint64_t seed, unsigned count);

struct Answer {
    model::Policy policy;
    std::vector<model::Served> services; // in service order
    double total_ms = 0;                 // the last completion
};

std::vector<Answer> answer(const Exercise& e, const std::vector<model::Policy>& policies);

std::string exercise_text(const Exercise& e, const std::vector<model::Policy>& policies,
                          const std::vector<Answer>* answers);
std::string exercise_json(const Exercise& e, const std::vector<model::Policy>& policies,
                          const std::vector<Answer>* answers);

} // namespace lab::modelled
