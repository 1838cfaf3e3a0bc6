#include "python/src/schema.h"

#include <string>

#include <pybind11/stl.h>

#include "cli/programs.h"
#include "modelled/options.h"

namespace py = pybind11;

namespace binding {

namespace {

py::tuple row(const lab::OptionDescription& o, py::list commands) {
    return py::make_tuple(std::string(o.name), std::string(o.value), std::string(o.group),
                          std::move(commands));
}

// The program's options in the order its help lists them: each one's name ("--tracks",
// "FILE"), its value's name, its group and, for simdisque-lab, the subcommands that take it.
py::list program_options(const std::string& program) {
    py::list out;
    if (program == "simdisque-lab") {
        for (const lab::modelled::OptionDescription& o : lab::modelled::option_descriptions()) {
            py::list commands;
            for (const lab::modelled::Command c : lab::modelled::commands())
                if (lab::modelled::takes(o, c)) commands.append(lab::modelled::command_name(c));
            out.append(row(o, std::move(commands)));
        }
        return out;
    }
    const lab::ProgramDescription* p = program == "simdisque-batch" ? &lab::batch_program
                                       : program == "simdisque"     ? &lab::simdisque_program
                                                                    : nullptr;
    if (!p)
        throw py::value_error("not a program: " + program +
                              " (simdisque, simdisque-batch or simdisque-lab)");
    for (const lab::OptionDescription& o : p->options)
        out.append(row(o, py::list()));
    return out;
}

} // namespace

void bind_schema(py::module_& m) {
    m.def("options", &program_options, py::arg("program"),
          "A program's options as its help describes them: (name, value, group, commands).");
}

} // namespace binding
