#include "model/traces.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <vector>

#include "model/reading.h"
#include "text/case.h"
#include "text/number.h"

namespace model {

namespace {

constexpr uint64_t sector_bytes = 512;

// A request as the trace gives it, before the sort and the fitting onto the disk.
struct Record {
    int64_t time = 0; // in the format's unit
    uint64_t block = 0;
    uint64_t sectors = 0;
    Op op = Op::read;
    Device device;
    bool issued = true;   // blkparse: a D event, not a Q
    int64_t measured = 0; // a replay: the response the drive took, in the format's unit
    int64_t next = 0;     // a replay: from its completion to the next issue
};

// What a line reader keeps from one line to the next.
struct LineState {
    bool event_seen = false; // blkparse: an event line, whatever its action
    bool data_seen = false;  // a line read, the MSR header included
};

// A line of the format: a request, or nothing for a line to skip (a header, another
// event); throws BadLine.
using LineRead = std::optional<Record> (*)(std::string_view line, LineState& state);

enum class DeviceRule : uint8_t { pair, number, none };

std::optional<Record> blkparse_line(std::string_view line, LineState& state);
std::optional<Record> spc_line(std::string_view line, LineState& state);
std::optional<Record> msr_line(std::string_view line, LineState& state);
std::optional<Record> disksim_line(std::string_view line, LineState& state);
std::optional<Record> validate_line(std::string_view line, LineState& state);

struct FormatInfo {
    const char* name;
    const char* article_and_title; // as a message names a line of it

    const char* shape;   // a line of the format, as its messages show it
    double units_per_ms; // the unit of the times the reader keeps
    LineRead read;
    bool comments; // blank lines and lines starting with '#' skipped
    DeviceRule devices;
    const char* device; // what --device names, as the help says it
    // A measurement replayed in a closed loop: the requests in file order, each issued a
    // time after the previous completion, its address checked against the disk, not fitted.
    bool replay;
};

constexpr FormatInfo formats[] = {
    {"blkparse", "a blkparse", "MAJOR,MINOR CPU SEQUENCE SECONDS PID ACTION RWBS SECTOR + COUNT",
     1e6, blkparse_line, false, DeviceRule::pair, "MAJOR,MINOR", false},
    {"spc", "an SPC", "ASU,LBA,SIZE_BYTES,OPCODE,TIMESTAMP_S", 1e6, spc_line, true,
     DeviceRule::number, "the ASU", false},
    {"msr", "an MSR", "Timestamp,Hostname,DiskNumber,Type,Offset,Size,ResponseTime", 1e4, msr_line,
     true, DeviceRule::number, "the disk number", false},
    {"disksim", "a DiskSim", "TIME_MS DEVICE BLOCK SIZE_BLOCKS FLAGS", 1e6, disksim_line, true,
     DeviceRule::number, "the device", false},
    {"validate", "a DiskSim validation", "OP BUFFER BLOCK SECTORS RESPONSE_US NEXT_US", 1e6,
     validate_line, true, DeviceRule::none, nullptr, true},
};

const FormatInfo& info(TraceFormat f) {
    return formats[static_cast<size_t>(f)];
}

std::string lower(std::string_view s) {
    return text::lower_case(s);
}

// A bad line's reason, thrown by the line readers and given its place by read_trace.
struct BadLine {
    std::string reason;
};

// A field "WHAT TEXT" refused for why.
BadLine refused(std::string_view what, std::string_view text, const char* why) {
    return BadLine{std::string(what) + " " + quoted(text) + " " + why};
}

// Whether the field was read; a number out of range is refused.
bool read_in_range(Parsed p, std::string_view what, std::string_view text) {
    if (p == Parsed::out_of_range) throw refused(what, text, "is out of range");
    return p == Parsed::ok;
}

uint64_t whole(std::string_view what, std::string_view text) {
    uint64_t v = 0;
    if (read_in_range(parse_whole(text, v), what, text)) return v;
    throw refused(what, text, "is not a whole number");
}

// A time as a decimal number, in units of 10^-decimals.
int64_t fixed(std::string_view what, std::string_view text, int decimals) {
    int64_t v = 0;
    if (read_in_range(parse_fixed(text, decimals, v), what, text)) return v;
    if (text.starts_with('-')) throw refused(what, text, "is negative");
    throw refused(what, text, "is not a decimal number");
}

// Bytes from offset, rounded out to whole sectors.
void bytes_to_sectors(uint64_t offset, uint64_t size, Record& r) {
    if (size > std::numeric_limits<uint64_t>::max() - offset)
        throw BadLine{"the request of " + std::to_string(size) + " bytes at " +
                      std::to_string(offset) + " ends beyond 2^64 bytes"};
    const uint64_t end = offset + size;
    r.block = offset / sector_bytes;
    r.sectors = end / sector_bytes + (end % sector_bytes != 0) - r.block;
    if (size == 0) r.sectors = 0;
}

void expect_fields(const std::vector<std::string_view>& f, size_t n) {
    if (f.size() != n)
        throw BadLine{"expected " + std::to_string(n) + " fields, found " +
                      std::to_string(f.size())};
}

bool skipped_line(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

bool device_token(std::string_view t, Device& d) {
    const size_t comma = t.find(',');
    if (comma == std::string_view::npos) return false;
    return parse_whole(t.substr(0, comma), d.major) == Parsed::ok &&
           parse_whole(t.substr(comma + 1), d.minor) == Parsed::ok;
}

// A blkparse line: an event, or a line to skip (another event, a summary line).
std::optional<Record> blkparse_line(std::string_view line, LineState& state) {
    const std::vector<std::string_view> f = blank_fields(line, false);
    Record r;
    if (f.empty() || !device_token(f[0], r.device)) return std::nullopt;
    if (f.size() < 6) throw BadLine{"an event line of " + std::to_string(f.size()) + " fields"};
    whole("cpu", f[1]);
    whole("sequence number", f[2]);
    const std::string_view seconds = f[3];
    const size_t point = seconds.find('.');
    if (point == std::string_view::npos || seconds.size() - point - 1 != 9)
        throw BadLine{"time " + quoted(seconds) + " is not SECONDS.NANOSECONDS"};
    r.time = fixed("time", seconds, 9);
    whole("pid", f[4]);
    state.event_seen = true;
    const std::string_view action = f[5];
    if (action != "D" && action != "Q") return std::nullopt;
    r.issued = action == "D";
    if (f.size() < 7) throw BadLine{"a " + std::string(action) + " event without its RWBS field"};
    const std::string_view rwbs = f[6];
    if (rwbs.find('R') != std::string_view::npos && rwbs.find('W') != std::string_view::npos)
        throw BadLine{"RWBS " + quoted(rwbs) + " is both a read and a write"};
    if (rwbs.find('R') != std::string_view::npos)
        r.op = Op::read;
    else if (rwbs.find('W') != std::string_view::npos)
        r.op = Op::write;
    else
        return std::nullopt; // a discard, a message: no data moves
    // A flush before a write ("FWS") moves no data either: its process follows the RWBS.
    if (f.size() == 7 || f[7].starts_with('[')) return std::nullopt;
    if (f.size() < 10 || f[8] != "+")
        throw BadLine{"a " + std::string(action) + " event without its SECTOR + COUNT"};
    r.block = whole("sector", f[7]);
    r.sectors = whole("count", f[9]);
    return r;
}

std::optional<Record> spc_line(std::string_view line, LineState&) {
    const std::vector<std::string_view> f = comma_fields(line);
    expect_fields(f, 5);
    Record r;
    r.device.major = whole("ASU", f[0]);
    r.block = whole("LBA", f[1]);
    const uint64_t size = whole("size", f[2]);
    r.sectors = size / sector_bytes + (size % sector_bytes != 0);
    const std::string op = lower(f[3]);
    if (op != "r" && op != "w")
        throw BadLine{"opcode " + quoted(f[3]) + " is none of r, R, w and W"};
    r.op = op == "r" ? Op::read : Op::write;
    r.time = fixed("timestamp", f[4], 9);
    return r;
}

std::optional<Record> msr_line(std::string_view line, LineState& state) {
    const std::vector<std::string_view> f = comma_fields(line);
    if (!state.data_seen && !f.empty() && lower(f[0]) == "timestamp") return std::nullopt;
    // The format quotes no field: a quote that is not closed in its field would have held
    // commas, and the fields after it are not what they seem.
    for (const std::string_view field : f)
        if (std::count(field.begin(), field.end(), '"') % 2 != 0)
            throw BadLine{"field " + quoted(field) + " opens a quote it does not close"};
    expect_fields(f, 7);
    Record r;
    const uint64_t ticks = whole("timestamp", f[0]);
    if (ticks > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        throw BadLine{"timestamp " + quoted(f[0]) + " is out of range"};
    r.time = static_cast<int64_t>(ticks);
    r.device.major = whole("disk number", f[2]);
    // The format writes the type as Read or Write, and only so.
    if (f[3] != "Read" && f[3] != "Write")
        throw BadLine{"type " + quoted(f[3]) + " is neither Read nor Write"};
    r.op = f[3] == "Read" ? Op::read : Op::write;
    bytes_to_sectors(whole("offset", f[4]), whole("size", f[5]), r);
    return r;
}

bool hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<Record> disksim_line(std::string_view line, LineState&) {
    const std::vector<std::string_view> f = blank_fields(line, false);
    expect_fields(f, 5);
    Record r;
    r.time = fixed("time", f[0], 6);
    r.device.major = whole("device", f[1]);
    r.block = whole("block", f[2]);
    r.sectors = whole("size", f[3]);
    // DiskSim reads the flags in hexadecimal; bit 0 is the last digit's, in either base.
    std::string_view flags = f[4];
    if (flags.starts_with("0x") || flags.starts_with("0X")) flags.remove_prefix(2);
    if (flags.empty() || !std::all_of(flags.begin(), flags.end(), hex_digit))
        throw BadLine{"flags " + quoted(f[4]) + " are not a hexadecimal number"};
    // DiskSim reads them into a 64-bit word: more digits than that hold are no flags of its.
    const size_t significant = flags.find_first_not_of('0');
    if (significant != std::string_view::npos && flags.size() - significant > 16)
        throw BadLine{"flags " + quoted(f[4]) + " are wider than 64 bits"};
    const char last = flags.back();
    const int value = last <= '9' ? last - '0' : (last | 0x20) - 'a' + 10;
    r.op = value % 2 == 1 ? Op::read : Op::write;
    return r;
}

// DiskSim's validation trace: "OP BUFFER BLOCK SECTORS RESPONSE_US NEXT_US", the buffer
// action as the drive's log recorded it (Hit, Miss, Doub or Trip, as DiskSim takes them;
// no sign of a hit in most traces), the times in microseconds with decimals.
std::optional<Record> validate_line(std::string_view line, LineState&) {
    const std::vector<std::string_view> f = blank_fields(line, false);
    expect_fields(f, 6);
    Record r;
    if (f[0] != "R" && f[0] != "W")
        throw BadLine{"operation " + quoted(f[0]) + " is neither R nor W"};
    r.op = f[0] == "R" ? Op::read : Op::write;
    if (f[1] != "Hit" && f[1] != "Miss" && f[1] != "Doub" && f[1] != "Trip")
        throw BadLine{"buffer " + quoted(f[1]) + " is none of Hit, Miss, Doub and Trip"};
    r.block = whole("block", f[2]);
    r.sectors = whole("sectors", f[3]);
    if (r.sectors == 0) throw BadLine{"a request of 0 sectors"};
    r.measured = fixed("response time", f[4], 3);
    r.next = fixed("time to the next request", f[5], 3);
    return r;
}

std::string device_list(TraceFormat f, const std::set<std::pair<uint64_t, uint64_t>>& seen) {
    std::string list;
    size_t shown = 0;
    for (const auto& [major, minor] : seen) {
        if (shown++ == 8) return list + ", ...";
        list += (list.empty() ? "" : ", ") + device_text(f, Device{major, minor});
    }
    return list;
}

} // namespace

TraceFormat parse_trace_format(std::string_view text) {
    const std::string l = lower(text);
    for (size_t i = 0; i < std::size(formats); ++i)
        if (l == formats[i].name) return static_cast<TraceFormat>(i);
    throw BadInput("--from " + quoted(text) + ": not a trace format (" + trace_format_list() + ")");
}

const char* trace_format_name(TraceFormat f) {
    return info(f).name;
}

std::string trace_format_list() {
    std::string list;
    for (size_t i = 0; i < std::size(formats); ++i)
        list += std::string(i == 0                        ? ""
                            : i + 1 == std::size(formats) ? " or "
                                                          : ", ") +
                formats[i].name;
    return list;
}

std::string trace_device_help() {
    std::string help;
    for (const FormatInfo& f : formats)
        if (f.device) help += std::string(help.empty() ? "" : "; ") + f.name + ": " + f.device;
    return help;
}

bool trace_replays(TraceFormat f) {
    return info(f).replay;
}

Device parse_device(TraceFormat f, std::string_view text) {
    Device d;
    switch (info(f).devices) {
    case DeviceRule::pair: {
        // An option's numbers, in the options' syntax, where a trace's own field is digits.
        const size_t comma = text.find(',');
        if (comma == std::string_view::npos ||
            text::read_whole(text.substr(0, comma), d.major) != text::NumberRead::ok ||
            text::read_whole(text.substr(comma + 1), d.minor) != text::NumberRead::ok)
            throw BadInput("--device " + quoted(text) + ": a " + info(f).name +
                           " device is MAJOR,MINOR (8,0)");
        return d;
    }
    case DeviceRule::number:
        break;
    case DeviceRule::none:
        throw BadInput("--device " + quoted(text) + ": a " + info(f).name +
                       " trace is of one device");
    }
    if (text::read_whole(text, d.major) != text::NumberRead::ok)
        throw BadInput("--device " + quoted(text) + ": " + info(f).name +
                       " numbers its devices with a whole number");
    return d;
}

std::string device_text(TraceFormat f, const Device& d) {
    if (info(f).devices == DeviceRule::pair)
        return std::to_string(d.major) + "," + std::to_string(d.minor);
    return std::to_string(d.major);
}

Trace read_trace(std::istream& in, const std::string& name, TraceFormat format,
                 uint64_t capacity_blocks, std::optional<Device> device) {
    const FormatInfo& fi = info(format);
    LineReader lines(in, name);
    std::vector<Record> records;
    std::set<std::pair<uint64_t, uint64_t>> devices;
    Trace t;
    LineState state;
    bool good_seen = false; // a line of the format read without fault
    std::string_view line;
    while (lines.next(line)) {
        std::optional<Record> r;
        try {
            if (!fi.comments || !skipped_line(line)) {
                r = fi.read(line, state);
                state.data_seen = true;
            }
            good_seen = good_seen || r.has_value();
            if (r && r->sectors > capacity_blocks)
                throw BadLine{"a request of " + std::to_string(r->sectors) +
                              " sectors is larger than the disk (" +
                              std::to_string(capacity_blocks) + " blocks)"};
            // A replay runs the drive's own addresses, or nothing.
            if (r && fi.replay && r->block >= capacity_blocks)
                throw BadLine{"block " + std::to_string(r->block) + " is beyond the disk's end (" +
                              std::to_string(capacity_blocks) + " blocks)"};
            if (r && fi.replay && r->sectors > capacity_blocks - r->block)
                throw BadLine{"the request of " + std::to_string(r->sectors) +
                              " sectors at block " + std::to_string(r->block) +
                              " runs past the disk's end (" + std::to_string(capacity_blocks) +
                              " blocks)"};
        } catch (const BadLine& e) {
            if (format != TraceFormat::blkparse && !good_seen)
                lines.fail("not " + std::string(fi.article_and_title) + " trace line (" + fi.shape +
                           "): " + e.reason);
            lines.fail(e.reason);
        }
        if (!r) continue;
        if (r->sectors == 0) {
            ++t.skipped;
            continue;
        }
        devices.insert({r->device.major, r->device.minor});
        if (device && !(r->device == *device)) continue;
        records.push_back(*r);
    }
    t.lines = lines.number();

    if (format == TraceFormat::blkparse && !state.event_seen)
        throw BadInput(name + ": no blkparse event line (" + fi.shape +
                       "): is it blkparse's default text output?");
    if (records.empty() && device && !devices.empty())
        throw BadInput(name + ": no request for device " + device_text(format, *device) +
                       " (the trace has " + device_list(format, devices) + ")");
    if (records.empty())
        throw BadInput(
            name + ": no request in the trace" +
            (format == TraceFormat::blkparse ? " (no Q or D event that reads or writes)" : ""));
    if (format == TraceFormat::blkparse &&
        std::any_of(records.begin(), records.end(), [](const Record& r) { return r.issued; }))
        std::erase_if(records, [](const Record& r) { return !r.issued; });

    t.requests.reserve(records.size());
    if (fi.replay) {
        // In file order; each request's time is when the measured drive took it, the sum of
        // the responses and waits before it.
        t.measured_ms.reserve(records.size());
        t.think_ms.reserve(records.size());
        double issued_ms = 0, wait_ms = 0;
        for (const Record& r : records) {
            t.requests.push_back({issued_ms, r.block, static_cast<uint32_t>(r.sectors), r.op});
            const double measured_ms = static_cast<double>(r.measured) / fi.units_per_ms;
            t.measured_ms.push_back(measured_ms);
            t.think_ms.push_back(wait_ms);
            wait_ms = static_cast<double>(r.next) / fi.units_per_ms;
            issued_ms += measured_ms + wait_ms;
        }
        return t;
    }
    const auto earlier = [](const Record& a, const Record& b) { return a.time < b.time; };
    // Most traces are in time order already, and sorting them would cost a copy.
    if (!std::is_sorted(records.begin(), records.end(), earlier))
        std::stable_sort(records.begin(), records.end(), earlier);
    const int64_t start = records.front().time;
    for (const Record& r : records) {
        Request q;
        q.arrival_ms = static_cast<double>(r.time - start) / fi.units_per_ms;
        q.block = r.block;
        if (q.block >= capacity_blocks) {
            q.block %= capacity_blocks;
            ++t.wrapped;
        }
        if (r.sectors > capacity_blocks - q.block) {
            q.block = capacity_blocks - r.sectors;
            ++t.moved;
        }
        q.sectors = static_cast<uint32_t>(r.sectors);
        q.op = r.op;
        t.requests.push_back(q);
    }
    return t;
}

Trace read_trace(const std::string& path, TraceFormat format, uint64_t capacity_blocks,
                 std::optional<Device> device) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw BadInput(path + ": cannot read: it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BadInput(path + ": cannot open: " + std::strerror(errno));
    return read_trace(in, path, format, capacity_blocks, device);
}

std::string trace_warning(const std::string& name, const Trace& t, uint64_t capacity_blocks) {
    if (t.wrapped == 0 && t.moved == 0) return "";
    const std::string of = " of " + std::to_string(t.requests.size()) + " requests";
    std::string w = name + ": ";
    if (t.wrapped > 0)
        w += std::to_string(t.wrapped) + of + " started beyond the disk's " +
             std::to_string(capacity_blocks) + " blocks and were taken modulo its capacity";
    if (t.wrapped > 0 && t.moved > 0) w += "; ";
    if (t.moved > 0)
        w += std::to_string(t.moved) + of + " ran past the disk's end and start earlier to fit";
    return w;
}

} // namespace model
