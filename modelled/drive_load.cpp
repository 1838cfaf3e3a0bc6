/*
 * Turns a disk argument into a model::Drive, and a Drive back into JSON or a printed table.
 * load_drive tells a preset's name from a path, finds the preset's file in the folders given, and
 * sends JSON text to read_drive_json and other known extensions to the model library. The *_fields
 * templates pair each key with its field once, and the JSON writer, the JSON reader and most of
 * the table pass their own visitor through them, so keys and order stay in step. Reading checks
 * size and nesting first, then parses, refuses repeated keys, and only then fills the record
 * through In, which carries the key's path so that a refusal can name the place. Refusals are
 * thrown as model::BadInput.
 */
#include "modelled/drive_load.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>
#include <type_traits>

#include "model/disk.h"
#include "model/number.h"
#include "model/reading.h"
#include "text/case.h"

namespace lab::modelled {

namespace {

using model::BadInput;
using nlohmann::json;

// The largest drive file read, and the deepest nesting of its arrays and objects.
constexpr size_t max_json_bytes = 16u << 20;
// Compared with depth_of before the parser runs, so text nested too deeply is refused without a
// document being built from it.
constexpr int max_json_depth = 16;

// Kept in lower case: is_drive_preset lowers only the name it is given, and load_drive appends
// .json to the lowered name to get the file's name.
constexpr std::array<const char*, 8> presets = {"dec_rz26",  "hp_c2247a",  "hp_c2490a",
                                                "st41601n",  "cheetah4lp", "cheetah9lp",
                                                "barracuda", "atlas_iii"};

// The words of the record's enumerations, in their numbers' order (DiskSim's numbers for
// the mapping and the sparing).
constexpr std::array<const char*, 3> mappings = {"conventional", "serpentine", "serpentine_disk"};
// A word's position is its enumerator's value, since Writer and In cast between the two:
// "sectors_per_zone" is 9. Inserting or reordering words without the same change in the
// enumeration would give existing files another meaning.
constexpr std::array<const char*, 11> sparings = {"none",
                                                  "tracks_per_zone",
                                                  "sectors_per_cylinder",
                                                  "sectors_per_track",
                                                  "sectors_per_cylinder_end",
                                                  "sectors_per_cylinder_front",
                                                  "sectors_per_cylinder_front_more",
                                                  "sectors_at_disk_end",
                                                  "sectors_per_range",
                                                  "sectors_per_zone",
                                                  "sectors_per_zone_more"};
constexpr std::array<const char*, 3> accesses = {"track_switch_plus_rotation", "average_rotation",
                                                 "constant"};
constexpr std::array<const char*, 7> seeks = {"extracted", "hpl",      "hplplus10", "linear",
                                              "curve",     "constant", "formula"};

// Every scalar field of the record with its key, for the writer and the reader alike: D is
// Drive or const Drive, f is called with (key, field).
template <class D, class F> void drive_fields(D& d, F&& f) {
    // The key is the file format and the member's name is not: renaming a key makes files already
    // written fail as holding an unknown key, while renaming a member changes nothing outside. The
    // order here is the order of writing and of the table's rows.
    f("name", d.name);
    f("source", d.source);
    f("cylinders", d.cylinders);
    f("surfaces", d.surfaces);
    f("block_count", d.block_count);
    f("mapping", d.mapping);
    f("sparing", d.sparing);
    f("sparing_range_cylinders", d.sparing_range);
    f("access", d.access);
    f("constant_access_ms", d.constant_access_ms);
    f("head_switch_ms", d.head_switch_ms);
    f("write_settle_ms", d.write_settle_ms);
    f("rpm", d.rpm);
    f("bulk_sector_ms", d.bulk_sector_ms);
    f("bus_read_block_ms", d.bus_read_block_ms);
    f("bus_write_block_ms", d.bus_write_block_ms);
    f("hold_bus_read", d.hold_bus_read);
    f("hold_bus_write", d.hold_bus_write);
    f("never_disconnect", d.never_disconnect);
    f("queue_length", d.queue_length);
}

// The lists slips and defects are handled beside this visitor by the writer and the reader.
// drive_table lays its zone columns out by hand, so a field added here reaches the drive file but
// not the table.
template <class Z, class F> void zone_fields(Z& z, F&& f) {
    f("first_cylinder", z.first_cylinder);
    f("last_cylinder", z.last_cylinder);
    f("blocks_per_track", z.blocks_per_track);
    f("first_block_offset_sectors", z.first_block_offset);
    f("empty_front_blocks", z.empty_front);
    f("track_skew_sectors", z.track_skew);
    f("cylinder_skew_sectors", z.cylinder_skew);
    f("spares", z.spares);
}

// Covers the scalars only. The coefficient arrays, the formula and the distance table are written,
// read and printed by separate code, which has to name their keys itself.
template <class S, class F> void seek_fields(S& s, F&& f) {
    f("kind", s.kind);
    f("single_cylinder_ms", s.single_cylinder_ms);
    f("average_ms", s.average_ms);
    f("full_strobe_ms", s.full_strobe_ms);
    f("constant_ms", s.constant_ms);
}

template <class O, class F> void overhead_fields(O& o, F&& f) {
    // Indexed as [write][hit][after a write], in step with o.command: op 1, hit 0, after 1 picks
    // "write_miss_after_write_ms". Swapping two loops or two rows would tie times to the wrong
    // keys.
    static constexpr const char* command[2][2][2] = {
        {{"read_miss_after_read_ms", "read_miss_after_write_ms"},
         {"read_hit_after_read_ms", "read_hit_after_write_ms"}},
        {{"write_miss_after_read_ms", "write_miss_after_write_ms"},
         {"write_hit_after_read_ms", "write_hit_after_write_ms"}}};
    for (int op = 0; op < 2; ++op)
        for (int hit = 0; hit < 2; ++hit)
            for (int after = 0; after < 2; ++after)
                f(command[op][hit][after], o.command[op][hit][after]);
    f("per_request_ms", o.per_request_ms);
    f("time_scale", o.time_scale);
    f("read_completion_ms", o.read_completion_ms);
    f("write_completion_ms", o.write_completion_ms);
    f("data_preparation_ms", o.data_preparation_ms);
    f("first_reselect_ms", o.first_reselect_ms);
    f("other_reselect_ms", o.other_reselect_ms);
    f("read_disconnect_after_read_ms", o.read_disconnect_after_read_ms);
    f("read_disconnect_after_write_ms", o.read_disconnect_after_write_ms);
    f("write_disconnect_ms", o.write_disconnect_ms);
    f("extra_write_disconnect", o.extra_write_disconnect);
    f("extradisc_command_ms", o.extradisc_command_ms);
    f("extradisc_disconnect_ms", o.extradisc_disconnect_ms);
    f("extradisc_inter_disconnect_ms", o.extradisc_inter_disconnect_ms);
    f("extradisc_second_disconnect_ms", o.extradisc_second_disconnect_ms);
    f("extradisc_seek_delta_ms", o.extradisc_seek_delta_ms);
    f("minimum_seek_delay_ms", o.minimum_seek_delay_ms);
}

// The writer, the reader and the table all run through this list, so one line here is enough to
// add a scalar of the cache to the three of them.
template <class C, class F> void cache_fields(C& c, F&& f) {
    f("enable", c.enable);
    f("segments", c.segments);
    f("segment_blocks", c.segment_blocks);
    f("max_write_segments", c.max_write_segments);
    f("separate_write_segment", c.separate_write_segment);
    f("low_water_fraction", c.low_water);
    f("high_water_fraction", c.high_water);
    f("watermark_by_request_size", c.watermark_by_request_size);
    f("sector_by_sector", c.sector_by_sector);
    f("continuous_read", c.continuous_read);
    f("read_ahead_min_blocks", c.read_ahead_min);
    f("read_ahead_max_blocks", c.read_ahead_max);
    f("read_ahead_over_requested", c.read_ahead_over_requested);
    f("read_ahead_on_idle_hit", c.read_ahead_on_idle_hit);
    f("read_any_free_blocks", c.read_any_free_blocks);
    f("fast_write", c.fast_write);
    f("immediate_read", c.immediate_read);
    f("immediate_write", c.immediate_write);
    f("combine_sequential_writes", c.combine_sequential_writes);
    f("stop_prefetch_in_sector", c.stop_prefetch_in_sector);
    f("disconnect_write_if_seek", c.disconnect_write_if_seek);
    f("write_hit_stop_prefetch", c.write_hit_stop_prefetch);
    f("read_directly_to_buffer", c.read_directly_to_buffer);
    f("immediate_partial_hit", c.immediate_partial_hit);
    f("read_hits_on_write_data", c.read_hits_on_write_data);
    f("almost_read_hits", c.almost_read_hits);
    f("sneaky_full_read_hits", c.sneaky_full_read_hits);
    f("sneaky_partial_read_hits", c.sneaky_partial_read_hits);
    f("sneaky_intermediate_read_hits", c.sneaky_intermediate_read_hits);
    f("write_prebuffering", c.write_prebuffering);
    f("preseeking", c.preseeking);
}

// Chosen at compile time by the enumeration's type. A new enumeration in the record needs its
// branch here before Writer::text and In::read can handle it.
template <class E> constexpr std::span<const char* const> words_of() {
    if constexpr (std::is_same_v<E, model::Mapping>) return mappings;
    if constexpr (std::is_same_v<E, model::Sparing>) return sparings;
    if constexpr (std::is_same_v<E, model::AccessTime>) return accesses;
    if constexpr (std::is_same_v<E, model::DriveSeek::Kind>) return seeks;
}

// ---- writing

std::string quoted_json(const std::string& s) {
    // Dumps on one line and leaves non-ASCII characters as they are. The replace handler puts a
    // replacement character where the bytes are not valid UTF-8; the library's default would throw
    // instead.
    return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Serves as the visitor of the *_fields templates and appends straight to out. The indent grows by
// two spaces a level, and first says that nothing has been written yet in the innermost open
// bracket.
struct Writer {
    std::string out;
    std::string indent = "  ";
    bool first = true;

    // The comma goes before a member rather than after it, so the last member of a bracket needs
    // no special case.
    void key(const char* k) {
        out += first ? "\n" : ",\n";
        first = false;
        out += indent + "\"" + k + "\": ";
    }
    template <class T> void operator()(const char* k, const T& v) {
        key(k);
        out += text(v);
    }
    // These plain overloads win over the template below on an exact match. Without the one for
    // bool, a flag would reach std::to_string and come out as 1 or 0, which In::read refuses for a
    // flag.
    static std::string text(const std::string& v) { return quoted_json(v); }
    static std::string text(bool v) { return v ? "true" : "false"; }
    static std::string text(double v) { return model::shortest(v); }
    // An empty optional is written as null rather than left out, and the reader turns null back
    // into an empty optional, so the state survives a round trip even where the record's default
    // holds a value.
    static std::string text(const std::optional<double>& v) {
        return v ? model::shortest(*v) : "null";
    }
    // Takes the enumerations and the whole numbers. An enumeration is written as its word, so its
    // value must be one that the word list covers.
    template <class T> static std::string text(const T& v) {
        if constexpr (std::is_enum_v<T>)
            return quoted_json(words_of<T>()[static_cast<size_t>(v)]);
        else
            return std::to_string(v);
    }
    // The key is written at the outer level before the indent grows, and first is set again so
    // that the first member inside gets no comma.
    void open(const char* k, char bracket) {
        key(k);
        out += bracket;
        indent += "  ";
        first = true;
    }
    // Each call must match one open, as it takes back the two spaces added there. The bracket just
    // closed is itself a member of the outer level, so first becomes false and whatever follows
    // gets a comma.
    void close(char bracket) {
        indent.resize(indent.size() - 2);
        out += "\n" + indent + bracket;
        first = false;
    }
};

// Gives "[1, 2]" on one line, and "[]" for an empty list.
template <class T> std::string list_text(const std::vector<T>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + Writer::text(v[i]);
    return s + "]";
}

// ---- reading

// A JSON value with its key's path for the messages ("zones[2].blocks_per_track").
class In {
  public:
    // Only the path is copied. The JSON value and the file's name are held by reference, so both
    // must outlive this object and the ones made from it by at and item.
    In(const json& v, std::string path, const std::string& file)
        : v_(v), path_(std::move(path)), file_(file) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw BadInput(file_ + ": " + (path_.empty() ? "" : path_ + ": ") + what);
    }
    const json& value() const { return v_; }

    // The library's at throws its own exception for an absent key, not a BadInput with a path, so
    // callers first make sure that the key is there.
    In at(const char* key) const {
        return In(v_.at(key), path_.empty() ? key : path_ + "." + key, file_);
    }
    // Indexes count from 0 in the path and are not checked here; callers take them from
    // array().size() or check the size beforehand.
    In item(size_t i) const { return In(v_[i], path_ + "[" + std::to_string(i) + "]", file_); }

    // Returns the value once its type is checked, so a caller can go on with contains or items in
    // the same expression.
    const json& object() const {
        if (!v_.is_object()) fail("expected an object { ... }");
        return v_;
    }
    const json& array() const {
        if (!v_.is_array()) fail("expected an array [ ... ]");
        return v_;
    }

    void read(std::string& s) const {
        if (!v_.is_string()) fail("expected a string");
        s = v_.get<std::string>();
    }
    void read(bool& b) const {
        if (!v_.is_boolean()) fail("expected true or false");
        b = v_.get<bool>();
    }
    // A JSON integer is accepted too, so 7200 and 7200.0 read alike. Text such as "7200" in quotes
    // is refused.
    void read(double& d) const {
        if (!v_.is_number() || !std::isfinite(v_.get<double>())) fail("expected a number");
        d = v_.get<double>();
    }
    // An explicit null empties the field, whereas an absent key never gets here and leaves the
    // record's default in place.
    void read(std::optional<double>& d) const {
        if (v_.is_null()) {
            d.reset();
            return;
        }
        double x = 0;
        read(x);
        d = x;
    }
    // Reads enumerations and whole numbers; strings, flags and doubles have their own overloads
    // above.
    template <class T> void read(T& t) const {
        if constexpr (std::is_enum_v<T>) {
            const auto words = words_of<T>();
            std::string w;
            if (v_.is_string()) w = v_.get<std::string>();
            // The match is exact, case included, and the index found becomes the value:
            // "serpentine" gives mapping 1. A number or a null matches no word and ends in the
            // same message with the choices.
            for (size_t i = 0; i < words.size(); ++i)
                if (w == words[i]) {
                    t = static_cast<T>(i);
                    return;
                }
            std::string all;
            for (const char* x : words)
                all += (all.empty() ? "" : ", ") + std::string(x);
            fail("expected one of " + all);
        } else {
            // The limits come from the field's own type, so a uint32_t takes 4294967295 and
            // refuses 4294967296 with the range in the message, rather than wrapping to 0.
            const auto least = std::numeric_limits<T>::min();
            const auto most = std::numeric_limits<T>::max();
            const std::string range = std::to_string(least) + ".." + std::to_string(most);
            // The parser stores a number without a minus sign as unsigned. Comparing in uint64_t
            // keeps the upper half of a 64-bit field's range, which int64_t could not hold.
            if (v_.is_number_unsigned() && v_.get<uint64_t>() <= static_cast<uint64_t>(most)) {
                t = static_cast<T>(v_.get<uint64_t>());
                return;
            }
            // Reached by negative numbers, and by those too large for the test above. Neither test
            // admits a value with a fraction or an exponent, so 3.0 is refused for a whole number.
            if (v_.is_number_integer() && v_.get<int64_t>() >= static_cast<int64_t>(least) &&
                v_.get<int64_t>() <= static_cast<int64_t>(most) &&
                (v_.get<int64_t>() >= 0 || std::is_signed_v<T>)) {
                t = static_cast<T>(v_.get<int64_t>());
                return;
            }
            fail("expected a whole number in " + range);
        }
    }

  private:
    const json& v_;
    std::string path_;
    const std::string& file_;
};

// An object's keys read through a field visitor: a key absent keeps the record's default,
// a key the file format does not have is refused.
template <class Visit>
void read_object(const In& in, Visit&& visit, std::initializer_list<const char*> others = {}) {
    const json& o = in.object();
    // Starts with the keys that the caller reads itself; they are allowed here but not read.
    std::vector<std::string> known(others.begin(), others.end());
    // One pass does two jobs: it reads each field whose key is present, and it notes the key as
    // known whether present or not. The search for unknown keys therefore has to come after it.
    visit([&](const char* key, auto& field) {
        known.emplace_back(key);
        if (o.contains(key)) in.at(key).read(field);
    });
    // A misspelt "blocks_per_trak" stops the reading here; otherwise blocks_per_track would
    // silently keep its default.
    for (const auto& [k, v] : o.items()) {
        bool found = false;
        for (const std::string& x : known)
            found = found || x == k;
        if (!found) in.fail("unknown key " + model::quoted(k));
    }
}

// Each element goes through In::read, so a wrong one is reported with its index, as in
// "zones[0].slips[3]". An empty array gives an empty list.
template <class T> std::vector<T> read_list(const In& in) {
    std::vector<T> out;
    const json& a = in.array();
    out.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        in.item(i).read(out[i]);
    return out;
}

// Finds the deepest nesting by counting brackets outside strings, without parsing: {"a[": [1]}
// gives 2, as the bracket in the key is skipped. Unmatched closing brackets can take depth below
// 0, which does no harm because the parser then refuses the text.
int depth_of(std::string_view text) {
    int depth = 0, most = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            most = std::max(most, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return most;
}

// The size limit goes to the reader along with the path; on failure, its reason is put behind the
// path in the exception.
std::string read_whole_file(const std::string& path) {
    std::string text, why;
    if (!model::disksim::files_on_disk()(path, max_json_bytes, text, why))
        throw BadInput(path + ": " + why);
    return text;
}

} // namespace

std::span<const char* const> drive_presets() {
    return presets;
}

bool is_drive_preset(std::string_view name) {
    // Only the argument is lowered, so "Cheetah9LP" matches cheetah9lp.
    for (const char* p : presets)
        if (text::lower_case(name) == p) return true;
    return false;
}

bool names_a_file(std::string_view value) {
    // std::filesystem counts no extension in a name whose only dot leads it, so ".json" alone is
    // taken for a preset's name.
    return value.find('/') != std::string_view::npos ||
           !std::filesystem::path(value).extension().empty();
}

std::vector<std::filesystem::path> drive_folders() {
    std::error_code error;
    // On Linux this link leads to the running executable, so the folders do not depend on the
    // working directory. If it cannot be read, the list is empty and load_drive reports a preset's
    // file as found in none of the folders.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path dir = exe.parent_path();
    // With the program in /b/bin, these are /b/bin/data/drives, /b/data/drives, /data/drives and
    // /b/share/simdisque/drives. The first one that holds the file wins.
    return {dir / "data" / "drives", dir / ".." / "data" / "drives",
            dir / ".." / ".." / "data" / "drives", dir / ".." / "share" / "simdisque" / "drives"};
}

model::DriveReading load_drive(const std::string& disk,
                               const std::vector<std::filesystem::path>& folders) {
    if (!names_a_file(disk)) {
        if (!is_drive_preset(disk)) {
            std::string names;
            for (const model::Preset& p : model::presets())
                names += std::string(names.empty() ? "" : ", ") + p.name;
            for (const char* p : presets)
                names += std::string(", ") + p;
            throw BadInput("--disk " + model::quoted(disk) + ": no such preset (" + names + ")");
        }
        // The files are named in lower case, so on a case-sensitive file system the name as typed
        // could miss its file.
        const std::string name = text::lower_case(disk);
        for (const std::filesystem::path& f : folders) {
            const std::filesystem::path file = f / (name + ".json");
            // With an error code the test gives false for a missing folder instead of throwing,
            // and the loop moves on. Once a file is found its errors are final: a later folder is
            // not tried in its place.
            std::error_code error;
            if (!std::filesystem::is_regular_file(file, error)) continue;
            model::DriveReading r;
            r.drive = read_drive_json(read_whole_file(file.string()), file.string());
            // Set after the reading, so the preset's name replaces whatever "name" the file holds.
            r.drive.name = name;
            return r;
        }
        throw BadInput("--disk " + name + ": its drive file " + name +
                       ".json is in none of the folders the presets are kept in (data/drives "
                       "beside the program, ../share/simdisque/drives)");
    }
    // Compared in the case as typed, so ".JSON" is refused. A path without an extension, such as
    // ./cheetah9lp, also gets this far and ends in the message below.
    const std::string ext = std::filesystem::path(disk).extension().string();
    if (ext == ".json") {
        model::DriveReading r;
        r.drive = read_drive_json(read_whole_file(disk), disk);
        return r;
    }
    if (ext == ".parv" || ext == ".diskspecs") return model::read_drive_file(disk);
    throw BadInput("--disk " + model::quoted(disk) +
                   ": a drive file is read by its extension: .parv or .diskspecs (DiskSim's), "
                   ".json (simdisque-lab drive show --format json)");
}

std::string drive_file_json(const model::Drive& d) {
    Writer w;
    // Writer starts with an indent of two spaces and first set, which is the state just inside
    // this outer brace.
    w.out = "{";
    w("drive_file", 1.0);
    drive_fields(d, w);
    w.open("zones", '[');
    for (const model::Zone& z : d.zones) {
        // A zone a line: its fields, its slips and its defects.
        std::string line;
        // Uses its own visitor because Writer would break the line at each key. Only the text of
        // the values is shared with it.
        zone_fields(z, [&](const char* k, const auto& v) {
            line += std::string(line.empty() ? "" : ", ") + "\"" + k + "\": " + Writer::text(v);
        });
        line += ", \"slips\": " + list_text(z.slips) + ", \"defects\": [";
        for (size_t i = 0; i < z.defects.size(); ++i)
            line += (i ? ", [" : "[") + std::to_string(z.defects[i].first) + ", " +
                    std::to_string(z.defects[i].second) + "]";
        // The "]}" closes the defects list and the zone. As this goes round Writer::key, the comma
        // and the first flag have to be handled here.
        w.out += (w.first ? "\n" : ",\n") + w.indent + "{" + line + "]}";
        w.first = false;
    }
    w.close(']');
    w.open("seek", '{');
    seek_fields(d.seek, w);
    // From here to the table come the parts that seek_fields leaves out. Their keys must match
    // those that read_drive_json lists and reads for "seek".
    w.key("hpl");
    w.out += list_text(std::vector<double>(d.seek.hpl.begin(), d.seek.hpl.end()));
    w.key("first_ten_ms");
    w.out += list_text(std::vector<double>(d.seek.first_ten.begin(), d.seek.first_ten.end()));
    w("formula", model::seek_text(d.seek.formula));
    // Each point has a line of its own, again with the comma and first kept by hand.
    w.open("table_ms", '[');
    for (const auto& [distance, ms] : d.seek.table) {
        w.out += w.first ? "\n" : ",\n";
        w.first = false;
        w.out += w.indent + "[" + std::to_string(distance) + ", " + model::shortest(ms) + "]";
    }
    w.close(']');
    w.close('}');
    w.open("overheads", '{');
    overhead_fields(d.overheads, w);
    w.close('}');
    w.open("cache", '{');
    cache_fields(d.cache, w);
    w.close('}');
    return w.out + "\n}\n";
}

model::Drive read_drive_json(std::string_view text, const std::string& name) {
    // load_drive already gives this limit to the file reader, but a caller may bring text from
    // elsewhere.
    if (text.size() > max_json_bytes)
        throw BadInput(name + ": is larger than " + std::to_string(max_json_bytes) + " bytes");
    if (depth_of(text) > max_json_depth)
        throw BadInput(name + ": arrays and objects nested more than " +
                       std::to_string(max_json_depth) + " deep");
    json j;
    // A key given twice in one object, whose first value the parser would drop without a
    // word: refused, as a DiskSim file's parameter given twice is.
    std::vector<std::set<std::string>> keys;
    std::string twice;
    // Keeps one set of keys for each object still open, so "spares" may occur in every zone but
    // not twice in one. Only the first repeat is kept for the message, and returning true keeps
    // each parsed value in the document.
    const json::parser_callback_t once = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        if (event == json::parse_event_t::key && !keys.empty() && twice.empty()) {
            if (!keys.back().insert(parsed.get<std::string>()).second)
                twice = parsed.get<std::string>();
        }
        return true;
    };
    try {
        j = json::parse(text, once);
    } catch (const json::parse_error& e) {
        size_t line = 1;
        for (size_t i = 0; i < std::min<size_t>(e.byte, text.size()); ++i)
            line += text[i] == '\n';
        std::string why = e.what();
        // The library's message opens with its own error code and position, and what follows the
        // dash is the reason. It can quote the token last read, which may be long, hence the cut
        // at 200 characters.
        const size_t dash = why.find(" - ");
        why = dash == std::string::npos ? "not JSON" : why.substr(dash + 3);
        if (why.size() > 200) why = why.substr(0, 200) + "...";
        throw BadInput(name + ":" + std::to_string(line) + ": " + why);
    } catch (const json::exception& e) {
        // A number past the largest double ("number overflow parsing '1e999'").
        std::string why = e.what();
        // This message has no dash to cut at, so only the bracketed error code is dropped. The
        // handler stands second because parse_error derives from json::exception and would be
        // caught here too.
        const size_t bracket = why.find("] ");
        if (bracket != std::string::npos) why = why.substr(bracket + 2);
        if (why.size() > 200) why = why.substr(0, 200) + "...";
        throw BadInput(name + ": " + why);
    }
    // Reported after the parse, so a syntax error anywhere in the text comes first.
    if (!twice.empty())
        throw BadInput(name + ": the key " + model::quoted(twice) +
                       " is given twice in one object");
    const In top(j, "", name);
    // Must come before the look at "drive_file", since indexing a JSON value that is not an object
    // by a key would throw the library's own exception.
    top.object();
    // The key's presence is tested first because indexing a non-const object would add the key.
    // The comparison is numeric, so 1 and 1.0 both pass.
    if (!j.contains("drive_file") || j["drive_file"] != 1)
        top.fail("not a simdisque drive file (its first key is \"drive_file\": 1)");
    model::Drive d;
    // A default taken from the file's name, "my" for x/my.json; a "name" key in the file replaces
    // it below.
    d.name = std::filesystem::path(name).stem().string();
    // Asked for by name because read_object leaves an absent key at its default without a word.
    for (const char* required : {"cylinders", "surfaces", "block_count", "rpm", "zones", "seek"})
        if (!j.contains(required)) top.fail("no " + model::quoted(required));
    // The keys in braces are parts with a structure of their own, read further down; without them
    // here they would be refused as unknown.
    read_object(top, [&](auto&& f) { drive_fields(d, f); },
                {"drive_file", "zones", "seek", "overheads", "cache"});
    const In zones = top.at("zones");
    for (size_t i = 0; i < zones.array().size(); ++i) {
        const In z = zones.item(i);
        model::Zone zone;
        read_object(z, [&](auto&& f) { zone_fields(zone, f); }, {"slips", "defects"});
        if (z.object().contains("slips")) zone.slips = read_list<uint64_t>(z.at("slips"));
        if (z.object().contains("defects")) {
            const In defects = z.at("defects");
            for (size_t k = 0; k < defects.array().size(); ++k) {
                // Read as a list first, so that a wrong number is reported by its own index and a
                // wrong length by the pair's.
                const std::vector<uint64_t> pair = read_list<uint64_t>(defects.item(k));
                if (pair.size() != 2)
                    defects.item(k).fail("expected a pair [defective, replacement]");
                zone.defects.emplace_back(pair[0], pair[1]);
            }
        }
        d.zones.push_back(std::move(zone));
    }
    const In seek = top.at("seek");
    read_object(seek, [&](auto&& f) { seek_fields(d.seek, f); },
                {"hpl", "first_ten_ms", "formula", "table_ms"});
    // For arrays whose length is set by the record: an absent key keeps the defaults, and any
    // other length is refused, which also keeps the copy within the array.
    const auto fixed = [&](const char* key, auto& array) {
        if (!seek.object().contains(key)) return;
        const std::vector<double> v = read_list<double>(seek.at(key));
        if (v.size() != array.size())
            seek.at(key).fail("expected " + std::to_string(array.size()) + " numbers");
        std::copy(v.begin(), v.end(), array.begin());
    };
    fixed("hpl", d.seek.hpl);
    fixed("first_ten_ms", d.seek.first_ten);
    if (seek.object().contains("formula")) {
        std::string f, why;
        seek.at("formula").read(f);
        // The formula is stored as text, the form seek_text gives it, and the reason it cannot be
        // read is reported under "seek.formula".
        const std::optional<model::Seek> s = model::read_seek(f, &why);
        if (!s) seek.at("formula").fail(why);
        d.seek.formula = *s;
    }
    if (seek.object().contains("table_ms")) {
        const In table = seek.at("table_ms");
        for (size_t i = 0; i < table.array().size(); ++i) {
            const In point = table.item(i);
            if (!point.value().is_array() || point.value().size() != 2)
                point.fail("expected a point [distance, ms]");
            uint32_t distance = 0;
            double ms = 0;
            point.item(0).read(distance);
            point.item(1).read(ms);
            // Distances must rise strictly: after 5, both 5 and 4 are refused. The test for 0 is
            // needed for the first point, which has no predecessor to compare with.
            if (distance == 0 || (!d.seek.table.empty() && distance <= d.seek.table.back().first))
                point.fail("expected distances rising from 1");
            if (ms < 0) point.fail("expected a time of 0 ms or more");
            d.seek.table.emplace_back(distance, ms);
        }
    }
    // Both this part and the cache may be left out, and the record's defaults then stand.
    if (j.contains("overheads"))
        read_object(top.at("overheads"), [&](auto&& f) { overhead_fields(d.overheads, f); });
    if (j.contains("cache"))
        read_object(top.at("cache"), [&](auto&& f) { cache_fields(d.cache, f); });
    return d;
}

std::string drive_table(const model::Drive& d) {
    std::string out;
    // Makes a visitor for the *_fields templates. The indent is captured by value because the
    // visitor is used after this call has returned; out is shared by reference.
    const auto row = [&](const std::string& indent) {
        return [&out, indent](const char* key, const auto& v) {
            std::string k = key;
            std::string t = Writer::text(v);
            // A word or a name as it is, without the JSON's quotes.
            if (t.size() >= 2 && t.front() == '"') t = json::parse(t).get<std::string>();
            // Values start 34 characters after the indent: "rpm" is followed by 31 spaces, and a
            // key of 34 or more by one. The labels padded by hand in the seek part have to follow
            // if this width changes.
            out += indent + k + std::string(k.size() < 34 ? 34 - k.size() : 1, ' ') + t + "\n";
        };
    };
    drive_fields(d, row(""));
    out += "zones: " + std::to_string(d.zones.size()) + "\n";
    // Aligns to the right and never cuts, so a value wider than its column pushes the rest of its
    // row along.
    const auto col = [](const std::string& t, size_t width) {
        return std::string(t.size() < width ? width - t.size() : 0, ' ') + t;
    };
    // These widths are repeated in the rows below, column by column, and must be changed in both
    // places.
    out += col("zone", 6) + col("cylinders", 15) + col("blocks/track", 14) + col("offset", 8) +
           col("front", 7) + col("track skew", 14) + col("cylinder skew", 15) + col("spares", 8) +
           col("slips", 7) + col("defects", 9) + "\n";
    for (size_t i = 0; i < d.zones.size(); ++i) {
        const model::Zone& z = d.zones[i];
        // Zones count from 1 here but from 0 in the reader's messages, so zones[2] in an error is
        // row 3.
        out += col(std::to_string(i + 1), 6) +
               col(std::to_string(z.first_cylinder) + "-" + std::to_string(z.last_cylinder), 15) +
               col(std::to_string(z.blocks_per_track), 14) +
               col(model::shortest(z.first_block_offset), 8) +
               col(std::to_string(z.empty_front), 7) + col(model::shortest(z.track_skew), 14) +
               col(model::shortest(z.cylinder_skew), 15) + col(std::to_string(z.spares), 8) +
               col(std::to_string(z.slips.size()), 7) + col(std::to_string(z.defects.size()), 9) +
               "\n";
    }
    out += "zones' columns: cylinders first-last; offset, track skew and cylinder skew in "
           "sectors; front in blocks\n";
    out += "seek:\n";
    seek_fields(d.seek, row("  "));
    // The table shows the coefficients only for the kinds named here, while drive_file_json writes
    // them whatever the kind.
    if (d.seek.kind == model::DriveSeek::Kind::hpl ||
        d.seek.kind == model::DriveSeek::Kind::hplplus10)
        out += "  hpl                               " +
               list_text(std::vector<double>(d.seek.hpl.begin(), d.seek.hpl.end())) + "\n";
    if (d.seek.kind == model::DriveSeek::Kind::hplplus10)
        out += "  first_ten_ms                      " +
               list_text(std::vector<double>(d.seek.first_ten.begin(), d.seek.first_ten.end())) +
               "\n";
    if (d.seek.kind == model::DriveSeek::Kind::formula)
        out += "  formula                           " + model::seek_text(d.seek.formula) + "\n";
    const auto& t = d.seek.table;
    out += "  table_ms                          " + std::to_string(t.size()) + " points" +
           (t.empty() ? "" : ", cylinders (distance) and ms:") + "\n";
    for (size_t i = 0; i < t.size(); ++i) {
        // Longer tables show their first five and last three points. With 9 points, i jumps from 5
        // to 6 and one point is left out; with 8, the first five and last three are already the
        // whole table, hence the limit.
        if (t.size() > 8 && i == 5) {
            out += "    ...\n";
            i = t.size() - 3;
        }
        out += "    " + std::to_string(t[i].first) + "  " + model::shortest(t[i].second) + "\n";
    }
    out += "overheads:\n";
    overhead_fields(d.overheads, row("  "));
    out += "cache:\n";
    cache_fields(d.cache, row("  "));
    return out;
}

} // namespace lab::modelled
