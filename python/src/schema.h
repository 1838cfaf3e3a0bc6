// The programs' options as their one description gives them (cli/options.h, and
// modelled/options.h for simdisque-lab's subcommands), for the module's keywords, which are
// those options' names under the snake-case rule, and for the test that holds them to it.
#pragma once

#include <pybind11/pybind11.h>

namespace binding {

void bind_schema(pybind11::module_& m);

} // namespace binding
