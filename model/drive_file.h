// A described drive (model/drive.h) read from DiskSim's parameter files: a whole system
// (.parv: the one disk instantiated in it, with the block transfer times of the bus it
// hangs on) or a disk block alone (.diskspecs: the bus's cost is then not known), and the
// .model and .seek files they name.
//
// Every parameter the eight measured drives' files hold is used, passed over (it cannot
// change a run of one disk: a statistics switch, a workload generator the options replace,
// a bus or controller that costs nothing), or named in a warning when its value is not
// the one that leaves the run as it is; docs/LAB.md has the table. A parameter the reader
// does not know is named in a warning and passed over. Each warning is given once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/disksim_params.h"
#include "model/drive.h"

namespace model {

struct DriveReading {
    Drive drive;
    std::vector<std::string> warnings; // each a line, "FILE:LINE: ..."
};

// The longest seek table read: points, one a line.
inline constexpr size_t max_seek_points = 1u << 20;

// A drive from a .parv or a .diskspecs file, chosen by the extension; its sources and the
// seek table read through files. Throws BadInput naming the file, its line and what was
// expected: a malformed file, a missing parameter, a value out of its range, a layout
// other than g1 (g2 and g4 are refused by name), a .parv with no disk or with several.
DriveReading read_drive_file(const std::string& path,
                             const disksim::FileReader& files = disksim::files_on_disk());

// The same from a tree already read, as a .parv (with_bus) or a .diskspecs.
DriveReading drive_of(const disksim::Document& doc, bool with_bus,
                      const disksim::FileReader& files = disksim::files_on_disk());

// A seek table: "Seek distances measured: N" (optional), then "DISTANCE, MS" lines (a
// third number, the measurement's deviation, is allowed and passed over); the distances
// rising from 1 or more, the times finite and not negative. A count that differs from
// the lines given is warned of.
std::vector<std::pair<uint32_t, double>>
read_seek_table(std::string_view text, const std::string& name, std::vector<std::string>& warnings);

} // namespace model
