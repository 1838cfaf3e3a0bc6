/*
 * Strips a copy of the drive, so the caller's record stays intact.
 */
#include "model/drive.h"

namespace model {

Drive mechanics_only(const Drive& drive) {
    Drive bare = drive;
    bare.cache = Cache{};
    bare.overheads = Overheads{};
    // Zero, since an empty optional means unknown.
    bare.bus_read_block_ms = 0.0;
    bare.bus_write_block_ms = 0.0;
    bare.bulk_sector_ms = 0;
    bare.hold_bus_read = bare.hold_bus_write = false;
    return bare;
}

} // namespace model
