/*
 * Passes the error strings that the cli output functions return on to the caller as exceptions:
 * BadInput when an output cannot be opened, WriteError afterwards. An OutputFile settles in its
 * constructor whether it feeds the standard output or a file, and the other methods branch on
 * stdout_. Its write looks at no result, so a failed write surfaces only when finish or commit is
 * called.
 */
#include "modelled/output.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "model/reading.h"

namespace lab::modelled {

OutputFile::OutputFile(const std::string& path) {
    if (path == "-") {
        if (const auto e = lab::check_stdout_open()) throw model::BadInput(*e);
        stdout_ = std::make_unique<lab::StdoutStream>();
        return;
    }
    if (const auto e = file_.open(path)) throw model::BadInput(*e);
}

void OutputFile::write(std::string_view text) {
    if (stdout_)
        stdout_->write(text);
    else
        file_.write(text);
}

void OutputFile::finish() {
    if (stdout_) {
        if (const auto e = stdout_->fault()) throw WriteError(*e);
        return;
    }
    if (const auto e = file_.finish()) throw WriteError(*e);
}

void OutputFile::commit() {
    // Nothing is renamed for the standard output, so committing it comes down to the fault check.
    if (stdout_) return finish();
    if (const auto e = file_.commit()) throw WriteError(*e);
}

void write_stdout(std::string_view text) {
    if (const auto e = lab::write_stdout(text)) throw WriteError(*e);
}

void write_stderr(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno, so EIO is given as the cause; looping on it might never
        // end.
        if (n <= 0)
            throw WriteError(std::string("standard error: write error (") +
                             std::strerror(n < 0 ? errno : EIO) + ")");
        // A short write is no error: if 60 of 100 bytes went out, the other 40 go round again.
        text.remove_prefix(static_cast<size_t>(n));
    }
}

void close_stdout() {
    if (const auto e = lab::close_stdout()) throw WriteError(*e);
}

} // namespace lab::modelled
