#include "modelled/output.h"

#include "model/reading.h"

namespace lab::modelled {

OutputFile::OutputFile(const std::string& path) {
    if (const auto e = file_.open(path)) throw model::BadInput(*e);
}

void OutputFile::finish() {
    if (const auto e = file_.finish()) throw WriteError(*e);
}

void OutputFile::commit() {
    if (const auto e = file_.commit()) throw WriteError(*e);
}

void write_stdout(std::string_view text) {
    if (const auto e = lab::write_stdout(text)) throw WriteError(*e);
}

void close_stdout() {
    if (const auto e = lab::close_stdout()) throw WriteError(*e);
}

} // namespace lab::modelled
