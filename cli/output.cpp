#include "cli/output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lab {

namespace {

std::string write_error(const std::string& name, int error) {
    return name + ": write error (" + std::strerror(error) + ")";
}

// The permissions a plain creation would give, since a temporary file is made private.
mode_t creation_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// What identifies a file: its device and inode when it is there, else its absolute path.
struct Identity {
    bool exists = false;
    bool regular = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
};

Identity identify(const std::string& path) {
    Identity id;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.regular = S_ISREG(st.st_mode);
        id.device = st.st_dev;
        id.inode = st.st_ino;
        return id;
    }
    std::error_code e;
    id.path = std::filesystem::weakly_canonical(std::filesystem::absolute(path, e), e).string();
    return id;
}

// Two names for one file that a write would damage: devices and pipes may be shared.
bool same_file(const Identity& a, const Identity& b) {
    if (a.exists != b.exists) return false;
    if (a.exists) return a.regular && b.regular && a.device == b.device && a.inode == b.inode;
    return a.path == b.path;
}

} // namespace

FileOutput::~FileOutput() {
    if (file_) std::fclose(file_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

std::optional<std::string> FileOutput::open(const std::string& path) {
    path_ = path;
    target_ = path;
    std::error_code e;
    if (std::filesystem::is_symlink(path, e)) {
        const auto resolved = std::filesystem::canonical(path, e);
        if (!e) target_ = resolved.string();
    }
    struct stat st {};
    const bool there = ::stat(target_.c_str(), &st) == 0;
    if (there && !S_ISREG(st.st_mode)) {
        file_ = std::fopen(target_.c_str(), "wb");
        if (!file_) return path_ + ": cannot be written";
        return std::nullopt;
    }
    std::string name = target_ + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0 && there) {
        // A folder that takes no new file, around a file that may be written: in place,
        // as the only way left.
        file_ = std::fopen(target_.c_str(), "wb");
        if (!file_) return path_ + ": cannot be written";
        return std::nullopt;
    }
    if (fd < 0) return path_ + ": cannot be written";
    temporary_ = name;
    ::fchmod(fd, there ? (st.st_mode & 07777) : creation_mode());
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        return path_ + ": cannot be written";
    }
    return std::nullopt;
}

bool FileOutput::write(std::string_view text) {
    if (error_ != 0 || !file_) return false;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

std::optional<std::string> FileOutput::finish() {
    if (!file_) return error_ != 0 ? std::optional(write_error(path_, error_)) : std::nullopt;
    if (error_ == 0 && std::fflush(file_) != 0) error_ = errno;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    finished_ = true;
    if (error_ == 0 && closed != 0) error_ = errno;
    if (error_ != 0) return write_error(path_, error_);
    return std::nullopt;
}

std::optional<std::string> FileOutput::commit() {
    if (!file_ && !finished_) return write_error(path_, EBADF);
    if (auto e = finish()) return e;
    if (!temporary_.empty()) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) return write_error(path_, errno);
        temporary_.clear();
    }
    return std::nullopt;
}

StdoutStream::StdoutStream() {
    // What the C library holds goes first; the text then goes straight to the file, so that
    // nothing of a failed write stays in a buffer to be written at exit.
    errno = 0;
    if (std::fflush(stdout) != 0) {
        error_ = errno != 0 ? errno : EIO;
        return;
    }
    // Where this text starts in a regular file: its end when the file is opened to append.
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode)) {
        const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
        append_ = flags != -1 && (flags & O_APPEND) != 0;
        start_ = append_ ? st.st_size : ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
    }
}

bool StdoutStream::write(std::string_view text) {
    if (error_ != 0) return false;
    while (!text.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            if (start_ >= 0 && ::ftruncate(STDOUT_FILENO, start_) == 0 && !append_)
                // The offset is shared with a standard error sent to the same file, whose
                // message then follows what was there before instead of a hole.
                ::lseek(STDOUT_FILENO, start_, SEEK_SET);
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::optional<std::string> StdoutStream::fault() const {
    if (error_ == 0) return std::nullopt;
    return write_error("standard output", error_);
}

std::optional<std::string> write_stdout(std::string_view text) {
    StdoutStream out;
    out.write(text);
    return out.fault();
}

std::optional<std::string> close_stdout() {
    errno = 0;
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    const int error = errno != 0 ? errno : EIO;
    const bool closed = std::fclose(stdout) == 0;
    if (failed) return write_error("standard output", error);
    if (!closed) return write_error("standard output", errno != 0 ? errno : EIO);
    return std::nullopt;
}

void report_file_size_limit() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

std::optional<std::string> check_stdout_open() {
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) return write_error("standard output", errno);
    return std::nullopt;
}

std::optional<std::string> refuse_shared_files(const std::vector<NamedFile>& inputs,
                                               const std::vector<NamedFile>& outputs) {
    std::vector<Identity> written;
    for (const NamedFile& o : outputs)
        written.push_back(o.path == "-" ? Identity{} : identify(o.path));
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i].path == "-") continue;
        for (size_t j = 0; j < i; ++j)
            if (outputs[j].path != "-" && same_file(written[j], written[i]))
                return outputs[j].option + " " + outputs[j].path + " and " + outputs[i].option +
                       " " + outputs[i].path + " are one file: one would replace the other";
        for (const NamedFile& in : inputs)
            if (in.path != "-" && same_file(identify(in.path), written[i]))
                return outputs[i].option + ": " + outputs[i].path + " is the " + in.option +
                       " read, which it would overwrite";
        struct stat st {};
        if (::fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode) && written[i].regular &&
            st.st_dev == written[i].device && st.st_ino == written[i].inode)
            return outputs[i].option + ": " + outputs[i].path +
                   " is the file the standard output goes to, which it would replace";
    }
    return std::nullopt;
}

} // namespace lab
