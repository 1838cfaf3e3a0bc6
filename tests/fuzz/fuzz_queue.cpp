// Fuzzes the textbook queue's options with any bytes at all: the bytes up to the first line
// end are --queue, the next line --head, and a third line, when there is one, --cylinders.
// Besides the sanitizers: a fault is named by the option it is about; a plan holds the
// queue in the disk's cylinders and the head on one of them, and the queue written back as
// plain numbers gives the same plan.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "faithful/plan.h"

namespace {

void verifier(bool vrai) {
    if (!vrai) std::abort();
}

lab::Options lire_options(std::string_view texte) {
    lab::Options o;
    const char* const noms[] = {"--queue", "--head", "--cylinders"};
    for (const char* nom : noms) {
        const size_t fin = texte.find('\n');
        o[nom] = std::string(texte.substr(0, fin));
        if (fin == std::string_view::npos) break;
        texte.remove_prefix(fin + 1);
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    lab::Options o = lire_options(std::string_view(reinterpret_cast<const char*>(data), size));
    lab::Plan p;
    if (const auto faute = lab::make_plan(o, p)) {
        verifier(faute->rfind("--", 0) == 0);
        return 0;
    }
    verifier(p.from == lab::Source::queue && !p.queue.empty());
    verifier(p.head_cylinder >= 0 && p.head_cylinder < p.disk.tracks);
    std::string relue;
    for (const int64_t c : p.queue) {
        verifier(c >= 0 && c < p.disk.tracks);
        relue += (relue.empty() ? "" : ",") + std::to_string(c);
    }
    o["--queue"] = relue;
    lab::Plan q;
    verifier(!lab::make_plan(o, q) && q == p);
    return 0;
}
