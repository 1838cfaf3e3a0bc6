/*
 * Finds how much memory the process may have and refuses work whose estimated need is larger.
 * memory_limit takes the smallest of three sources and remembers its name, and the three checks
 * multiply their counts by a size, compare, and put the figures and that name into a
 * model::BadInput. A source that can't be read counts as no limit.
 */
#include "modelled/memory.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "model/reading.h"

namespace lab::modelled {

namespace {

// The control group's memory.max (cgroup v2): the line "0::/PATH" of /proc/self/cgroup
// names the group under /sys/fs/cgroup; "max" means no limit.
uint64_t cgroup_limit() {
    std::ifstream groups("/proc/self/cgroup");
    std::string line, path;
    // Dropping the three characters of "0::" leaves the path, so "0::/a" leads to
    // /sys/fs/cgroup/a/memory.max. If the file can't be opened the loop does not run and path
    // stays empty.
    while (std::getline(groups, line))
        if (line.starts_with("0::")) path = line.substr(3);
    if (path.empty()) return UINT64_MAX;
    std::ifstream max("/sys/fs/cgroup" + path + "/memory.max");
    std::string text;
    if (!(max >> text)) return UINT64_MAX;
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole word must be a number in range. "max" fails at its first letter and so counts as
    // unlimited.
    if (ec != std::errc() || end != text.data() + text.size()) return UINT64_MAX;
    return v;
}

// Decimal gigabytes of 1e9 bytes, with one digit after the point: 9600000000 gives "9.6 GB".
std::string gigabytes(double bytes) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << bytes / 1e9 << " GB";
    return s.str();
}

} // namespace

MemoryLimit memory_limit() {
    MemoryLimit m;
    const long pages = ::sysconf(_SC_PHYS_PAGES), page = ::sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it can't tell, and a negative value cast to unsigned would look like
    // a huge amount. In that case the limit stays at UINT64_MAX until a later source lowers it.
    if (pages > 0 && page > 0) {
        m.bytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(page);
        m.what = "physical memory";
    }
    // The comparison is strict, so on a tie the source examined earlier keeps its name in the
    // message.
    if (const uint64_t c = cgroup_limit(); c < m.bytes) {
        m.bytes = c;
        m.what = "the control group's memory.max";
    }
    rlimit as{};
    if (::getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY && as.rlim_cur < m.bytes) {
        m.bytes = as.rlim_cur;
        m.what = "RLIMIT_AS";
    }
    return m;
}

void check_memory(const std::string& what, uint64_t requests, uint64_t bytes_each, uint64_t at_once,
                  const char* unit, const MemoryLimit& limit) {
    // In doubles: the product may pass 2^64, and only its size matters.
    const double need = static_cast<double>(requests) * static_cast<double>(bytes_each) *
                        static_cast<double>(at_once);
    // A need exactly equal to the limit passes.
    if (need <= static_cast<double>(limit.bytes)) return;
    std::string figures =
        std::to_string(bytes_each) + " bytes a request x " + std::to_string(requests) + " requests";
    if (at_once > 1) figures += " x " + std::to_string(at_once) + " " + unit + " at once";
    throw model::BadInput(what + ": would hold about " + gigabytes(need) + " (" + figures +
                          "), more than the " + gigabytes(static_cast<double>(limit.bytes)) +
                          " of " + limit.what);
}

void check_sector_memory(const std::string& what, uint64_t sectors, uint64_t at_once,
                         const char* unit, const MemoryLimit& limit) {
    // For 1000000 sectors at 24 bytes in 4 runs at once the need is 96000000 bytes, which a
    // message would round to 0.1 GB.
    const double need = static_cast<double>(sectors) * static_cast<double>(drive_bytes_a_sector) *
                        static_cast<double>(at_once);
    if (need <= static_cast<double>(limit.bytes)) return;
    std::string figures = std::to_string(drive_bytes_a_sector) + " bytes a sector x " +
                          std::to_string(sectors) + " sectors";
    if (at_once > 1) figures += " x " + std::to_string(at_once) + " " + unit + " at once";
    throw model::BadInput(what +
                          ": a described drive lays a request out sector by sector, "
                          "which would hold about " +
                          gigabytes(need) + " (" + figures + "), more than the " +
                          gigabytes(static_cast<double>(limit.bytes)) + " of " + limit.what);
}

void check_table_memory(const std::string& what, uint64_t rows, uint64_t bytes_each,
                        const char* row, const MemoryLimit& limit) {
    const double need = static_cast<double>(rows) * static_cast<double>(bytes_each);
    if (need <= static_cast<double>(limit.bytes)) return;
    // Unlike the other checks, what is the subject of the sentence and takes no colon, and the
    // plural is made by adding "s" to row, so row must be a noun that allows it.
    throw model::BadInput(what + " would hold about " + gigabytes(need) + " (" +
                          std::to_string(bytes_each) + " bytes a " + row + " x " +
                          std::to_string(rows) + " " + row + "s), more than the " +
                          gigabytes(static_cast<double>(limit.bytes)) + " of " + limit.what);
}

} // namespace lab::modelled
