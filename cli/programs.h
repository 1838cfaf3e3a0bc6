// The programs' descriptions: each program reads its own for --help, and the manual
// pages' generator reads them all.
#pragma once

#include "cli/options.h"

namespace lab {

extern const program_description simdisque_program;
extern const program_description batch_program;

} // namespace lab
