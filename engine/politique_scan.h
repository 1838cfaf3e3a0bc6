// SCAN, "Algorithme de balayage": the head sweeps track by track to the end track (the
// last going up, track 1 going down) and back, and works every track that holds
// requests, in arrival order, until they are served. It never visits a track outside
// the disk; a request with an off-disk sector that comes first on the head's track keeps
// the head there turning for good.
#pragma once

#include <cstdint>

#include "engine/disque.h"
#include "engine/index.h"
#include "engine/mecanique.h"
#include "engine/politiques.h"
#include "engine/troncons.h"

namespace mecanique {

// SCAN's own move: one track in its direction, reversing on the move that reaches an end
// track.
template <class T> void deplacement_scan(disque_de<T>* d) {
    if (!phase_piste(d)) return;
    large p = large{d->positiontete.piste} + d->direction;
    if (p + d->direction < 1) {
        d->direction = 1;
        p = 1;
    }
    if (p + d->direction > d->maxpiste) {
        p = d->maxpiste;
        d->direction = -1;
    }
    d->positiontete.piste = etroit<T>(p);
}

} // namespace mecanique

// The first pending request in arrival order on the head's track decides the step:
// served when the head stands on it, else the disk turns toward it. SCAN leaves oov
// alone on a track, and sets it to the head as it travels.
template <class T> int16_t D_SCAN(disque_de<T>* d, meme_t<T> temps) {
    using namespace mecanique;
    index_attente<T>* x = indexer(d, false);
    if (const auto p = x->trouver(d->positiontete.piste)) {
        const auto e = *premier_arrive<T>(p);
        if (e.secteur == d->positiontete.secteur) {
            retirer(d, e);
            consigner(d, temps);
            return 1;
        }
        phase_secteur(d);
        L_DERNIER(d->requetes);
        return 2;
    }
    deplacement_scan(d);
    d->oov = d->positiontete;
    return 2;
}

template <class T> troncon T_SCAN(disque_de<T>* d) {
    using namespace mecanique;
    index_attente<T>* x = indexer(d, false);
    const T tete = d->positiontete.piste;
    if (const auto p = x->trouver(tete))
        return vers_secteur(d, premier_arrive<T>(p)->secteur, false);
    // On a one-track disk the sweep, once turned back, stays on the track for good, its
    // every move cancelled by the bound.
    if (d->maxpiste == 1 && tete == 1 && d->direction == -1)
        return sur_place(d->tempspiste, true, true);
    if ((d->direction != 1 && d->direction != -1) || !piste_sur_disque(d, tete) || d->maxpiste < 2)
        return {};
    // The move onto the end track reverses the sweep: the stretch stops before it.
    large cible = d->direction > 0 ? large{d->maxpiste} : 1;
    large p = 0;
    if (suivante(x, tete, sens(d), p) && (p - cible) * d->direction < 0) cible = p;
    return vers_piste(d, cible, true);
}

template <class T>
constexpr politique_de<T> P_SCAN = {
    .nom = text::scan.faithful,
    .noms = &text::scan,
    .couleur = text::scan.colour,
    .pas = &D_SCAN<T>,
    .fini = &D_FINI<T>,
    .troncon = &T_SCAN<T>,
};
