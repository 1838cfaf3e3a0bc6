// The tick loop: one pass per tick of 0.1 ms, in lockstep for the three disks.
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

// Hands every request due at or before this tick to the three disks, in arrival-list
// order; one shared address record per request.
void arrivees(output* entree, disque* d1, disque* d2, disque* d3, int16_t temps,
              adresses_partagees& partagees) {
    if (O_ESTVIDE(entree)) return;
    O_PREMIER(entree);
    int reqtmp = O_LIRETEMPS(entree);
    while (reqtmp <= temps) {
        const adresse adr = O_LIREADRESSE(entree);
        partagees.push_back(std::make_unique<adresse>(adr));
        adresse* adrp = partagees.back().get();
        L_INSERERAPRES(d1->requetes, adrp);
        L_INSERERAPRES(d2->requetes, adrp);
        L_INSERERAPRES(d3->requetes, adrp);
        O_ENLEVER(entree);
        reqtmp = O_ESTVIDE(entree) ? temps + 1 : O_LIRETEMPS(entree);
    }
}

} // namespace

int16_t MAIN_SIMULATION(output* entree, disque* d1, disque* d2, disque* d3,
                        adresses_partagees& partagees, const crochets_simulation& crochets) {
    int16_t temps = 0;
    int16_t detail = 0;
    bool fini = false;
    while (!fini) {
        if (crochets.touche) {
            const int c = crochets.touche();
            if (c >= 0) {
                if (c == 'q' || c == 'Q') fini = true;
                detail = nouveau_detail(detail, c);
            }
        }
        arrivees(entree, d1, d2, d3, temps, partagees);
        D_FIFO(d1, temps);
        D_PCTR(d2, temps);
        D_SCAN(d3, temps);
        if (crochets.affichage) crochets.affichage(temps, detail, temps % 10 == 0);
        temps = static_cast<int16_t>(temps + 1);
        if (D_FINI(d1) && D_FINI(d2) && D_FINI(d3) && O_ESTVIDE(entree)) fini = true;
        if (temps == passes_max) fini = true;
    }
    return temps;
}
