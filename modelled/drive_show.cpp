/*
 * Serves drive show in one pass: the options are checked first, then the name is tried as a plain
 * preset and printed straight from its fields. Whatever is not handled there is loaded as a
 * described drive, must pass model::check, and goes out as a table or as JSON. Faults leave as
 * model::BadInput before any text is returned.
 */
#include "modelled/drive_show.h"

#include "model/disk.h"
#include "model/drive_run.h"
#include "model/number.h"
#include "model/reading.h"
#include "modelled/drive_load.h"

namespace lab::modelled {

namespace {

std::string plain_table(const model::Preset& p) {
    const model::Disk& d = p.disk;
    std::string out;
    const auto row = [&](const std::string& key, const std::string& value) {
        // Values start at column 34: "cylinders" has 9 characters, so 25 spaces follow. The size
        // is tested before the subtraction because it is unsigned and would wrap for a longer key,
        // which gets a single space instead.
        out += key + std::string(key.size() < 34 ? 34 - key.size() : 1, ' ') + value + "\n";
    };
    row("name", p.name);
    row("source", p.source);
    row("kind", "plain disk (no zones, skews, head switch or cache; docs/LAB.md)");
    row("cylinders", std::to_string(d.cylinders));
    row("heads", std::to_string(d.heads));
    row("sectors_per_track", std::to_string(d.sectors));
    row("blocks", std::to_string(d.blocks()));
    row("rpm", model::shortest(d.rpm));
    row("seek", model::seek_text(d.seek));
    row("overhead_ms", model::shortest(d.overhead_ms));
    row("phase_sectors", model::shortest(d.phase_sectors));
    return out;
}

} // namespace

std::string drive_show_text(const Options& given, std::vector<std::string>& warnings) {
    for (const auto& [name, value] : given)
        if (name != "--disk" && name != "--format")
            throw model::BadInput(name + ": not an option of drive show");
    const auto disk = given.find("--disk");
    if (disk == given.end())
        throw model::BadInput("drive show: --disk is required, the drive shown");
    bool json = false;
    if (const auto f = given.find("--format"); f != given.end()) {
        if (f->second != "table" && f->second != "json")
            throw model::BadInput("--format " + model::quoted(f->second) + ": table or json");
        json = f->second == "json";
    }
    // A name for which names_a_file holds goes on to load_drive even when a preset has the same
    // name.
    if (const model::Preset* p = model::find_preset(disk->second);
        p && !names_a_file(disk->second)) {
        if (json)
            throw model::BadInput("--disk " + std::string(p->name) +
                                  ": a plain disk, which has no drive file (--format table "
                                  "shows its fields)");
        return plain_table(*p);
    }
    model::DriveReading r = load_drive(disk->second);
    // What a run would refuse is not shown as a drive, nor written as a drive file.
    if (const std::string e = model::check(r.drive); !e.empty())
        throw model::BadInput("--disk " + disk->second + ": " + e);
    // Appended, so warnings the caller already holds stay in place; a refused drive adds none.
    warnings.insert(warnings.end(), r.warnings.begin(), r.warnings.end());
    return json ? drive_file_json(r.drive) : drive_table(r.drive);
}

} // namespace lab::modelled
