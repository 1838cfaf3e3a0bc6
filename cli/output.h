// Checked output: every write of a program is checked, and a program that says it
// succeeded has written everything it said it would, and nothing half.
//
//   lab::FileOutput f;
//   if (auto e = f.open("chart.svg")) return fail(2, *e);  // "chart.svg: cannot be written"
//   f.write(text);                                          // as often as needed
//   if (auto e = f.commit()) return fail(1, *e);            // renamed over chart.svg
//   ...
//   if (auto e = lab::write_stdout(text)) return fail(1, *e);
//   if (auto e = lab::close_stdout()) return fail(1, *e);   // at exit: flushed and closed
//
// A program calls lab::report_file_size_limit() before it writes, so that a file cut by
// the file-size limit is a failed write like any other.
//
// A file is written to a temporary file beside it and renamed over it only once every
// byte is written and closed, so that a run cut short leaves the old file, or none, and
// never a partial one. A path that is not a regular file (a terminal, a pipe, /dev/null)
// is written in place, and so is a file in a folder where no file can be created beside
// it; a link is followed, and the file it leads to is replaced.
//
// Before a run, refuse_shared_files refuses two outputs on one file and an output over an
// input, comparing files by device and inode after following links (and, for a file not
// there yet, by its absolute path), so that "out.svg" and "./out.svg" are one file.
#pragma once

#include <cstdio>
#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lab {

class FileOutput {
  public:
    FileOutput() = default;
    ~FileOutput(); // a file not committed is removed, the target left as it was
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // "PATH: cannot be written" when it cannot be created.
    std::optional<std::string> open(const std::string& path);
    // False once a write has failed; commit then reports the cause.
    bool write(std::string_view text);
    // Flushes and closes, the target left as it was; "PATH: write error (cause)" when any
    // of it failed. Files that must all be written or none are each finished, then each
    // committed.
    std::optional<std::string> finish();
    // Finishes, then renames over the target; "PATH: write error (cause)" when any of it
    // failed.
    std::optional<std::string> commit();

  private:
    std::string path_;      // as given, for messages
    std::string target_;    // the file replaced, links followed
    std::string temporary_; // empty when written in place
    std::FILE* file_ = nullptr;
    int error_ = 0; // the errno of the first failure
    bool finished_ = false;
};

// Writes text on the standard output, flushed; "standard output: write error (cause)" on
// failure. When the standard output is a regular file, what a failed write added to it is
// taken back, so that a file cut short (a full disk, the file-size limit) is left as it
// was before, not half written.
std::optional<std::string> write_stdout(std::string_view text);

// The same for a text written in pieces as it is made, so that a long text is never held
// whole: a failed piece takes back every piece written since the stream began, and the
// pieces after it are not written.
class StdoutStream {
  public:
    StdoutStream(); // what the C library holds is flushed first
    StdoutStream(const StdoutStream&) = delete;
    StdoutStream& operator=(const StdoutStream&) = delete;

    // False once a piece has failed.
    bool write(std::string_view text);
    // "standard output: write error (cause)" when a piece failed, else nothing.
    std::optional<std::string> fault() const;

  private:
    off_t start_ = -1; // where the text starts in a regular file; -1: not one
    bool append_ = false;
    int error_ = 0;
};
// Flushes and closes the standard output, as a program must before it reports success.
std::optional<std::string> close_stdout();
// "standard output: ..." when file descriptor 1 is not open: a file opened later would
// take its number and receive what was meant for the standard output.
std::optional<std::string> check_stdout_open();

// A program that writes files calls this first. A file grown past the file-size limit
// (ulimit -f) ends a program at once by default (SIGXFSZ), in the middle of a write and
// with the partial file left; with the signal ignored the write fails with EFBIG and is
// reported and undone as any failed write.
void report_file_size_limit();

// A file a program reads or writes, named by what names it: "FILE", "--trace".
struct NamedFile {
    std::string option;
    std::string path; // "-": the standard input or output, never compared
};

// The fault when two outputs are one file, an output is an input, or an output is the
// file the standard output goes to (when it is a regular file); or nothing.
std::optional<std::string> refuse_shared_files(const std::vector<NamedFile>& inputs,
                                               const std::vector<NamedFile>& outputs);

} // namespace lab
