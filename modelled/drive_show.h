// simdisque-lab drive show: a described drive as the run takes it, every field with its
// unit, or as its drive file.
#pragma once

#include <string>
#include <vector>

#include "modelled/options.h"

namespace lab::modelled {

// The text `drive show` writes for the options given (--disk, --format table or json),
// the reading's warnings added to warnings. Throws model::BadInput naming the option or
// the file at fault. A plain preset (hp97560, ostep) is shown as a table of its fields; it
// has no drive file.
std::string drive_show_text(const Options& given, std::vector<std::string>& warnings);

} // namespace lab::modelled
