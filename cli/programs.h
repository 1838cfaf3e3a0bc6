// The programs' descriptions: each program reads its own for --help, and the manual
// pages' generator reads them all.
#pragma once

#include "cli/options.h"

namespace lab {

extern const ProgramDescription simdisque_program;
extern const ProgramDescription batch_program;

} // namespace lab
