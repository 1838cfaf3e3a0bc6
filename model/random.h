// The modelled disk's one random generator, SplitMix64 (the exercises' generator), and
// the transforms drawn from it. Every transform is ours and written out, so that a seed
// names the same numbers on every platform, compiler and standard library, and a reader
// can reproduce them in a few lines of Python (docs/LAB.md gives them).
#pragma once

#include <cstdint>

#include "model/logarithm.h"

namespace model {

class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}

    // SplitMix64: the state advances by a fixed odd constant and is mixed by two
    // multiply-xorshift rounds.
    uint64_t next() {
        state_ += 0x9e3779b97f4a7c15u;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1): the top 53 bits of a draw, times 2^-53, exact in a double.
    double uniform() { return static_cast<double>(next() >> 11) * 0x1p-53; }

    // Uniform in 0..n-1 (n > 0): the 2^64 mod n smallest draws would favour the small
    // values, so they are drawn again.
    uint64_t below(uint64_t n) {
        const uint64_t rejected = (0 - n) % n; // 2^64 mod n
        for (;;) {
            const uint64_t x = next();
            if (x >= rejected) return x % n;
        }
    }

    // An exponential gap of mean 1/rate: -ln(1 - u)/rate. 1 - u is exact and never 0; the
    // logarithm is ours (model/logarithm.h), the same double in every build.
    double exponential(double rate) { return -logarithm(1.0 - uniform()) / rate; }

  private:
    uint64_t state_;
};

} // namespace model
