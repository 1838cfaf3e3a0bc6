// C-SCAN, "Balayage circulaire": sweeps in its start direction to the end track, then
// travels back to the other end track one track a period, serving nothing on the way,
// and sweeps again from there. It sees only the requests on the disk.
#pragma once

#include <cstdint>

#include "engine/balayage.h"
#include "engine/disque.h"
#include "engine/index.h"
#include "engine/mecanique.h"
#include "engine/politiques.h"
#include "engine/troncons.h"

template <class T> int16_t D_CSCAN(disque_de<T>* d, meme_t<T> temps) {
    using namespace mecanique;
    const int s = sens(d);
    const releve<T> r = relever(d, s);
    if (r.atteignables == 0) return 0;
    const large tete = d->positiontete.piste;
    const bool au_bout = s > 0 ? tete >= d->maxpiste : tete <= 1;
    if (const auto fait = D_ALLERCIRCULAIRE(d, r, temps, s, !au_bout)) return *fait;
    return D_RETOURCIRCULAIRE(d, s > 0 ? 1 : large{d->maxpiste});
}

template <class T> troncon T_CSCAN(disque_de<T>* d) {
    using namespace mecanique;
    const index_attente<T>* x = indexer(d, true);
    const int s = sens(d);
    const large depart = s > 0 ? 1 : large{d->maxpiste};
    if (const auto t = T_CIRCULAIRE(d, x, [depart] { return depart; })) return *t;
    if (x->trouver(d->positiontete.piste)) return tourner(d, x, true);
    // The end track, or the nearest track beyond holding a request when it comes first.
    large cible = s > 0 ? large{d->maxpiste} : 1;
    large p = 0;
    if (suivante(x, d->positiontete.piste, s, p) && (p - cible) * s < 0) cible = p;
    return vers_piste(d, cible, true);
}

template <class T>
constexpr politique_de<T> P_CSCAN = {
    .nom = text::cscan.faithful,
    .noms = &text::cscan,
    .couleur = text::cscan.colour,
    .pas = &D_CSCAN<T>,
    .fini = &D_FINIATTEIGNABLES<T>,
    .troncon = &T_CSCAN<T>,
};
