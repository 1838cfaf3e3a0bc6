/*
 * Keeps one status line on a terminal up to date while other threads work. The constructor starts
 * a thread whose loop redraws the line until finish sets stop_ and joins it; doing and measure
 * choose what text() shows and redraw at once when the delay has passed. One mutex guards the
 * drawing and the wording, while reached stays off it and touches only atomics, so reporting
 * progress never waits for a terminal write.
 */
#include "cli/progress.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <system_error>

namespace lab {

namespace {

// "12.3": the C locale's digits whatever the host's locale, as every figure is written.
std::string one_decimal(double v) {
    std::array<char, 32> t{};
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto r = std::to_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed, 1);
    return std::string(t.data(), r.ptr);
#else
    // The page's standard library has no floating-point std::to_chars; its C library knows
    // no locale but "C", so printf's decimal mark there is a point.
    const int n = std::snprintf(t.data(), t.size(), "%.1f", v);
    // snprintf returns the length it wanted, which may exceed the buffer, hence the cap at 31
    // characters.
    return n < 0 ? std::string()
                 : std::string(t.data(), std::min(static_cast<size_t>(n), t.size() - 1));
#endif
}

} // namespace

ProgressLine::ProgressLine(std::string program, std::chrono::milliseconds after, int descriptor)
    : program_(std::move(program)), after_(after), descriptor_(descriptor) {
    if (::isatty(descriptor_) != 1) return;
    // Set before the thread starts, since loop measures the delay and the elapsed time from it.
    start_ = std::chrono::steady_clock::now();
    try {
        thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error&) {
        return; // no thread, no display: the work goes on all the same
    }
    active_ = true;
}

ProgressLine::~ProgressLine() {
    finish();
}

void ProgressLine::doing(std::string what) {
    if (!active_) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    doing_ = std::move(what);
    // Zero parts makes text() fall back to doing_ and reached() ignore amounts from the earlier
    // measure.
    parts_.store(0, std::memory_order_release);
    show_if_due();
}

// A change of what is done shows at once, once the line is due.
void ProgressLine::show_if_due() {
    if (failed_ || std::chrono::steady_clock::now() - start_ < after_) return;
    // The escape sequence clears to the end of the line, so a shorter text leaves no tail of the
    // longer one before it.
    failed_ = !show_raw("\r" + text() + "\033[K");
    shown_ = shown_ || !failed_;
}

void ProgressLine::measure(size_t parts, int64_t whole, std::string of_what) {
    if (!active_) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    whole_ = whole;
    of_what_ = std::move(of_what);
    reached_ = std::make_unique<std::atomic<int64_t>[]>(parts);
    for (size_t i = 0; i < parts; ++i)
        reached_[i].store(0, std::memory_order_relaxed);
    // Published last, with release order: a thread that reads this count in reached() also sees
    // the array and its zeroed counters.
    parts_.store(parts, std::memory_order_release);
    show_if_due();
}

void ProgressLine::reached(size_t part, int64_t amount) {
    // Without a display the count stays 0, so the call returns here.
    if (part >= parts_.load(std::memory_order_acquire)) return;
    std::atomic<int64_t>& r = reached_[part];
    int64_t seen = r.load(std::memory_order_relaxed);
    // Keeps the largest amount reported: a late 5 after an 8 changes nothing. A failed exchange
    // reloads seen, so the loop also stops when another thread has stored more.
    while (seen < amount && !r.compare_exchange_weak(seen, amount, std::memory_order_relaxed)) {
    }
}

void ProgressLine::tell(const std::string& line) {
    if (!active_) {
        std::cerr << line << "\n";
        return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    if (shown_ && !failed_) failed_ = !show_raw("\r\033[K");
    // Written under the lock, so the display thread cannot draw in the middle of the line.
    std::cerr << line << "\n" << std::flush;
}

void ProgressLine::finish() {
    // Makes a second call, such as the destructor's after an explicit finish, do nothing.
    if (!thread_.joinable()) return;
    {
        // Setting stop_ under the mutex keeps loop from missing the wake-up between its test and
        // its wait; the lock is released before the join because loop needs it to return.
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (shown_) show_raw("\r\033[K");
}

std::string ProgressLine::text() {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const std::string elapsed = one_decimal(seconds) + " s";
    std::string what = doing_;
    const size_t n = parts_.load(std::memory_order_acquire);
    if (n > 0) {
        what = "running";
        if (whole_ > 0) {
            double sum = 0;
            for (size_t k = 0; k < n; ++k) {
                const double r = static_cast<double>(reached_[k].load(std::memory_order_relaxed));
                // Each share is clamped before the mean, so one part past its end cannot make up
                // for another. With whole 200, parts at 50 and 100 give (0.25 + 0.5) / 2, shown as
                // 37 %.
                sum += std::clamp(r / static_cast<double>(whole_), 0.0, 1.0);
            }
            what = std::to_string(static_cast<int>(sum / static_cast<double>(n) * 100.0)) +
                   " % of " + of_what_;
        }
    }
    if (what.empty()) what = "working";
    return program_ + ": " + what + ", " + elapsed;
}

void ProgressLine::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Work that ends within the delay shows nothing.
    if (after_.count() > 0 && wake_.wait_for(lock, after_, [this] { return stop_; })) return;
    for (;;) {
        show_if_due();
        if (failed_) return;
        // The lock is given up only during the waits, which is when doing, measure and tell get
        // in.
        if (wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; })) return;
    }
}

// Writes straight to the descriptor, carrying on after an interrupted or partial write.
bool ProgressLine::show_raw(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::chrono::milliseconds progress_delay() {
    const char* v = std::getenv("SIMDISQUE_PROGRESS_AFTER_MS");
    int64_t ms = 0;
    if (v != nullptr && *v != '\0') {
        const char* end = v + std::strlen(v);
        // The whole value must parse: "250" gives 250 ms and "0" shows the line at once, but
        // "250ms" and "-5" fall back to 500.
        const auto [at, error] = std::from_chars(v, end, ms);
        if (error == std::errc() && at == end && ms >= 0) return std::chrono::milliseconds(ms);
    }
    return std::chrono::milliseconds(500);
}

} // namespace lab
