/*
 * Holds the table of disk options and turns a row into text for a given Disk. Each row reaches its
 * value through a pointer to a Disk member, and its kind tells which pointer to follow, so the two
 * must agree: a decimal row without its decimal pointer would follow a null one. The seek row has
 * neither and is written by seek_text.
 */
#include "model/disk_fields.h"

#include <array>
#include <cmath>
#include <string_view>

#include "model/number.h"

namespace model {

namespace {

using Kind = DiskField::Kind;

constexpr std::array fields = {
    DiskField{"--cylinders", "C", "cylinders", "cylinders", "", "# cylinders",
              "cylinders, 0..C-1 (overrides the preset's)", Kind::count, &Disk::cylinders},
    DiskField{"--heads", "H", "heads", "heads", "", "# heads", "heads, one a surface", Kind::count,
              &Disk::heads},
    DiskField{"--sectors", "S", "sectors", "sectors", "", "# sectors",
              "sectors a track, 512 bytes each", Kind::count, &Disk::sectors},
    DiskField{"--rpm", "RPM", "rpm", "rpm", "rpm", "# rpm", "revolutions a minute", Kind::decimal,
              nullptr, &Disk::rpm},
    DiskField{"--seek", "CURVE", "seek", "seek", "ms", "seek #",
              "seek time for d cylinders: linear:A,B (A + B*d ms) or curve:A,B,C,E,THETA (A + "
              "B*sqrt(d) below THETA, C + E*d from there)",
              Kind::seek},
    DiskField{"--overhead", "MS", "overhead_ms", "overhead", "ms", "overhead # ms",
              "controller time before every seek", Kind::decimal, nullptr, &Disk::overhead_ms},
    DiskField{"--phase", "SECTORS", "phase_sectors", "phase", "sectors", "phase #",
              "the sector position under the heads at time 0 (default 0: sector 0 starts under "
              "them)",
              Kind::decimal, nullptr, &Disk::phase_sectors},
};

} // namespace

std::span<const DiskField> disk_fields() {
    return fields;
}

// Matches the option exactly, dashes and case included, unlike find_preset.
const DiskField* find_disk_field(std::string_view option) {
    for (const DiskField& f : fields)
        if (option == f.option) return &f;
    return nullptr;
}

std::string field_value(const DiskField& f, const Disk& d) {
    switch (f.kind) {
    case Kind::count:
        return std::to_string(d.*f.count);
    case Kind::decimal:
        return shortest(d.*f.decimal);
    case Kind::seek:
        return seek_text(d.seek);
    }
    return {};
}

namespace {

// Six significant digits, as a table shows a figure that a division made long: 4002 rpm
// stays 4002, 10000/60 rpm is 166.667.
std::string six_digits(double v) {
    // The logarithm of 0 is minus infinity, which cannot be cast to int, so such values are
    // written as they are.
    if (v == 0 || !std::isfinite(v)) return shortest(v);
    // For 166.666... the logarithm's floor is 2 and places is 3: round(166666.67) / 1000 gives
    // 166.667. For 1234567 places is -1, and the value is divided by 10, rounded and multiplied
    // back to 1234570.
    const int places = 5 - static_cast<int>(std::floor(std::log10(std::fabs(v))));
    const double scale = std::pow(10.0, std::abs(places));
    return shortest(places >= 0 ? std::round(v * scale) / scale : std::round(v / scale) * scale);
}

} // namespace

std::string field_words(const DiskField& f, const Disk& d) {
    const std::string_view words = f.words;
    const size_t at = words.find('#');
    const std::string value =
        f.kind == Kind::decimal && f.decimal == &Disk::rpm ? six_digits(d.rpm) : field_value(f, d);
    // Each row's words need a '#': without one, npos + 1 wraps to 0 and the words would stand on
    // both sides of the value.
    std::string after(words.substr(at + 1));
    // One head, not one heads.
    if (f.kind == Kind::count && d.*f.count == 1 && after.ends_with('s')) after.pop_back();
    return std::string(words.substr(0, at)) + value + after;
}

} // namespace model
