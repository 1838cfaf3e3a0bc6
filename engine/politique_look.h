// LOOK, "Balayage avec demi-tour anticipe": SCAN's sweep, but it turns back as soon as
// nothing reachable lies strictly ahead, serves any request at the head's address at
// once, and never moves with nothing reachable pending.
#pragma once

#include <cstdint>

#include "engine/balayage.h"
#include "engine/disque.h"
#include "engine/index.h"
#include "engine/mecanique.h"
#include "engine/politiques.h"
#include "engine/troncons.h"

template <class T> int16_t D_LOOK(disque_de<T>* d, meme_t<T> temps) {
    using namespace mecanique;
    const int s = sens(d);
    const releve<T> r = relever(d, s);
    if (r.atteignables == 0) return 0;
    if (const auto fait = travailler_piste(d, r, temps)) return *fait;
    const int cap = r.au_dela ? s : -s;
    d->direction = etroit<T>(cap);
    deplacement_borne(d, large{d->positiontete.piste} + cap);
    return en_route(d);
}

template <class T> troncon T_LOOK(disque_de<T>* d) {
    using namespace mecanique;
    index_attente<T>* x = indexer(d, true);
    if (x->nombre == 0) return {genre_troncon::immobile};
    const T tete = d->positiontete.piste;
    if (!piste_sur_disque(d, tete)) return {};
    if (x->trouver(tete)) return tourner(d, x, true);
    large p = 0;
    int s = sens(d);
    if (!suivante(x, tete, s, p)) {
        s = -s;
        if (!suivante(x, tete, s, p)) return {};
    }
    // The turn the step would make first; it makes the same once the stretch is done.
    d->direction = etroit<T>(s);
    return vers_piste(d, p, true);
}

template <class T>
constexpr politique_de<T> P_LOOK = {
    .nom = text::look.faithful,
    .noms = &text::look,
    .couleur = text::look.colour,
    .pas = &D_LOOK<T>,
    .fini = &D_FINIATTEIGNABLES<T>,
    .troncon = &T_LOOK<T>,
};
