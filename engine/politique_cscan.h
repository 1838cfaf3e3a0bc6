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
    const large depart = s > 0 ? 1 : large{d->maxpiste};
    if (!d->retour) {
        if (const auto fait = travailler_piste(d, r, temps)) return *fait;
        const bool au_bout = s > 0 ? tete >= d->maxpiste : tete <= 1;
        if (!au_bout) {
            deplacement_borne(d, tete + s);
            return en_route(d);
        }
        d->retour = 1;
    }
    deplacement_borne(d, depart);
    if (d->positiontete.piste == depart) d->retour = 0;
    return en_route(d);
}

template <class T> troncon T_CSCAN(disque_de<T>* d) {
    using namespace mecanique;
    index_attente<T>* x = indexer(d, true);
    if (x->nombre == 0) return {genre_troncon::immobile};
    const T tete = d->positiontete.piste;
    if (!piste_sur_disque(d, tete)) return {};
    const int s = sens(d);
    if (d->retour) return vers_piste(d, s > 0 ? 1 : large{d->maxpiste}, true);
    if (x->trouver(tete)) return tourner(d, x, true);
    large cible = s > 0 ? large{d->maxpiste} : 1;
    large p = 0;
    if (suivante(x, tete, s, p) && (p - cible) * s < 0) cible = p;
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
