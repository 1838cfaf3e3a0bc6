#include "engine/arrivees.h"

#include <deque>
#include <map>

void O_SAISIR(output* o, int16_t tmp, adresse adr) {
    O_PREMIER(o);
    while (!O_FIN(o))
        O_SUIVANT(o);
    O_AJOUTER(o, tmp, adr);
    O_TRI(o);
}

// Each sort reverses every group of equal times, and the newcomer, last of its group
// before the sort, comes out first. Rather than reversing, each group is kept in a
// deque read forward after an even number of sorts and backward after an odd one; the
// newcomer then goes to the front or the back accordingly.
std::vector<requete> O_ORDRESAISIE(const std::vector<requete>& saisies) {
    std::map<int16_t, std::deque<adresse>> groupes;
    bool impair = false;
    for (const requete& r : saisies) {
        impair = !impair;
        auto& g = groupes[r.temps];
        if (impair)
            g.push_back(r.adr);
        else
            g.push_front(r.adr);
    }
    std::vector<requete> ordre;
    ordre.reserve(saisies.size());
    for (const auto& [temps, g] : groupes) {
        if (impair)
            for (auto it = g.rbegin(); it != g.rend(); ++it)
                ordre.push_back({temps, *it});
        else
            for (const adresse& a : g)
                ordre.push_back({temps, a});
    }
    return ordre;
}
