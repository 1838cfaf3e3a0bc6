// The plain disk's closed runs, through the loop a described drive's runs take
// (model/run_loop.h); its open runs keep run.cpp's own loop.
#include <cstdint>

#include "model/run_loop.h"

namespace model::detail {

namespace {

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

    // The plain run's service, step for step.
    uint32_t serve(Served& s, const Request& r, uint32_t arm_cylinder, double now) const {
        s.cylinder = static_cast<uint32_t>(r.block / heads_sectors_);
        s.sector = static_cast<uint32_t>(r.block % disk_.sectors);
        s.seek_cylinders = arm_distance(arm_cylinder, s.cylinder);
        s.seek_ms = disk_.seek.time_ms(s.seek_cylinders);
        const double t1 = now + disk_.overhead_ms + s.seek_ms;
        const Rotation::Turn turn = rotation_.turn(s.sector, r.sectors, t1);
        s.latency_ms = turn.latency_ms;
        s.transfer_ms = r.sectors * rotation_.sector_ms;
        s.end_ms = turn.end_ms;
        return s.cylinder;
    }

    double trip_ms(uint32_t from, uint32_t via, uint32_t to, double) const {
        return disk_.seek.time_ms(arm_distance(from, via)) +
               disk_.seek.time_ms(arm_distance(via, to));
    }

  private:
    const Disk& disk_;
    const Requests& requests_;
    uint64_t heads_sectors_;
    Rotation rotation_;
};

} // namespace

Totals run_closed(const Disk& disk, const Policy& policy, const Requests& requests,
                  const Sink& sink, const RunOptions& options) {
    PlainServer server(disk, requests);
    return run_loop(server, policy, requests, sink, options);
}

} // namespace model::detail
