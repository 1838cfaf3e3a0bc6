// Long runs that Ctrl-C stops. Python handles a signal only when the interpreter next runs
// on its main thread, which a run holding that thread in C++ would delay to its end: the
// run goes to a thread of its own, and the calling thread, its lock released, wakes every
// few tens of milliseconds to let Python check for signals. When a handler raises (SIGINT's
// KeyboardInterrupt), the run is told to stop, which it does within a few thousand events
// (model::RunOptions::stop), and the handler's exception is raised in its place.
#pragma once

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <utility>

#include "model/run.h"

namespace binding {

namespace py = pybind11;

// Runs work(stop) with the interpreter's lock released and gives its result; called with
// the lock held.
template <class Work> auto interruptible(Work&& work) {
    std::atomic<bool> stop{false};
    using Result = decltype(work(stop));
    std::packaged_task<Result()> task([&work, &stop] { return work(stop); });
    std::future<Result> done = task.get_future();
    bool interrupted = false;
    {
        py::gil_scoped_release unlocked;
        std::thread runner(std::move(task));
        constexpr auto every = std::chrono::milliseconds(20);
        while (done.wait_for(every) != std::future_status::ready) {
            py::gil_scoped_acquire locked;
            // The error a handler raised stays set on this thread until it is thrown below.
            if (PyErr_CheckSignals() != 0) {
                interrupted = true;
                stop = true;
                break;
            }
        }
        runner.join();
    }
    if (interrupted) {
        // The run ended, stopped or not: its outcome gives way to the handler's exception.
        try {
            done.get();
        } catch (...) {
        }
        throw py::error_already_set();
    }
    return done.get();
}

} // namespace binding
