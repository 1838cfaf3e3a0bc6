// The simdisque program: starts the machine from the environment (window or headless)
// and runs MAIN.
#include <cstdio>

#include "main/programme.h"
#include "platform/machine.h"

int main() {
    plat::demarrer_depuis_environnement();
    try {
        MAIN();
        plat::fin_programme();
        return 0;
    } catch (const plat::ArretProgramme& e) {
        if (e.statut != 0) std::fprintf(stderr, "simdisque: %s\n", e.what());
        return e.statut;
    }
}
