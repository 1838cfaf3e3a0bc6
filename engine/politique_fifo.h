// FIFO, "First In First Out": the requests in arrival order. The head chases each target
// in turn and, as the old program's did, may leave the disk: it wraps between track 0
// and the last track, so an off-disk target is chased for good.
#pragma once

#include <cstdint>

#include "engine/disque.h"
#include "engine/mecanique.h"
#include "engine/politiques.h"
#include "engine/troncons.h"

namespace mecanique {

// FIFO's own move: one track toward the target, onto track 0 and round to maxpiste.
template <class T> void deplacement_fifo(disque_de<T>* d) {
    if (!phase_piste(d)) return;
    large p = d->oov.piste > d->positiontete.piste ? large{d->positiontete.piste} + 1
                                                   : large{d->positiontete.piste} - 1;
    if (p < 0) p = d->maxpiste;
    if (p > d->maxpiste) p = 0;
    d->positiontete.piste = etroit<T>(p);
}

} // namespace mecanique

// The choice, once the head stands on its target: the first pending request.
template <class T> int16_t D_FIFO(disque_de<T>* d, meme_t<T> temps) {
    using namespace mecanique;
    if (A_COMPARE(d->oov, d->positiontete)) {
        if (L_ESTVIDE(d->requetes)) return 0;
        L_PREMIER(d->requetes);
        d->oov = *static_cast<adresse_de<T>*>(L_LIRE(d->requetes));
        L_OTER(d->requetes);
        L_DERNIER(d->requetes);
    }
    return approcher(d, temps, &deplacement_fifo<T>);
}

template <class T> troncon T_FIFO(disque_de<T>* d) {
    if (A_COMPARE(d->oov, d->positiontete))
        return L_ESTVIDE(d->requetes) ? troncon{genre_troncon::immobile} : troncon{};
    using namespace mecanique;
    // Chasing a track off the disk: the head runs on to the end of the disk, and the move
    // past it wraps round to the other end, so the stretch stops before that move.
    const large tete = d->positiontete.piste;
    const large cible = d->oov.piste;
    if (tete >= 0 && tete <= d->maxpiste && (cible < 0 || cible > d->maxpiste))
        return vers_piste(d, cible > tete ? large{d->maxpiste} + 1 : large{-1}, false);
    return vers_cible(d, 0);
}

template <class T>
constexpr politique_de<T> P_FIFO = {
    .nom = text::fifo.faithful,
    .noms = &text::fifo,
    .couleur = text::fifo.colour,
    .pas = &D_FIFO<T>,
    .fini = &D_FINI<T>,
    .troncon = &T_FIFO<T>,
};
