// Block traces read onto a modelled disk, each format as its own tools write it:
// - blkparse: Linux blkparse's default text output. The D (issue) events are the
//   requests, or the Q (queue) events when the trace has no D; R or W in the RWBS field
//   gives the operation; "SECTOR + COUNT" is in 512-byte sectors. Other events, events
//   without data (flushes, discards) and the summary lines are skipped.
// - spc: "ASU,LBA,SIZE_BYTES,OPCODE,TIMESTAMP_S", the LBA in 512-byte sectors, the
//   opcode r, R, w or W, the time in seconds.
// - msr: the MSR Cambridge CSV, "Timestamp,Hostname,DiskNumber,Type,Offset,Size,
//   ResponseTime", the time in 100 ns Windows ticks, the offset and size in bytes, the
//   type Read or Write; a header line is skipped.
// - disksim: DiskSim's ASCII trace, "TIME_MS DEVICE BLOCK SIZE_BLOCKS FLAGS", blocks of
//   512 bytes, bit 0 of the (hexadecimal) flags set for a read.
// - validate: DiskSim's validation trace, "OP BUFFER BLOCK SECTORS RESPONSE_US NEXT_US",
//   a measurement of a real drive: R or W, the drive's buffer action as logged (Hit, Miss,
//   Doub or Trip), blocks of 512 bytes, the response the drive took and the time from its
//   completion to the next request's issue, in microseconds. It is replayed, not
//   arrived: one request at a time in file order, the first at 0, each next one issued
//   NEXT_US after the previous completes; none of the rules below but the skipped lines
//   holds for it, and a request that does not lie on the disk is refused by its line.
// Byte offsets and sizes are rounded out to whole sectors. The requests are sorted by
// time (file order for ties) and their times taken from the first one, which arrives at
// 0. Every device goes to the one disk unless a device is chosen. A first block beyond
// the disk is taken modulo its capacity, and a request that would then run past the end
// starts early enough to fit; both are counted, for a warning. In the CSV formats and in
// DiskSim's, blank lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/request.h"

namespace model {

enum class TraceFormat : uint8_t { blkparse, spc, msr, disksim, validate };

// --from NAME, in any case; throws BadInput naming the formats.
TraceFormat parse_trace_format(std::string_view text);
const char* trace_format_name(TraceFormat f);
// The formats' names as a list for a message or a help text: "blkparse, spc, ... or
// validate"; and what --device names in each format that has devices.
std::string trace_format_list();
std::string trace_device_help();
// Whether the format is a measurement replayed in a closed loop (Trace::think_ms).
bool trace_replays(TraceFormat f);

// A device of a trace: blkparse's MAJOR,MINOR, or an SPC ASU, an MSR DiskNumber, a
// DiskSim device number (in major, minor 0).
struct Device {
    uint64_t major = 0;
    uint64_t minor = 0;
    bool operator==(const Device&) const = default;
};

// --device, as the format numbers its devices; throws BadInput, also for a format of one
// device.
Device parse_device(TraceFormat f, std::string_view text);
std::string device_text(TraceFormat f, const Device& d);

struct Trace {
    Requests requests; // by time, the first at 0 (a replay: in file order, each at the
                       // time the measured drive took it)
    // A replay's, else empty: each request's measured response time, and the time from the
    // completion that frees its place to its issue (0 for the first), in milliseconds.
    std::vector<double> measured_ms;
    std::vector<double> think_ms;
    uint64_t wrapped = 0; // first blocks beyond the disk, taken modulo its capacity
    uint64_t moved = 0;   // requests started earlier so as to end on the disk
    uint64_t skipped = 0; // requests without data (0 sectors)
    uint64_t lines = 0;   // lines read
};

// Throws BadInput: a bad line with its number and the reason, a file of another format
// naming the format expected, a trace without a request (for the chosen device).
Trace read_trace(std::istream& in, const std::string& name, TraceFormat format,
                 uint64_t capacity_blocks, std::optional<Device> device = std::nullopt);
Trace read_trace(const std::string& path, TraceFormat format, uint64_t capacity_blocks,
                 std::optional<Device> device = std::nullopt);

// The warning a front end prints on standard error when requests were wrapped or moved,
// or an empty string.
std::string trace_warning(const std::string& name, const Trace& t, uint64_t capacity_blocks);

} // namespace model
