// simdisque-lab-drive-file NAME PARV OUT: one of the measured drives shipped as a preset,
// its DiskSim files read and written as our drive file, named NAME, at build time. The
// reading's warnings are not told here: the tests hold each drive's to what it must be.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "model/reading.h"
#include "modelled/drive_load.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: simdisque-lab-drive-file NAME PARV OUT.json\n";
        return 2;
    }
    try {
        model::Drive d = lab::modelled::load_drive(argv[2]).drive;
        d.source = std::string(argv[2]) + ", DiskSim 4.0's validation drive " + d.name +
                   " (Carnegie Mellon University's Parallel Data Lab; see its NOTICE)";
        d.name = argv[1];
        std::ofstream out(argv[3], std::ios::binary);
        out << lab::modelled::drive_file_json(d);
        out.close();
        if (!out) {
            std::cerr << "simdisque-lab-drive-file: " << argv[3] << ": cannot be written\n";
            return 1;
        }
    } catch (const model::BadInput& e) {
        std::cerr << "simdisque-lab-drive-file: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
