// simdisque-manual-page PROGRAM OUTPUT: writes the manual page of one of the described
// programs, at build time; the page written is the one installed and packaged.
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/options.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: simdisque-manual-page PROGRAM OUTPUT\n", stderr);
        return 2;
    }
    for (const lab::ProgramDescription* p : lab::programs()) {
        if (p->name != std::string_view(argv[1])) continue;
        const std::string page = lab::manual_page(*p, SIMDISQUE_VERSION);
        std::FILE* out = std::fopen(argv[2], "wb");
        if (!out) {
            std::perror(argv[2]);
            return 1;
        }
        const bool written = std::fwrite(page.data(), 1, page.size(), out) == page.size();
        if (std::fclose(out) != 0 || !written) {
            std::perror(argv[2]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "simdisque-manual-page: no program named %s\n", argv[1]);
    return 2;
}
