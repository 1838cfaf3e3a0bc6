// The memory a run will hold, told before it runs. Linux lends memory it does not have
// (overcommit), so an allocation too large for the machine seldom fails: the process is
// killed instead, long after it started. A run that holds its requests is therefore
// measured first, from its own arithmetic, against what the process may have.
#pragma once

#include <cstdint>
#include <string>

namespace lab::modelled {

// The least of the machine's physical memory, the control group's memory.max and the
// address-space limit (RLIMIT_AS), and which of them it is.
struct MemoryLimit {
    uint64_t bytes = UINT64_MAX;
    std::string what; // "physical memory", "the control group's memory.max", "RLIMIT_AS"
};
MemoryLimit memory_limit();

// Throws model::BadInput, naming the figures, when `requests` held at `bytes_each` bytes,
// `at_once` times over, pass the limit: "--count 1000000000: the sweep would hold about
// 72.0 GB (36 bytes a request x 1000000000 requests x 2 points at once), more than the
// 23.4 GB of physical memory".
void check_memory(const std::string& what, uint64_t requests, uint64_t bytes_each, uint64_t at_once,
                  const char* unit, const MemoryLimit& limit = memory_limit());

// The same for a described drive, which lays a request out sector by sector (when each
// sector passes the head, when it is ready for the bus): `sectors` the largest request,
// held by `at_once` runs at once. "--request-size 400000000: a described drive lays a
// request out sector by sector, which would hold about 9.6 GB (24 bytes a sector x
// 400000000 sectors), more than the 8.0 GB of RLIMIT_AS".
inline constexpr uint64_t drive_bytes_a_sector = 24; // two doubles, one of them growing
void check_sector_memory(const std::string& what, uint64_t sectors, uint64_t at_once,
                         const char* unit, const MemoryLimit& limit = memory_limit());

// The same for a table of `rows` rows of `bytes_each` bytes, `what` naming the table and
// `row` one row: "--rates and --replications: the sweep's figures would hold about 1872.0 GB
// (936 bytes a point x 2000000000 points), more than the 23.4 GB of physical memory".
void check_table_memory(const std::string& what, uint64_t rows, uint64_t bytes_each,
                        const char* row, const MemoryLimit& limit = memory_limit());

} // namespace lab::modelled
