#include "model/disk.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "model/number.h"
#include "model/reading.h"
#include "text/case.h"
#include "text/number.h"

namespace model {

namespace {

void say(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

} // namespace

std::optional<Seek> read_seek(std::string_view text, std::string* why) {
    const size_t colon = text.find(':');
    const std::string_view shape = text.substr(0, colon);
    Seek seek;
    size_t wanted = 0;
    if (shape == "linear") {
        seek.shape = Seek::Shape::linear;
        wanted = 2;
    } else if (shape == "curve") {
        seek.shape = Seek::Shape::curve;
        wanted = 5;
    } else {
        say(why, "a seek is linear:A,B or curve:A,B,C,E,THETA, not " + quoted(text));
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = colon == std::string_view::npos
                                                    ? std::vector<std::string_view>{}
                                                    : split(text.substr(colon + 1), ',');
    if (parts.size() != wanted) {
        say(why, std::string(shape) + " takes " + std::to_string(wanted) +
                     " numbers separated by commas (" +
                     (wanted == 2 ? "linear:A,B" : "curve:A,B,C,E,THETA") + "), not " +
                     quoted(text));
        return std::nullopt;
    }
    std::array<double, 5> value{};
    for (size_t i = 0; i < wanted; ++i) {
        double v = 0;
        const text::NumberRead r = text::read_decimal(parts[i], v);
        if (r == text::NumberRead::out_of_range) {
            say(why, "the seek's number " + quoted(parts[i]) + " in " + quoted(text) +
                         " is out of range (0.." + text::largest_decimal + ")");
            return std::nullopt;
        }
        if (r != text::NumberRead::ok || v < 0) {
            say(why, "the seek's numbers are decimals of 0 or more, not " + quoted(parts[i]) +
                         " in " + quoted(text));
            return std::nullopt;
        }
        value[i] = v;
    }
    seek.a = value[0];
    seek.b = value[1];
    seek.c = value[2];
    seek.e = value[3];
    seek.theta = value[4];
    return seek;
}

std::string seek_text(const Seek& seek) {
    if (seek.shape == Seek::Shape::linear)
        return "linear:" + shortest(seek.a) + "," + shortest(seek.b);
    return "curve:" + shortest(seek.a) + "," + shortest(seek.b) + "," + shortest(seek.c) + "," +
           shortest(seek.e) + "," + shortest(seek.theta);
}

uint64_t Disk::blocks() const {
    return uint64_t{cylinders} * heads * sectors;
}

Address Disk::locate(uint64_t block) const {
    const uint64_t track = block / sectors;
    return {static_cast<uint32_t>(track / heads), static_cast<uint32_t>(track % heads),
            static_cast<uint32_t>(block % sectors)};
}

// One turn a nanosecond.
constexpr double max_rpm = 6e10;

std::string check(const Disk& disk) {
    if (disk.cylinders < 1) return "cylinders must be at least 1";
    if (disk.heads < 1) return "heads must be at least 1";
    if (disk.sectors < 1) return "sectors must be at least 1";
    const uint64_t most = std::numeric_limits<uint64_t>::max();
    const uint64_t tracks = uint64_t{disk.cylinders} * disk.heads;
    if (tracks > most / disk.sectors) return "the disk holds more than 2^64 blocks";
    if (!std::isfinite(disk.rpm) || disk.rpm <= 0) return "rpm must be a number above 0";
    if (!std::isfinite(disk.overhead_ms) || disk.overhead_ms < 0)
        return "overhead must be a number of 0 ms or more";
    if (!std::isfinite(disk.phase_sectors)) return "phase must be a number of sectors";
    if (disk.start_cylinder >= disk.cylinders)
        return "the start cylinder must be one of the disk's, 0.." +
               std::to_string(disk.cylinders - 1);
    const Seek& k = disk.seek;
    for (double v : {k.a, k.b, k.c, k.e, k.theta})
        if (!std::isfinite(v) || v < 0) return "the seek's numbers must be 0 or more";
    // A platter turning faster leaves the rotational position (time over a sector's time)
    // without a digit of its fraction within a second of a run.
    if (disk.rpm > max_rpm)
        return "rpm " + shortest(disk.rpm) + " is out of range (more than 0, at most " +
               shortest_decimal(max_rpm) + ": a turn a nanosecond)";
    // Every part of a service stays a double, so that no time of a run is infinite or
    // not a number: the longest seek (each part of the curve grows with the distance),
    // and with it the overhead and a whole turn.
    const uint64_t farthest = disk.cylinders - 1;
    uint64_t short_end = farthest;
    if (k.shape == Seek::Shape::curve && k.theta >= 1 &&
        k.theta - 1 < static_cast<double>(farthest))
        short_end = static_cast<uint64_t>(std::ceil(k.theta) - 1);
    for (const uint64_t d : {short_end, farthest})
        if (!std::isfinite(k.time_ms(d)))
            return "a seek across " + std::to_string(d) + " cylinders (" + seek_text(k) +
                   ") takes more than the largest double, " + text::largest_decimal + " ms";
    const double longest = std::max(k.time_ms(short_end), k.time_ms(farthest));
    if (!std::isfinite(disk.overhead_ms + longest + disk.revolution_ms()))
        return "the overhead (" + shortest(disk.overhead_ms) + " ms), the longest seek (" +
               shortest(longest) + " ms) and a turn take more than the largest double, " +
               text::largest_decimal + " ms";
    return {};
}

namespace {

const std::array<Preset, 2> table = {{
    {"hp97560",
     "HP 97560 (C. Ruemmler and J. Wilkes, \"An introduction to disk drive modeling\", IEEE "
     "Computer 27(3), 1994)",
     {1962, 19, 72, 4002, {Seek::Shape::curve, 3.24, 0.400, 8.00, 0.008, 383}, 0, 0}},
    {"ostep",
     "the disk homework's default disk (R. and A. Arpaci-Dusseau, \"Operating Systems: Three "
     "Easy Pieces\", chapter 37)",
     {3, 1, 12, 60000.0 / 360, {Seek::Shape::linear, 0, 40, 0, 0, 0}, 0, 6.5}},
}};

} // namespace

std::span<const Preset> presets() {
    return table;
}

const Preset* find_preset(std::string_view name) {
    for (const Preset& p : table) {
        if (text::same_ignoring_case(name, p.name)) return &p;
    }
    return nullptr;
}

} // namespace model
