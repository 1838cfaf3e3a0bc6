// Synthetic workloads for the modelled disk: arrivals in time, addresses on the disk, a
// size and a read fraction, drawn from a seed. The same description and seed give the
// same requests on every machine; docs/LAB.md ("Workloads") writes out every draw in
// order.
#pragma once

#include <cstdint>
#include <string>
#include <optional>
#include <utility>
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

    // A mix of patterns ("hot:0.9,0.1@0.7+sequential:8@0.3"): each request takes the part
    // its draw falls in, weights summing to 1; empty for a single pattern, which is this
    // one. A part's runs are its own: a sequential part goes on from its own last request.
    struct Part;
    std::vector<Part> mix;
};

struct Addresses::Part {
    Addresses pattern; // a single one
    double weight = 0;
};

// A request's length in sectors: one size (Workload::request_sectors), sizes with their
// weights summing to 1 ("8:0.5/16:0.5"), or uniform over a range ("uniform:1..128").
struct Sizes {
    enum class Kind : uint8_t { one, weighted, uniform };
    Kind kind = Kind::one;
    std::vector<std::pair<uint32_t, double>> weighted; // size and weight, in the order given
    uint32_t low = 0, high = 0;                        // uniform: low..high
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
    uint32_t request_sectors = 8; // the size when `sizes` is one, else the largest
    Sizes sizes;
    double reads = 1; // the fraction of reads
    uint64_t count = 10000;
    uint64_t seed = 1;
    std::optional<Closed> closed; // none: open, by the arrival process
};

// The option values, as the command line gives them; each throws BadInput naming the
// option and the bad value.
Arrivals parse_arrivals(std::string_view text);     // --arrivals poisson:RATE ...
Addresses parse_addresses(std::string_view text);   // --addresses uniform|hot:F,P|...
uint32_t parse_request_size(std::string_view text); // a single size
// --request-size SECTORS | S:W/S:W... | uniform:LOW..HIGH; sets both size fields.
void parse_request_sizes(std::string_view text, Workload& w);
double parse_reads(std::string_view text);
uint64_t parse_count(std::string_view text);
uint64_t parse_seed(std::string_view text);
uint32_t parse_closed(std::string_view text); // --closed N, 1..2^32-1
Think parse_think(std::string_view text);     // --think MS | exp:MS

// The option texts that give the description back ("poisson:40", "hot:0.8,0.2"), numbers
// as the shortest decimal that reads back.
std::string arrivals_text(const Arrivals& a);
std::string addresses_text(const Addresses& a);
std::string think_text(const Think& t);    // "5", "exp:5"
std::string sizes_text(const Workload& w); // "8", "8:0.5/16:0.5", "uniform:1..128"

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
