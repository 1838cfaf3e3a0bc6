#include "engine/arrivees.h"

#include <deque>
#include <map>

template <class T> void O_SAISIR(output_de<T>* o, meme_t<T> tmp, meme_t<adresse_de<T>> adr) {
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
template <class T>
std::vector<requete_de<T>> O_ORDRESAISIE(const std::vector<requete_de<T>>& saisies) {
    std::map<T, std::deque<adresse_de<T>>> groupes;
    bool impair = false;
    for (const requete_de<T>& r : saisies) {
        impair = !impair;
        auto& g = groupes[r.temps];
        if (impair)
            g.push_back(r.adr);
        else
            g.push_front(r.adr);
    }
    std::vector<requete_de<T>> ordre;
    ordre.reserve(saisies.size());
    for (const auto& [temps, g] : groupes) {
        if (impair)
            for (auto it = g.rbegin(); it != g.rend(); ++it)
                ordre.push_back({temps, *it});
        else
            for (const adresse_de<T>& a : g)
                ordre.push_back({temps, a});
    }
    return ordre;
}

template void O_SAISIR<int16_t>(output_de<int16_t>*, int16_t, adresse_de<int16_t>);
template void O_SAISIR<int64_t>(output_de<int64_t>*, int64_t, adresse_de<int64_t>);
template std::vector<requete_de<int16_t>> O_ORDRESAISIE(const std::vector<requete_de<int16_t>>&);
template std::vector<requete_de<int64_t>> O_ORDRESAISIE(const std::vector<requete_de<int64_t>>&);
