#include "engine/arrivees.h"

#include "engine/classement.h"

template <class T> void O_SAISIR(output_de<T>* o, meme_t<T> tmp, meme_t<adresse_de<T>> adr) {
    O_PREMIER(o);
    while (!O_FIN(o))
        O_SUIVANT(o);
    O_AJOUTER(o, tmp, adr);
    O_TRI(o);
}

// Each sort reverses every group of equal times, and the newcomer, last of its group
// before the sort, comes out first. Followed through, a group read forward after an even
// number of sorts holds the entries made at an even rank (the second, the fourth...) last
// first, then those made at an odd rank first first; after an odd number of sorts it is
// read backward. So the entries are ranked by time once, stably, and each group is
// written out in those two runs.
template <class T>
std::vector<requete_de<T>> O_ORDRESAISIE(const std::vector<requete_de<T>>& saisies) {
    struct saisie {
        requete_de<T> r;
        bool rang_impair; // made first, third...
    };
    std::vector<saisie> triees;
    triees.reserve(saisies.size());
    for (size_t i = 0; i < saisies.size(); ++i)
        triees.push_back({saisies[i], i % 2 == 0});
    CL_TRIER(triees, [](const saisie& s) { return CL_CLE(s.r.temps); });
    const bool impair = saisies.size() % 2 == 1;
    std::vector<requete_de<T>> ordre;
    ordre.reserve(saisies.size());
    for (size_t debut = 0; debut < triees.size();) {
        size_t fin = debut;
        while (fin < triees.size() && triees[fin].r.temps == triees[debut].r.temps)
            ++fin;
        // Read forward: the even ranks last first, then the odd ones; backward: the odd
        // ranks last first, then the even ones.
        const bool a_rebours = impair;
        for (size_t i = fin; i-- > debut;)
            if (triees[i].rang_impair == a_rebours) ordre.push_back(triees[i].r);
        for (size_t i = debut; i < fin; ++i)
            if (triees[i].rang_impair != a_rebours) ordre.push_back(triees[i].r);
        debut = fin;
    }
    return ordre;
}

template void O_SAISIR<int16_t>(output_de<int16_t>*, int16_t, adresse_de<int16_t>);
template void O_SAISIR<int64_t>(output_de<int64_t>*, int64_t, adresse_de<int64_t>);
template std::vector<requete_de<int16_t>> O_ORDRESAISIE(const std::vector<requete_de<int16_t>>&);
template std::vector<requete_de<int64_t>> O_ORDRESAISIE(const std::vector<requete_de<int64_t>>&);
