// Described drives as the front ends name them (--disk, Disk.load, Disk.preset): the eight
// measured drives shipped as presets, DiskSim's files (.parv, .diskspecs) and our own drive
// file (.json), which `simdisque-lab drive show --format json` writes and any of them reads
// back to the same drive. docs/LAB.md documents the drive file field by field.
//
//   model::DriveReading r = load_drive("cheetah9lp");          // a shipped preset
//   model::DriveReading s = load_drive("../x/cheetah9LP.parv"); // a DiskSim file
//   for (const std::string& w : r.warnings) std::cerr << "simdisque-lab: " << w << "\n";
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/drive.h"
#include "model/drive_file.h"

namespace lab::modelled {

// The described presets in the order the help lists them: the measured drives by their
// folder's name in lower case (dec_rz26, hp_c2247a, ..., atlas_iii).
std::span<const char* const> drive_presets();
// Whether a --disk value names one of them (in any case).
bool is_drive_preset(std::string_view name);
// Whether a --disk value names a file: it holds a '/' or has an extension. Anything else
// is a preset's name (hp97560, ostep, or a described preset).
bool names_a_file(std::string_view value);

// The folders a preset's drive file is looked for in, in order: data/drives beside the
// executable or above it (the build tree), then ../share/simdisque/drives (the install
// tree and the Debian package, /usr/share/simdisque/drives).
std::vector<std::filesystem::path> drive_folders();

// A described drive by its --disk value: one of drive_presets() (then named so), or a path
// read by its extension, .parv, .diskspecs or .json. Its warnings are each a line, to be
// told once on standard error. Throws model::BadInput naming the file, its line (or its
// key, for a .json) and what was expected; an unknown preset or extension is refused with
// the choices. The drive is as read: model::check(drive) says whether it can be run.
model::DriveReading load_drive(const std::string& disk,
                               const std::vector<std::filesystem::path>& folders = drive_folders());

// Our drive file: every field of the drive, English keys with units in their names.
std::string drive_file_json(const model::Drive& drive);
// Reads one back. Throws model::BadInput "NAME: KEY: what was expected" (a key's path such
// as zones[2].blocks_per_track), or "NAME:LINE: ..." where the text is not JSON.
model::Drive read_drive_json(std::string_view text, const std::string& name);

// `simdisque-lab drive show`: the drive as a table (every field with its unit, the zones,
// the seek table's size and a few of its points, the cache) or as its drive file.
std::string drive_table(const model::Drive& drive);

} // namespace lab::modelled
