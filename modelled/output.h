// The modelled lab's outputs, on the checked output (cli/output.h): a file is
// written beside its name and renamed over it once complete, every write is checked, and
// a failure is thrown, so that a run's writers need no error path of their own.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/output.h"

namespace lab::modelled {

// An output that could not be written: its name and the system's reason. Exit status 1.
class WriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "-" is the standard output: written as it comes, and taken back when a write fails and
// it is a regular file.
class OutputFile {
  public:
    // Throws model::BadInput when the file cannot be created (a directory that is not
    // there): nothing has run yet, and the path is what is wrong.
    explicit OutputFile(const std::string& path);
    void write(std::string_view text);
    // Throws WriteError when any write or the close failed; the old file stays until the
    // commit.
    void finish();
    // Throws WriteError when any write, the close or the rename failed.
    void commit();

  private:
    lab::FileOutput file_;
    std::unique_ptr<lab::StdoutStream> stdout_; // for "-"
};

// Standard output, checked: throw WriteError.
void write_stdout(std::string_view text);
// The standard error, checked the same way ("standard error: write error (cause)").
void write_stderr(std::string_view text);
void close_stdout();

} // namespace lab::modelled
