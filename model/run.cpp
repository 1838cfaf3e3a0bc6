#include "model/run.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "model/run_loop.h"

namespace model {

std::string check(const Disk& disk, const Requests& requests) {
    if (std::string why = check(disk); !why.empty()) return why;
    return detail::check_requests(requests, disk.blocks(), "disk");
}

namespace {

// The plain disk as the run loop serves it (model/run_loop.h): a request's place is its
// block's cylinder and sector, a service the seek, the controller's overhead, the wait for
// the first sector and the transfer.
class PlainServer {
  public:
    PlainServer(const Disk& disk, const Requests& requests)
        : disk_(disk), requests_(requests), heads_sectors_(uint64_t{disk.heads} * disk.sectors),
          rotation_(disk) {}

    const Disk& view() const { return disk_; }

    Pending pending(uint32_t rank, uint32_t index, double arrival_ms) const {
        const Request& r = requests_[index];
        return {rank,
                static_cast<uint32_t>(r.block / heads_sectors_),
                static_cast<uint32_t>(r.block % disk_.sectors),
                r.op,
                arrival_ms,
                r.block};
    }

    uint32_t serve(Served& s, const Request& r, uint32_t arm_cylinder, double now) const {
        s.seek_cylinders = detail::arm_distance(arm_cylinder, s.cylinder);
        s.seek_ms = disk_.seek.time_ms(s.seek_cylinders);
        const double t1 = now + disk_.overhead_ms + s.seek_ms;
        const Rotation::Turn turn = rotation_.turn(s.sector, r.sectors, t1);
        s.latency_ms = turn.latency_ms;
        s.transfer_ms = r.sectors * rotation_.sector_ms;
        s.end_ms = turn.end_ms;
        return s.cylinder;
    }

    double trip_ms(uint32_t from, uint32_t via, uint32_t to, double) const {
        return disk_.seek.time_ms(detail::arm_distance(from, via)) +
               disk_.seek.time_ms(detail::arm_distance(via, to));
    }

  private:
    const Disk& disk_;
    const Requests& requests_;
    uint64_t heads_sectors_;
    Rotation rotation_;
};

} // namespace

Totals run(const Disk& disk, const Policy& policy, const Requests& requests, const Sink& sink,
           const RunOptions& options) {
    if (std::string why = check(disk, requests); !why.empty()) throw std::invalid_argument(why);
    PlainServer server(disk, requests);
    return detail::run_loop(server, policy, requests, sink, options);
}

} // namespace model
