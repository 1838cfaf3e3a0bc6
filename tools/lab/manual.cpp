// Prints simdisque-lab's manual page, written from the same description as its --help.
#include <iostream>
#include <string>

#include "modelled/lab.h"
#include "modelled/options.h"
#include "cli/output.h"

int main() {
    lab::report_file_size_limit();
    auto fault = lab::write_stdout(lab::modelled::manual_page(lab::modelled::version()));
    if (!fault) fault = lab::close_stdout();
    if (!fault) return 0;
    std::cerr << "simdisque-lab-manual: " << *fault << "\n";
    return 1;
}
