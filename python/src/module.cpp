// The compiled half of the Python module simdisque. It turns Python's arguments into the lab
// library's plans, runs them with the interpreter's lock released, and hands the figures back
// as numpy arrays, one array per column, which simdisque/__init__.py wraps in DataFrames.
#include <pybind11/pybind11.h>

#include "modelled/output.h"
#include "model/reading.h"
#include "python/src/faithful.h"
#include "python/src/modelled.h"
#include "python/src/schema.h"

namespace py = pybind11;

PYBIND11_MODULE(_simdisque, m) {
    m.doc() = "simdisque's compiled core; use the package simdisque, not this module.";
    m.attr("__version__") = SIMDISQUE_VERSION;
    // A bad option or request is the user's to mend, with the command-line tool's words; an
    // output that could not be written is the system's.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const model::BadInput& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        } catch (const lab::modelled::WriteError& e) {
            PyErr_SetString(PyExc_OSError, e.what());
        }
    });
    binding::bind_modelled(m);
    binding::bind_faithful(m);
    binding::bind_schema(m);
}
