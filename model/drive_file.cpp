/*
 * Turns a parsed DiskSim parameter file into a drive record, throwing BadInput for what it cannot
 * accept and collecting warnings for what it passes over. Control runs from read_drive_file
 * through disksim::read_params to drive_of, which picks the one disk block; read_disk then
 * descends through model, layout, zones and mechanics. A Reader wraps one block and marks the
 * parameters asked of it, so finish() must be its last call: whatever is unmarked by then is
 * warned of. One Warnings object is shared by the Readers. Other blocks are read after the disk,
 * since bus and controller costs are folded into the drive already filled in.
 */
#include "model/drive_file.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <sstream>

#include "model/reading.h"

namespace model {

namespace {

using disksim::Block;
using disksim::Document;
using disksim::Param;
using disksim::Place;
using disksim::Value;

// The warnings of one reading, each told once: a parameter warned of in every zone is
// named at its first. A file of many unknown keys is told of by its first ones.
constexpr size_t max_warnings = 50;

// Writes straight into the caller's vector, which must outlive it; the vector's own size serves as
// the count against the limit.
class Warnings {
  public:
    explicit Warnings(std::vector<std::string>& out) : out_(out) {}
    // The key decides what counts as a repeat, the text is what gets shown. Entries 1 to 50 are
    // stored as given, the 51st new key stores the closing note in place of its text, and from 51
    // entries on the first test drops whatever comes.
    void add(const std::string& key, const std::string& text) {
        if (out_.size() > max_warnings || !seen_.insert(key).second) return;
        out_.push_back(out_.size() < max_warnings
                           ? text
                           : "further warnings left out: more than " +
                                 std::to_string(max_warnings) + " keys to tell of");
    }

  private:
    std::vector<std::string>& out_;
    // Keys already told. They may be coarser than the texts: Reader::warn leaves the place out of
    // its key, so the same parameter at two places is one entry.
    std::set<std::string> seen_;
};

std::string value_text(const Value& v) {
    switch (v.kind) {
    case Value::Kind::whole:
    case Value::Kind::decimal:
    case Value::Kind::word:
        return v.text;
    case Value::Kind::list:
        return "[...]";
    case Value::Kind::block:
        return v.block->type + " {...}";
    case Value::Kind::topology:
        return v.topology->type + " " + v.topology->name + " [...]";
    }
    return "";
}

// One block's parameters taken one by one: whatever is left when it is done is either
// passed over by name or warned of as a parameter the model does not know.
class Reader {
  public:
    // Keeps references, not copies, so the document, the block and the warnings must outlive the
    // Reader. taken_ starts with one false mark for each parameter, at the same index as in
    // block.params.
    Reader(const Document& doc, const Block& block, Warnings& warnings)
        : doc_(doc), block_(block), warnings_(warnings), taken_(block.params.size()) {}

    const Block& block() const { return block_; }
    const Document& doc() const { return doc_; }
    Warnings& warnings() const { return warnings_; }
    // A block without a name is known by its type alone; a named one reads like "NAME
    // (disksim_disk)".
    std::string label() const {
        return block_.name.empty() ? block_.type : block_.name + " (" + block_.type + ")";
    }

    // Declared noreturn because need(), bad() and others end on it without a return value; it must
    // go on throwing on every path.
    [[noreturn]] void fail(const Place& place, const std::string& what) const {
        throw BadInput(doc_.where(place) + ": " + what);
    }

    // Asking is what marks a parameter as known, whether or not the caller uses its value. The
    // first match wins; a second parameter of the same name would stay unmarked and be told of by
    // finish(). Asking twice for one key is harmless, which later code relies on to fetch a place
    // for a message.
    const Param* get(std::string_view key) {
        for (size_t i = 0; i < block_.params.size(); ++i)
            if (block_.params[i].name == key) {
                taken_[i] = true;
                return &block_.params[i];
            }
        return nullptr;
    }

    // A missing key is reported at the block's own place, as there is no parameter to point at.
    const Param& need(std::string_view key) {
        if (const Param* p = get(key)) return *p;
        fail(block_.place, "block " + label() + " has no " + model::quoted(key));
    }

    [[noreturn]] void bad(const Param& p, const std::string& expected) const {
        fail(p.place, model::quoted(p.name) + " = " + model::quoted(value_text(p.value)) +
                          ": expected " + expected);
    }

    // Takes whole and decimal values alike through value.number. Range checks are left to the
    // callers.
    double number_of(const Param& p) const {
        // DiskSim's reader takes "1e5", "1." and ".5" for words, not numbers: say what it takes.
        if (!p.value.is_number())
            bad(p, "a number as DiskSim's files write them, digits with a sign and a point "
                   "between digits (0.483, -0.642), never an exponent");
        return p.value.number;
    }

    // Giving a fallback is what makes a key optional: then get() may return null and the fallback
    // is used. Without one, need() throws on a missing key, so *fallback is not reached while
    // empty. time_ms() and whole() follow the same pattern.
    double decimal(std::string_view key, std::optional<double> fallback = std::nullopt) {
        const Param* p = fallback ? get(key) : &need(key);
        return p ? number_of(*p) : *fallback;
    }

    // Not negative.
    double time_ms(std::string_view key, std::optional<double> fallback = std::nullopt) {
        const Param* p = fallback ? get(key) : &need(key);
        if (!p) return *fallback;
        const double v = number_of(*p);
        if (v < 0) bad(*p, "a time of 0 ms or more");
        return v;
    }

    // The kind must be whole, so a value parsed as a decimal is refused even if its fraction is
    // zero. Both bounds are inclusive, and callers depend on them to make their later casts fit.
    int64_t whole_of(const Param& p, int64_t least, int64_t most) const {
        if (p.value.kind != Value::Kind::whole || p.value.whole < least || p.value.whole > most)
            bad(p, "a whole number in " + std::to_string(least) + ".." + std::to_string(most));
        return p.value.whole;
    }

    int64_t whole(std::string_view key, int64_t least, int64_t most,
                  std::optional<int64_t> fallback = std::nullopt) {
        const Param* p = fallback ? get(key) : &need(key);
        return p ? whole_of(*p, least, most) : *fallback;
    }

    // The upper bound passed to whole() is UINT32_MAX and least is unsigned, so the narrowing cast
    // cannot lose anything.
    uint32_t count(std::string_view key, uint32_t least,
                   std::optional<uint32_t> fallback = std::nullopt) {
        return static_cast<uint32_t>(whole(key, least, UINT32_MAX, fallback));
    }

    // Only 0 and 1 are accepted; a 2 is an error here and not taken as true.
    bool flag(std::string_view key, std::optional<bool> fallback = std::nullopt) {
        return whole(key, 0, 1, fallback) != 0;
    }

    std::string word(std::string_view key) {
        const Param& p = need(key);
        if (p.value.kind != Value::Kind::word) bad(p, "a word");
        return p.value.text;
    }

    // The reference points into the parsed document, so a nested Reader built on it stays valid as
    // long as the document does.
    const Block& block_value(std::string_view key) {
        const Param& p = need(key);
        if (p.value.kind != Value::Kind::block) bad(p, "a block");
        return *p.value.block;
    }

    // Checks the kind only: an empty list passes, and callers that need a count or at least one
    // item test for it themselves.
    const Value& list(const Param& p) const {
        if (p.value.kind != Value::Kind::list) bad(p, "a list [ ... ]");
        return p.value;
    }

    // Keys that cannot change a run of one disk.
    void pass(std::initializer_list<std::string_view> keys) {
        // The result is dropped on purpose: get() is called for its mark, which keeps finish()
        // silent about the key. A key that is absent is no error.
        for (const std::string_view k : keys)
            get(k);
    }

    // A key the model does not use, told when its value is not the inert one.
    void inert(std::string_view key, double inert_value, const std::string& why) {
        // Silent when the key is missing or holds exactly the inert number. Any other value is
        // told of, including one that is not a number, and reading goes on.
        const Param* p = get(key);
        if (!p || (p->value.is_number() && p->value.number == inert_value)) return;
        warn(*p, why);
    }

    // The key is the block's type and the parameter's name, for instance
    // "dm_layout_g1_zone/slips", without the block's name or place; that is how a parameter
    // repeated in twenty zones yields one warning, with the place of the first.
    void warn(const Param& p, const std::string& why) {
        warnings_.add(block_.type + "/" + p.name, doc_.where(p.place) + ": " +
                                                      model::quoted(p.name) + " = " +
                                                      value_text(p.value) + ": " + why);
    }

    // Every parameter not taken: named as one the model does not know.
    void finish() {
        // Relies on the readers having asked for their keys already. Calling it earlier would
        // report known parameters as unknown ones.
        for (size_t i = 0; i < block_.params.size(); ++i)
            if (!taken_[i])
                warn(block_.params[i],
                     "not a parameter of " + block_.type + " the model knows; passed over");
    }

  private:
    const Document& doc_;
    const Block& block_;
    Warnings& warnings_;
    // Runs parallel to block_.params: taken_[i] belongs to params[i].
    std::vector<bool> taken_;
};

// Gives an empty string for a bare file name, so joining a relative path to it leaves that path as
// it was.
std::string folder_of(const std::string& file) {
    return std::filesystem::path(file).parent_path().generic_string();
}

// "Skew units": sectors (the default) or revolutions.
bool in_revolutions(Reader& r, bool fallback) {
    // The fallback lets the layout set a unit that a zone may override: read_layout passes false,
    // meaning sectors, and hands its result to zone_of as the fallback there. Any value but the
    // two words is refused.
    const Param* p = r.get("Skew units");
    if (!p) return fallback;
    if (p->value.kind == Value::Kind::word && p->value.text == "sectors") return false;
    if (p->value.kind == Value::Kind::word && p->value.text == "revolutions") return true;
    r.bad(*p, "sectors or revolutions");
}

// The sign is checked before the cast, as a negative number would otherwise turn into a huge
// unsigned one. An empty list gives an empty vector, which is how a zone without slips or defects
// is read.
std::vector<uint64_t> wholes(Reader& r, const Param& p) {
    std::vector<uint64_t> out;
    for (const Value& v : r.list(p).items) {
        if (v.kind != Value::Kind::whole || v.whole < 0)
            r.fail(v.place, model::quoted(p.name) +
                                ": expected whole numbers of 0 or more, found " +
                                model::quoted(value_text(v)));
        out.push_back(static_cast<uint64_t>(v.whole));
    }
    return out;
}

// Reads one zone block in full, including its finish(). The revolutions argument is the layout's
// unit, held by value, so a zone that overrides it does not affect the zones after it.
Zone zone_of(Reader& r, bool revolutions) {
    Zone z;
    z.first_cylinder = r.count("First cylinder number", 0);
    z.last_cylinder = r.count("Last cylinder number", 0);
    if (z.last_cylinder < z.first_cylinder)
        r.fail(r.need("Last cylinder number").place,
               "the zone's last cylinder " + std::to_string(z.last_cylinder) +
                   " is before its first " + std::to_string(z.first_cylinder));
    // At least 1, and read before the angles because the conversion below multiplies by it.
    z.blocks_per_track = r.count("Blocks per track", 1);
    // Must come before the angles are read: the lambda captures this variable by reference and
    // picks its conversion from it.
    revolutions = in_revolutions(r, revolutions);
    // DiskSim reads a skew in sectors as a whole number of them, its fraction dropped; in
    // revolutions, as a fraction of the track.
    const auto angle = [&](std::string_view key, bool required) {
        const Param* p = required ? &r.need(key) : r.get(key);
        if (!p) return 0.0;
        const double v = r.number_of(*p);
        // Written as a negated range so that a value that compares false with everything, a NaN,
        // is refused too.
        if (!(v >= 0 && v <= 1e9)) r.bad(*p, "an angle of 0 to 1000000000");
        // The result is in sectors either way. With 200 blocks per track, 0.25 revolutions become
        // 50 sectors and stay fractional where the product is; a skew of 12.7 sectors becomes 12.
        return revolutions ? v * z.blocks_per_track : std::trunc(v);
    };
    z.first_block_offset = angle("Offset of first block", true);
    z.empty_front = static_cast<uint64_t>(r.whole("Empty space at zone front", 0, INT64_MAX));
    z.track_skew = angle("Skew for track switch", false);
    z.cylinder_skew = angle("Skew for cylinder switch", false);
    z.spares = r.count("Number of spares", 0);
    z.slips = wholes(r, r.need("slips"));
    const Param& defects = r.need("defects");
    const std::vector<uint64_t> d = wholes(r, defects);
    // An odd count would leave a last place without its replacement, and the loop below, which
    // reads d[i + 1], would run past the end.
    if (d.size() % 2 != 0)
        r.bad(defects, "pairs of numbers (the defective place, then its replacement)");
    // The flat list is folded two by two: 100, 5000, 101, 5001 gives the pairs (100, 5000) and
    // (101, 5001).
    for (size_t i = 0; i < d.size(); i += 2)
        z.defects.emplace_back(d[i], d[i + 1]);
    r.finish();
    return z;
}

// The Reader passed in is that of the dm_disk block, not of the disksim_disk. d.cylinders must
// already be set, as the zones are compared with it at the end and may raise it; zones that stop
// short of it leave it alone.
void read_layout(Reader& disk, Drive& d) {
    const Block& layout = disk.block_value("Layout Model");
    // Known but unsupported generations get a message of their own, ahead of the general one for a
    // type that is not a layout at all.
    if (layout.type == "dm_layout_g2" || layout.type == "dm_layout_g4")
        disk.fail(layout.place, "the layout " + layout.type + " (DiskSim's " +
                                    (layout.type == "dm_layout_g2" ? "second" : "fourth") +
                                    " generation) is not modelled: only dm_layout_g1 is");
    if (layout.type != "dm_layout_g1")
        disk.fail(layout.place,
                  "expected a dm_layout_g1 layout, found " + model::quoted(layout.type));
    Reader r(disk.doc(), layout, disk.warnings());
    // The range given to whole() is what makes the cast to the enumeration valid; a new scheme
    // needs both the enumerator and a wider bound here. The same holds for the sparing scheme
    // below.
    d.mapping = static_cast<Mapping>(r.whole("LBN-to-PBN mapping scheme", 0, 2));
    d.sparing = static_cast<Sparing>(r.whole("Sparing scheme used", 0, 10));
    d.sparing_range = r.count("Rangesize for sparing", 1);
    const bool revolutions = in_revolutions(r, false);
    const Param& zones = r.need("Zones");
    for (const Value& v : r.list(zones).items) {
        if (v.kind != Value::Kind::block || v.block->type != "dm_layout_g1_zone")
            r.fail(v.place, "\"Zones\": expected dm_layout_g1_zone blocks, found " +
                                model::quoted(value_text(v)));
        // Each zone gets a Reader of its own for its marks, but the shared warnings, so a
        // complaint common to the zones is told once.
        Reader z(disk.doc(), *v.block, disk.warnings());
        d.zones.push_back(zone_of(z, revolutions));
    }
    if (d.zones.empty()) r.bad(zones, "one zone or more");
    // The first cylinder not yet covered by a zone. Zones must come in rising order without
    // overlap, while gaps are let through: after a zone 0..99, one starting at 99 is refused and
    // one starting at 100 or 120 is accepted.
    uint32_t next = 0;
    for (size_t i = 0; i < d.zones.size(); ++i) {
        const Zone& z = d.zones[i];
        // The loop above added one zone for each list item or threw, so index i names the same
        // zone in both lists and gives the message its place.
        const Place& at = zones.value.items[i].place;
        if (z.first_cylinder < next)
            r.fail(at, "zone " + std::to_string(i + 1) + " begins at cylinder " +
                           std::to_string(z.first_cylinder) + ", within the zone before it");
        next = z.last_cylinder + 1;
    }
    // hp_c2490a's last zone ends on cylinder 2629 of a drive said to have 2629 (0..2628):
    // the zones, which place every block, are taken as written and the drive as long as
    // they are.
    if (next > d.cylinders) {
        r.warn(r.need("Zones"),
               "the zones run to cylinder " + std::to_string(next - 1) +
                   ", past \"Number of cylinders\" = " + std::to_string(d.cylinders) +
                   "; the drive is taken to have " + std::to_string(next));
        d.cylinders = next;
    }
    r.finish();
}

// The exact length matters to the callers, which copy the result into arrays without a further
// check.
std::vector<double> numbers(Reader& r, const Param& p, size_t n) {
    std::vector<double> out;
    for (const Value& v : r.list(p).items) {
        if (!v.is_number()) r.fail(v.place, model::quoted(p.name) + ": expected numbers");
        out.push_back(v.number);
    }
    if (out.size() != n) r.bad(p, "a list of " + std::to_string(n) + " numbers");
    return out;
}

// Here too the Reader passed in is that of the dm_disk block. The file reader is used for the
// "extracted" seek type alone; the other types take their numbers from the block itself.
void read_mechanics(Reader& disk, Drive& d, const disksim::FileReader& files) {
    const Param* model = disk.get("Mechanical Model");
    if (!model)
        disk.fail(disk.block().place, "block " + disk.label() + " has no \"Mechanical Model\"");
    if (model->value.kind != Value::Kind::block) disk.bad(*model, "a block");
    const Block& mech = *model->value.block;
    if (mech.type != "dm_mech_g1")
        disk.fail(mech.place,
                  "expected a dm_mech_g1 mechanical model, found " + model::quoted(mech.type));
    Reader r(disk.doc(), mech, disk.warnings());
    // Fetched twice: once as a parameter, so that a wrong word can be reported at its place, and
    // once as a checked word. "Seek type" below is handled the same way.
    const Param& access = r.need("Access time type");
    const std::string a = r.word("Access time type");
    if (a == "trackSwitchPlusRotation")
        d.access = AccessTime::track_switch_plus_rotation;
    else if (a == "averageRotation")
        d.access = AccessTime::average_rotation;
    else if (a == "constant")
        d.access = AccessTime::constant;
    else
        r.bad(access, "constant, averageRotation or trackSwitchPlusRotation");
    // The time is required when the access type uses it. Otherwise it is only marked, so its value
    // is not even checked.
    if (d.access == AccessTime::constant)
        d.constant_access_ms = r.time_ms("Constant access time");
    else
        r.pass({"Constant access time"});

    DriveSeek& s = d.seek;
    const Param& type = r.need("Seek type");
    const std::string t = r.word("Seek type");
    // Read ahead of the seek type, so a negative value is refused whatever the type. Its absence
    // is an error for linear and curve alone, which test for it below.
    if (const Param* p = r.get("Single cylinder seek time")) {
        const double v = r.number_of(*p);
        if (v < 0) r.bad(*p, "a time of 0 ms or more");
        s.single_cylinder_ms = v;
    }
    // The keys a seek type does not read are DiskSim's own to leave aside: they cannot
    // change its run, nor ours.
    if (t == "extracted") {
        s.kind = DriveSeek::Kind::extracted;
        const Param& curve = r.need("Full seek curve");
        if (curve.value.kind != Value::Kind::word) r.bad(curve, "a file name");
        std::filesystem::path path(curve.value.text);
        // A relative name is taken from the folder of the file in which the parameter stands,
        // found through its place, and not from the working directory: "x.seek" named in
        // "disks/a.diskspecs" becomes "disks/x.seek". An absolute name is used as it is.
        if (path.is_relative())
            path = std::filesystem::path(folder_of(r.doc().files[curve.place.file])) / path;
        std::string text, why;
        // A file that cannot be had ends the reading, since this seek type has no other source of
        // times. The reader is given a size limit and fills in why for the message.
        if (!files(path.generic_string(), disksim::max_file_bytes, text, why))
            r.fail(curve.place, "\"Full seek curve\" " + model::quoted(curve.value.text) + ": " +
                                    path.generic_string() + " " + why);
        std::vector<std::string> told;
        s.table = read_seek_table(text, path.generic_string(), told);
        // These texts already carry the table's file name and line, so the text itself serves as
        // the key.
        for (const std::string& w : told)
            r.warnings().add(w, w);
        r.pass({"Average seek time", "Full strobe seek time", "HPL seek equation values",
                "First ten seek times", "Constant seek time"});
    } else if (t == "hpl" || t == "hplplus10") {
        // Both types share the six equation values; hplplus10 also needs a table of exactly ten
        // times, which plain hpl marks as known and ignores.
        s.kind = t == "hpl" ? DriveSeek::Kind::hpl : DriveSeek::Kind::hplplus10;
        const std::vector<double> v = numbers(r, r.need("HPL seek equation values"), 6);
        std::copy(v.begin(), v.end(), s.hpl.begin());
        if (s.kind == DriveSeek::Kind::hplplus10) {
            const std::vector<double> ten = numbers(r, r.need("First ten seek times"), 10);
            std::copy(ten.begin(), ten.end(), s.first_ten.begin());
        } else {
            r.pass({"First ten seek times"});
        }
        r.pass({"Average seek time", "Full strobe seek time", "Full seek curve",
                "Constant seek time"});
    } else if (t == "linear" || t == "curve") {
        s.kind = t == "linear" ? DriveSeek::Kind::linear : DriveSeek::Kind::curve;
        // Called for its failure alone: the value is known to be missing here, so need() throws
        // with the usual message. The average and full strobe times are required as well.
        if (!s.single_cylinder_ms) r.need("Single cylinder seek time");
        s.average_ms = r.time_ms("Average seek time");
        s.full_strobe_ms = r.time_ms("Full strobe seek time");
        r.pass({"Full seek curve", "HPL seek equation values", "First ten seek times",
                "Constant seek time"});
    } else if (t == "constant") {
        s.kind = DriveSeek::Kind::constant;
        s.constant_ms = r.time_ms("Constant seek time");
        r.pass({"Average seek time", "Full strobe seek time", "Full seek curve",
                "HPL seek equation values", "First ten seek times"});
    } else {
        r.bad(type, "extracted, hpl, hplplus10, linear, curve or constant");
    }
    // Read as a plain decimal, so unlike the head switch time beside it this one may be negative.
    d.write_settle_ms = r.decimal("Add. write settling delay");
    d.head_switch_ms = r.time_ms("Head switch time");
    const Param& rpm = r.need("Rotation speed (in rpms)");
    d.rpm = r.number_of(rpm);
    // Zero is refused along with negative values, and the negated test also catches a NaN.
    if (!(d.rpm > 0) || d.rpm > 1e6)
        r.bad(rpm, "revolutions a minute, more than 0 and at most 1000000");
    r.inert("Percent error in rpms", 0,
            "the rotation speed is not drawn at random about the rpm; the run takes the rpm as "
            "given");
    r.finish();
}

// dm_disk: the geometry, the layout and the mechanics.
void read_model(Reader& disk, Drive& d, const disksim::FileReader& files) {
    const Block& model = disk.block_value("Model");
    if (model.type != "dm_disk")
        disk.fail(model.place,
                  "\"Model\": expected a dm_disk block, found " + model::quoted(model.type));
    Reader r(disk.doc(), model, disk.warnings());
    // These sizes come first because read_layout compares its zones with d.cylinders and may
    // extend it.
    d.cylinders = r.count("Number of cylinders", 1);
    d.surfaces = r.count("Number of data surfaces", 1);
    d.block_count = static_cast<uint64_t>(r.whole("Block count", 1, INT64_MAX));
    read_layout(r, d);
    read_mechanics(r, d, files);
    // Both calls above ask for their block through this Reader, so "Layout Model" and "Mechanical
    // Model" are marked by now.
    r.finish();
}

// Reads from the disk block's own Reader, as read_overheads does, and so leaves finish() to
// read_disk. Most keys are required: a file without one of them is refused and not given a
// default.
void read_cache(Reader& r, Drive& d) {
    Cache& c = d.cache;
    c.enable = static_cast<uint32_t>(r.whole("Enable caching in buffer", 0, 2));
    c.segments = r.count("Number of buffer segments", 0);
    c.segment_blocks = r.count("Segment size (in blks)", 0);
    c.max_write_segments = r.count("Maximum number of write segments", 0);
    c.separate_write_segment = r.flag("Use separate write segment");
    c.low_water = r.decimal("Low (write) water mark");
    c.high_water = r.decimal("High (read) water mark");
    c.watermark_by_request_size = r.flag("Set watermark by reqsize");
    // The one flag in this run of keys with a fallback: a file that does not mention it gets true.
    c.sector_by_sector = r.flag("Calc sector by sector", true);
    c.continuous_read = static_cast<uint32_t>(r.whole("Buffer continuous read", 0, 4));
    c.read_ahead_min = r.count("Minimum read-ahead (blks)", 0);
    c.read_ahead_max = r.count("Maximum read-ahead (blks)", 0);
    // The one signed setting here, with -1, 0 and 1 accepted, hence the signed cast.
    c.read_ahead_over_requested = static_cast<int32_t>(r.whole("Read-ahead over requested", -1, 1));
    c.read_ahead_on_idle_hit = r.flag("Read-ahead on idle hit");
    c.fast_write = static_cast<uint32_t>(r.whole("Fast write level", 0, 2));
    c.immediate_read = r.flag("Immediate buffer read");
    c.immediate_write = r.flag("Immediate buffer write");
    c.combine_sequential_writes = r.flag("Combine seq writes");
    c.stop_prefetch_in_sector = r.flag("Stop prefetch in sector");
    c.disconnect_write_if_seek = r.flag("Disconnect write if seek");
    c.write_hit_stop_prefetch = r.flag("Write hit stop prefetch");
    c.read_directly_to_buffer = r.flag("Read directly to buffer");
    c.immediate_partial_hit = r.flag("Immed transfer partial hit");
    c.read_hits_on_write_data = r.flag("Allow read hits on write data");
    c.almost_read_hits = r.flag("Allow almost read hits");
    // Kept in the record, but not modelled: none of the eight measured drives sets them.
    const auto unmodelled = [&](std::string_view key, bool& field, const char* what) {
        const Param* p = r.get(key);
        if (!p) return;
        field = r.whole_of(*p, 0, 1) != 0;
        if (field) r.warn(*p, std::string(what) + " not modelled; the run serves as with 0");
    };
    unmodelled("Allow sneaky full read hits", c.sneaky_full_read_hits, "sneaky full read hits are");
    unmodelled("Allow sneaky partial read hits", c.sneaky_partial_read_hits,
               "sneaky partial read hits are");
    unmodelled("Allow sneaky intermediate read hits", c.sneaky_intermediate_read_hits,
               "sneaky intermediate read hits are");
    unmodelled("Allow write prebuffering", c.write_prebuffering, "write prebuffering is");
    unmodelled("Read any free blocks", c.read_any_free_blocks, "reading any free blocks is");
    if (const Param* p = r.get("Preseeking level")) {
        // The level is stored even though the run does not act on it; levels 1 and 2 draw the
        // warning.
        c.preseeking = static_cast<uint32_t>(r.whole_of(*p, 0, 2));
        if (c.preseeking != 0) r.warn(*p, "preseeking is not modelled; the run serves as with 0");
    }
}

void read_overheads(Reader& r, Drive& d) {
    Overheads& o = d.overheads;
    // Indexed by request (0 read, 1 write), then miss or hit, then the kind of request before it
    // (0 read, 1 write). So [1][0][1] is "Write miss over. after write". The loops below pass the
    // same three answers to o.at() as booleans, so the order here must match its arguments.
    static constexpr const char* command[2][2][2] = {
        {{"Read miss over. after read", "Read miss over. after write"},
         {"Read hit over. after read", "Read hit over. after write"}},
        {{"Write miss over. after read", "Write miss over. after write"},
         {"Write hit over. after read", "Write hit over. after write"}}};
    for (int op = 0; op < 2; ++op)
        for (int hit = 0; hit < 2; ++hit)
            for (int after = 0; after < 2; ++after)
                o.at(op == 1, hit == 1, after == 1) = r.time_ms(command[op][hit][after]);
    o.per_request_ms = r.time_ms("Per-request overhead time");
    o.time_scale = r.decimal("Time scale for overheads");
    // Zero is accepted as a factor. The second need() only supplies the place for the message.
    if (o.time_scale < 0) r.bad(r.need("Time scale for overheads"), "a factor of 0 or more");
    o.read_completion_ms = r.time_ms("Read completion overhead");
    o.write_completion_ms = r.time_ms("Write completion overhead");
    o.data_preparation_ms = r.time_ms("Data preparation overhead");
    o.first_reselect_ms = r.time_ms("First reselect overhead");
    o.other_reselect_ms = r.time_ms("Other reselect overhead");
    o.read_disconnect_after_read_ms = r.time_ms("Read disconnect afterread");
    o.read_disconnect_after_write_ms = r.time_ms("Read disconnect afterwrite");
    o.write_disconnect_ms = r.time_ms("Write disconnect overhead");
    o.extra_write_disconnect = r.flag("Extra write disconnect");
    o.extradisc_command_ms = r.time_ms("Extradisc command overhead");
    o.extradisc_disconnect_ms = r.time_ms("Extradisc disconnect overhead");
    o.extradisc_inter_disconnect_ms = r.time_ms("Extradisc inter-disconnect delay");
    o.extradisc_second_disconnect_ms = r.time_ms("Extradisc 2nd disconnect overhead");
    o.extradisc_seek_delta_ms = r.time_ms("Extradisc seek delta");
    o.minimum_seek_delay_ms = r.time_ms("Minimum seek delay");
}

// disksim_disk: the drive's controller, cache and model.
Drive read_disk(const Document& doc, const Block& disk_block, Warnings& warnings,
                const disksim::FileReader& files) {
    Drive d;
    d.name = disk_block.name;
    Reader r(doc, disk_block, warnings);
    read_model(r, d, files);
    read_overheads(r, d);
    read_cache(r, d);
    d.bulk_sector_ms = r.time_ms("Bulk sector transfer time");
    d.hold_bus_read = r.flag("Hold bus entire read xfer");
    d.hold_bus_write = r.flag("Hold bus entire write xfer");
    d.never_disconnect = r.flag("Never disconnect");
    // At least 1, so a drive that could hold no request is refused.
    d.queue_length = r.count("Max queue length", 1);
    // The drive's own queue orders requests only when it holds more than one; the run's
    // order is the policy's (--policies), and the exported layout hint is for a host's
    // scheduler, "not used by the disk itself".
    r.pass({"Scheduler", "Print stats", "Avg sectors per cylinder"});
    r.finish();
    return d;
}

// A bus's or a controller's block transfer time, and what it leaves aside.
struct Path {
    const Block* bus = nullptr;
    const Block* controller = nullptr;
};

// Goes from an instance's name, as the topology uses it, to the block it was made from. Null means
// that no instance bears the name, and drive_of tests for it.
const Block* spec_of(const Document& doc, const std::string& instance) {
    for (const disksim::Instance& i : doc.instances)
        for (const std::string& n : i.names)
            if (n == instance) return doc.find_block(i.source_block);
    return nullptr;
}

// The disk's parents in the topology: the bus it hangs on, and that bus's controller.
bool find_path(const Document& doc, const disksim::Topology& t, const std::string& disk,
               std::vector<const disksim::Topology*>& above) {
    // Depth-first search. On success, above holds the ancestors from the outermost to the direct
    // parent, without the disk: for driver, controller, bus and disk it is {driver, controller,
    // bus}. On failure each level removes what it pushed, so the vector is as it was before the
    // call.
    if (t.name == disk) return true;
    above.push_back(&t);
    for (const disksim::Topology& c : t.children)
        if (find_path(doc, c, disk, above)) return true;
    above.pop_back();
    return false;
}

// Blocks are recognised as the disk's bus or controller by address, so both pointers must lead
// into the same document as b. Either may be null, and then no block matches it.
void read_other(const Document& doc, const Block& b, const Block* disk_bus,
                const Block* disk_controller, Warnings& warnings, Drive& d) {
    Reader r(doc, b, warnings);
    if (b.type == "disksim_global" || b.type == "disksim_stats" || b.type == "disksim_logorg" ||
        b.type == "disksim_pf" || b.type == "disksim_synthio" || b.type == "disksim_iosim" ||
        b.type == "disksim_syncset" || b.type == "dm_disk") {
        // Seeds, statistics switches, a one-disk organisation, the synthetic workload (the
        // options give the requests), a model defined beside its disk: nothing of a run.
        return;
    }
    if (b.type == "disksim_iodriver") {
        r.inert("Constant access time", 0,
                "the driver's constant access time is not modelled; the drive's mechanics serve");
        r.pass({"type", "Scheduler", "Use queueing in subsystem"});
    } else if (b.type == "disksim_bus") {
        const bool disks = &b == disk_bus;
        r.inert("Arbitration time", 0, "bus arbitration is not modelled; it costs nothing");
        if (disks) {
            const double read = r.time_ms("Read block transfer time");
            const double write = r.time_ms("Write block transfer time");
            // The larger time is kept, with an unset one counting as 0, so it does not matter
            // whether the bus or the controller comes first in the file. A bus at 0.02 ms and a
            // controller at 0.03 ms give 0.03 both ways round.
            d.bus_read_block_ms = std::max(read, d.bus_read_block_ms.value_or(0));
            d.bus_write_block_ms = std::max(write, d.bus_write_block_ms.value_or(0));
        } else {
            const char* why = "only the disk-side bus's transfers are modelled";
            r.inert("Read block transfer time", 0, why);
            r.inert("Write block transfer time", 0, why);
        }
        r.pass({"type", "Arbitration type", "Print stats"});
    } else if (b.type == "disksim_ctlr") {
        // A block crosses the disk's bus at the slowest of the disk's, the bus's and the
        // controller's block times (the manual's rule), so the controller's is folded in.
        if (&b == disk_controller) {
            // Optional here, unlike the transfer times of the bus: a controller that does not
            // state it counts as 0 and leaves the bus's times as they are.
            const double bulk = r.time_ms("Bulk sector transfer time", 0.0);
            d.bus_read_block_ms = std::max(bulk, d.bus_read_block_ms.value_or(0));
            d.bus_write_block_ms = std::max(bulk, d.bus_write_block_ms.value_or(0));
        } else {
            r.inert("Bulk sector transfer time", 0, "only the disk's controller is modelled");
        }
        r.inert("type", 1, "only a pass-through controller (type 1) is modelled");
        r.inert("Scale for delays", 0, "the controller's delays are not modelled");
        r.pass({"Maximum queue length", "Print stats", "Scheduler", "Max per-disk pending count"});
        if (const Param* p = r.get("Cache"))
            r.warn(*p, "a controller's cache is not modelled; passed over");
    } else if (b.type == "disksim_disk") {
        return; // a disk not instantiated
    } else {
        // Keyed by type, so several blocks of one unknown type give one warning. Returning here
        // skips finish(), which would add a line for each of their parameters.
        warnings.add("block/" + b.type, doc.where(b.place) + ": block " + r.label() +
                                            ": not a block the model knows; passed over");
        return;
    }
    r.finish();
}

// For faults of the whole system, which have no single place: the message names the first file of
// the document.
[[noreturn]] void refuse(const Document& doc, const std::string& what) {
    throw BadInput(doc.files.front() + ": " + what);
}

} // namespace

// Reads lines of "DISTANCE, MS" with an optional third number. Distances must rise strictly, so
// the table comes out sorted and free of duplicates; a line out of order is an error and is not
// sorted in.
std::vector<std::pair<uint32_t, double>> read_seek_table(std::string_view text,
                                                         const std::string& name,
                                                         std::vector<std::string>& warnings) {
    std::istringstream in{std::string(text)};
    LineReader lines(in, name);
    std::string_view line;
    std::vector<std::pair<uint32_t, double>> table;
    std::optional<uint64_t> stated;
    uint64_t stated_line = 0;
    while (lines.next(line)) {
        const std::vector<std::string_view> blanks = blank_fields(line, true);
        if (blanks.empty()) continue;
        constexpr std::string_view head = "Seek distances measured:";
        // The heading is accepted once and only before the first row. Later on it is read as a
        // row, has no comma-separated pair, and is refused.
        if (table.empty() && !stated && line.substr(0, head.size()) == head) {
            uint64_t n = 0;
            const std::vector<std::string_view> f = blank_fields(line.substr(head.size()), false);
            if (f.size() != 1 || parse_whole(f[0], n) == Parsed::not_a_number)
                lines.fail("expected \"Seek distances measured: N\", N a whole number");
            // The count is parsed again to tell a number too large to hold from text that is no
            // number, which get different messages.
            if (parse_whole(f[0], n) == Parsed::out_of_range)
                lines.fail("the count of seek distances " + model::quoted(f[0]) +
                           " is out of range");
            stated = n;
            stated_line = lines.number();
            continue;
        }
        const std::vector<std::string_view> f = comma_fields(line);
        uint64_t distance = 0;
        double ms = 0, deviation = 0;
        const bool two = f.size() == 2 || f.size() == 3;
        // The field count guards the indexing: with one field, f[1] does not exist, and both
        // results are set to not_a_number so that the format message below is reached.
        const Parsed d = two ? parse_whole(f[0], distance) : Parsed::not_a_number;
        const Parsed m = two ? parse_decimal(f[1], ms) : Parsed::not_a_number;
        // Tested ahead of the format check, which would otherwise report an oversized number as
        // malformed, since it refuses whatever is not ok.
        if (m == Parsed::out_of_range)
            lines.fail("the seek time " + model::quoted(f[1]) + " ms is past the largest double");
        // A third field must be a proper decimal, but its value is then dropped.
        if (d == Parsed::not_a_number || m != Parsed::ok ||
            (f.size() == 3 && parse_decimal(f[2], deviation) != Parsed::ok))
            lines.fail("expected \"DISTANCE, MS\", a whole number of cylinders and a time in "
                       "ms, found " +
                       model::quoted(line));
        // Zero is refused because the table holds real moves, and the upper limit makes the cast
        // to 32 bits below exact.
        if (d == Parsed::out_of_range || distance == 0 || distance > UINT32_MAX)
            lines.fail("a seek distance of " + std::string(f[0]) + " cylinders (1.." +
                       std::to_string(UINT32_MAX) + ")");
        // Equal counts as out of order: after a row for 5, another for 5 is refused and one for 6
        // accepted.
        if (!table.empty() && distance <= table.back().first)
            lines.fail("the distance " + std::to_string(distance) +
                       " does not follow the one before, " + std::to_string(table.back().first));
        if (!(ms >= 0) || !std::isfinite(ms)) lines.fail("a seek time below 0 ms");
        if (table.size() >= max_seek_points)
            lines.fail("more than " + std::to_string(max_seek_points) + " seek distances");
        table.emplace_back(static_cast<uint32_t>(distance), ms);
    }
    if (table.empty()) throw BadInput(name + ": no seek distance in the table");
    // A wrong count is a warning and not an error: the rows are what is used. It is reported at
    // the heading's line, hence stated_line.
    if (stated && *stated != table.size())
        warnings.push_back(name + ":" + std::to_string(stated_line) + ": says " +
                           std::to_string(*stated) + " seek distances and gives " +
                           std::to_string(table.size()));
    return table;
}

// with_bus tells a whole system, in which the disk is found through instances and topology, from a
// disk description, in which it is the single disksim_disk block.
DriveReading drive_of(const Document& doc, bool with_bus, const disksim::FileReader& files) {
    DriveReading out;
    Warnings warnings(out.warnings);
    // The parser's own warnings go in first, and so count towards the limit before those found
    // here.
    for (const std::string& w : doc.warnings)
        warnings.add(w, w);
    const Block* disk_spec = nullptr;
    const Block* bus = nullptr;
    const Block* controller = nullptr;
    if (with_bus) {
        std::vector<std::string> disks;
        for (const disksim::Instance& i : doc.instances) {
            const Block* b = doc.find_block(i.source_block);
            if (!b)
                throw BadInput(doc.where(i.place) + ": instantiate ... as " +
                               model::quoted(i.source_block) +
                               ": no block of that name is defined before");
            // Refused at once, even if a proper disk is instantiated as well.
            if (b->type == "disksim_simpledisk")
                throw BadInput(doc.where(i.place) + ": " + model::quoted(i.source_block) +
                               " is a disksim_simpledisk, a fixed access time, not a drive");
            if (b->type != "disksim_disk") continue;
            // Names are counted, not instantiations: one block instantiated under two names makes
            // two disks and is refused below.
            disks.insert(disks.end(), i.names.begin(), i.names.end());
            disk_spec = b;
        }
        if (disks.size() != 1) {
            std::string names;
            for (const std::string& n : disks)
                names += (names.empty() ? "" : ", ") + n;
            refuse(doc, disks.empty() ? std::string("no disksim_disk is instantiated")
                                      : std::to_string(disks.size()) + " disks are instantiated (" +
                                            names + "); a drive is read from a system of one");
        }
        std::vector<const disksim::Topology*> above;
        bool found = false;
        // Once found, the or stops further searches, so above keeps the path of the topology that
        // matched. Failed searches leave it empty for the next one.
        for (const disksim::Topology& t : doc.topologies)
            found = found || find_path(doc, t, disks.front(), above);
        if (!found)
            refuse(doc, "the disk " + model::quoted(disks.front()) + " is not in the topology");
        // The direct parent is the last entry and its parent the one before. A disk at the root of
        // a topology has no parent, so bus stays null and is refused below.
        if (!above.empty()) bus = spec_of(doc, above.back()->name);
        if (above.size() >= 2) controller = spec_of(doc, above[above.size() - 2]->name);
        if (!bus || bus->type != "disksim_bus")
            refuse(doc,
                   "the disk " + model::quoted(disks.front()) + " hangs on no instantiated bus");
        // Whatever else stands above the bus is no controller whose transfer time could be folded
        // in. Unlike the bus, the controller may be missing.
        if (controller && controller->type != "disksim_ctlr") controller = nullptr;
    } else {
        for (const Block& b : doc.blocks) {
            if (b.type != "disksim_disk") continue;
            if (disk_spec)
                refuse(doc, "two disksim_disk blocks (" + disk_spec->name + ", " + b.name +
                                "); a .diskspecs describes one disk");
            disk_spec = &b;
        }
        if (!disk_spec) refuse(doc, "no disksim_disk block");
    }
    if (!with_bus)
        warnings.add("bus", doc.files.front() +
                                ": a .diskspecs holds the disk alone: any cost of the bus it "
                                "hangs on is not known (read its .parv for it)");
    // The assignment replaces the whole record, so it must come before read_other, which adds the
    // bus times to it, and before the source is set.
    out.drive = read_disk(doc, *disk_spec, warnings, files);
    for (const Block& b : doc.blocks)
        if (&b != disk_spec) read_other(doc, b, bus, controller, warnings, out.drive);
    out.drive.source = doc.files.front() + " (DiskSim's " + disk_spec->name + ")";
    return out;
}

DriveReading read_drive_file(const std::string& path, const disksim::FileReader& files) {
    // The extension chooses how the document is read, and is compared exactly: ".PARV" is refused.
    // This is checked before the file is opened.
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext != ".parv" && ext != ".diskspecs")
        throw BadInput(path + ": a DiskSim drive file is a .parv or a .diskspecs");
    const Document doc = disksim::read_params(path, files);
    return drive_of(doc, ext == ".parv", files);
}

} // namespace model
