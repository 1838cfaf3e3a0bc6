// Progress on standard error, for every program of the project that runs long: the batch
// runner's runs and simdisque-lab's. Standard library and POSIX only.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lab {

// A long piece of work's progress on standard error, when that is a terminal: one line
// rewritten in place ("simdisque-batch: 42 % of the simulated time, 12.3 s"), first shown
// once the work has taken `after` (half a second unless told), then rewritten at most four
// times a second by a thread of its own that sleeps in between, and erased when the work
// ends. On anything but a terminal it writes nothing and starts no thread. A write that
// fails ends the display, never the work.
class ProgressLine {
  public:
    explicit ProgressLine(std::string program,
                          std::chrono::milliseconds after = std::chrono::milliseconds(500),
                          int descriptor = 2);
    ~ProgressLine(); // erases the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool active() const { return active_; }
    // What is being done, shown as it is: "reading the requests".
    void doing(std::string what);
    // Work in `parts` (a run's disks, a lab's policies) going each from 0 to `whole` (ticks,
    // requests): shown as the parts' mean share, "42 % of the simulated time" for of_what
    // "the simulated time"; then reached() for each part as it goes, from any thread.
    // whole 0: no share, only "running".
    void measure(size_t parts, int64_t whole, std::string of_what);
    void reached(size_t part, int64_t amount);
    // A line of its own on standard error (a warning), the progress line erased first and
    // drawn again at its next rewrite.
    void tell(const std::string& line);
    // Stops the display and erases its line (the destructor does it too).
    void finish();

  private:
    void loop();
    std::string text();
    bool show_raw(const std::string& bytes);
    void show_if_due(); // with mutex_ held

    std::string program_;
    std::chrono::milliseconds after_;
    int descriptor_;
    bool active_ = false;
    bool shown_ = false;  // with mutex_ held, or after the thread is joined
    bool failed_ = false; // a write failed: nothing more is shown
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::string doing_;
    int64_t whole_ = 0;
    std::string of_what_;
    std::unique_ptr<std::atomic<int64_t>[]> reached_;
    std::atomic<size_t> parts_{0};
    std::thread thread_;
};

// The delay before a progress line shows: SIMDISQUE_PROGRESS_AFTER_MS when it holds a
// whole number of milliseconds, else half a second.
std::chrono::milliseconds progress_delay();

} // namespace lab
