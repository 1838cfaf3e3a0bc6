#include "model/request_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "model/number.h"
#include "model/reading.h"

namespace model {

namespace {

constexpr std::string_view shape = "TIME_MS BLOCK SECTORS OP";

bool looks_faithful(const std::vector<std::string_view>& fields) {
    uint64_t v = 0;
    double t = 0;
    return fields.size() == 3 && parse_decimal(fields[0], t) == Parsed::ok &&
           parse_whole(fields[1], v) == Parsed::ok && parse_whole(fields[2], v) == Parsed::ok;
}

uint64_t whole_field(const LineReader& lines, std::string_view what, std::string_view text) {
    uint64_t v = 0;
    switch (parse_whole(text, v)) {
    case Parsed::ok:
        return v;
    case Parsed::out_of_range:
        lines.fail(std::string(what) + " " + quoted(text) + " is out of range");
    case Parsed::not_a_number:
        break;
    }
    lines.fail(std::string(what) + " " + quoted(text) + " is not a whole number");
}

Request request_of(const LineReader& lines, const std::vector<std::string_view>& f,
                   uint64_t capacity) {
    if (looks_faithful(f))
        lines.fail("three fields: this looks like a faithful request file (TIME_MS TRACK "
                   "SECTOR); the modelled disk reads " +
                   std::string(shape) + ", OP R or W");
    if (f.size() != 4)
        lines.fail(std::string(f.size() < 4 ? "missing field" : "extra field") + ": expected " +
                   std::string(shape) + ", found " + std::to_string(f.size()) + " fields");
    Request r;
    switch (parse_decimal(f[0], r.arrival_ms)) {
    case Parsed::ok:
        break;
    case Parsed::out_of_range:
        lines.fail("time " + quoted(f[0]) + " is out of range");
    case Parsed::not_a_number:
        lines.fail("time " + quoted(f[0]) + " is not a decimal number of milliseconds");
    }
    if (r.arrival_ms < 0 || f[0].starts_with('-'))
        lines.fail("time " + quoted(f[0]) + " is negative");
    r.block = whole_field(lines, "block", f[1]);
    const uint64_t sectors = whole_field(lines, "sectors", f[2]);
    if (f[3] == "R")
        r.op = Op::read;
    else if (f[3] == "W")
        r.op = Op::write;
    else
        lines.fail("operation " + quoted(f[3]) + " is neither R nor W");
    if (sectors == 0) lines.fail("a request of 0 sectors");
    const std::string disk = "the disk (blocks 0.." + std::to_string(capacity - 1) + ")";
    if (r.block >= capacity) lines.fail("block " + std::to_string(r.block) + " is beyond " + disk);
    if (sectors > capacity - r.block)
        lines.fail("the request of " + std::to_string(sectors) + " sectors from block " +
                   std::to_string(r.block) + " runs past the end of " + disk);
    r.sectors = static_cast<uint32_t>(sectors); // at most the capacity, checked above
    if (r.sectors != sectors) lines.fail("sectors " + quoted(f[2]) + " is out of range");
    return r;
}

} // namespace

Requests read_request_file(std::istream& in, const std::string& name, uint64_t capacity_blocks) {
    LineReader lines(in, name);
    Requests requests;
    std::string_view line;
    while (lines.next(line)) {
        const std::vector<std::string_view> f = blank_fields(line, true);
        if (f.empty()) continue;
        requests.push_back(request_of(lines, f, capacity_blocks));
    }
    if (requests.empty())
        throw BadInput(name + ": no request (one a line: " + std::string(shape) + ")");
    return requests;
}

Requests read_request_file(const std::string& path, uint64_t capacity_blocks) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw BadInput(path + ": cannot read: it is a directory");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BadInput(path + ": cannot open: " + std::strerror(errno));
    return read_request_file(in, path, capacity_blocks);
}

std::string request_line(const Request& r) {
    return shortest_decimal(r.arrival_ms) + " " + std::to_string(r.block) + " " +
           std::to_string(r.sectors) + " " + (r.op == Op::read ? "R" : "W");
}

void write_request_file(std::ostream& out, const Requests& requests) {
    out << "# " << shape << "\n";
    for (const Request& r : requests)
        out << request_line(r) << "\n";
}

} // namespace model
