// Synthetic workloads for the modelled disk: arrivals in time, addresses on the disk, a
// size and a read fraction, drawn from a seed. The same description and seed give the
// same requests on every machine; docs/LAB.md ("Workloads") writes out every draw in
// order.
#pragma once

#include <cstdint>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "model/request.h"

namespace model {

struct Arrivals {
    enum class Kind : uint8_t { poisson, constant, onoff };
    Kind kind = Kind::poisson;
    double rate_per_s = 0;
    double on_ms = 0;  // onoff: the length of an on-period, Poisson at rate_per_s
    double off_ms = 0; // onoff: the length of an off-period, no arrival
};

struct Addresses {
    enum class Kind : uint8_t { uniform, hot, sequential };
    Kind kind = Kind::uniform;
    double hot_requests = 0; // hot: the fraction of the requests in the hot region
    double hot_blocks = 0;   // hot: the hot region's fraction of the blocks, from block 0
    double run_requests = 0; // sequential: the mean length of a run, in requests
};

// A closed workload's wait between a completion and the request it issues.
struct Think {
    enum class Kind : uint8_t { constant, exponential };
    Kind kind = Kind::constant;
    double mean_ms = 0; // the time, or the exponential's mean
};

// A closed workload: `outstanding` requests issued at 0, and each completion issuing the
// next request in input order a think time after it; the arrival process is not drawn.
struct Closed {
    uint32_t outstanding = 1;
    Think think;
};

struct Workload {
    Arrivals arrivals;
    Addresses addresses;
    uint32_t request_sectors = 8;
    double reads = 1; // the fraction of reads
    uint64_t count = 10000;
    uint64_t seed = 1;
    std::optional<Closed> closed; // none: open, by the arrival process
};

// The option values, as the command line gives them; each throws BadInput naming the
// option and the bad value.
Arrivals parse_arrivals(std::string_view text);   // --arrivals poisson:RATE ...
Addresses parse_addresses(std::string_view text); // --addresses uniform|hot:F,P|...
uint32_t parse_request_size(std::string_view text);
double parse_reads(std::string_view text);
uint64_t parse_count(std::string_view text);
uint64_t parse_seed(std::string_view text);
uint32_t parse_closed(std::string_view text); // --closed N, 1..2^32-1
Think parse_think(std::string_view text);     // --think MS | exp:MS

// The option texts that give the description back ("poisson:40", "hot:0.8,0.2"), numbers
// as the shortest decimal that reads back.
std::string arrivals_text(const Arrivals& a);
std::string addresses_text(const Addresses& a);
std::string think_text(const Think& t); // "5", "exp:5"

// The requests of the workload on a disk of capacity_blocks blocks, in arrival order.
// Throws BadInput when a request cannot fit the disk, or the hot or cold region. A closed
// workload's requests all have time 0, and each one's think time is drawn where an open
// one's arrival is; think_ms (when given) receives them, one a request.
Requests generate(const Workload& w, uint64_t capacity_blocks,
                  std::vector<double>* think_ms = nullptr);

// The think times of `count` requests of another source (a request file) in input order,
// drawn from the seed: one draw a request for exp:MS, none for a constant time.
std::vector<double> think_times(const Think& t, uint64_t count, uint64_t seed);

} // namespace model
