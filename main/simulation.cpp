// The program's keys and redraws around the engine's tick loop.
#include "main/simulation.h"

namespace {

// '8' raises the detail number and '2' lowers it, the reverse of the menus; space clears it.
int16_t nouveau_detail(int16_t detail, int c) {
    if (c == '2') detail = static_cast<int16_t>(detail - 1);
    if (c == '8') detail = static_cast<int16_t>(detail + 1);
    if (c == ' ') detail = 0;
    if (detail < 0) detail = 3;
    if (detail > 3) detail = 0;
    return detail;
}

} // namespace

int16_t MAIN_SIMULATION(course* c, const crochets_simulation& crochets) {
    int16_t detail = 0;
    crochets_course<int16_t> moteur;
    if (crochets.touche) {
        // At most one key a pass; q stops the run once this pass is made.
        moteur.avant = [&](int16_t) {
            const int touche = crochets.touche();
            if (touche < 0) return false;
            detail = nouveau_detail(detail, touche);
            return touche == 'q' || touche == 'Q';
        };
    }
    if (crochets.affichage)
        moteur.apres = [&](int16_t temps) { crochets.affichage(temps, detail, temps % 10 == 0); };
    return C_COURIR(c, moteur);
}
