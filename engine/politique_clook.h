// C-LOOK, "Balayage circulaire avec retour anticipe": sweeps while requests lie ahead,
// then travels back to the reachable request farthest the other way (read again at each
// move, so an arrival during the return can move the goal), serving nothing on the way,
// and sweeps again from that track. It sees only the requests on the disk.
#pragma once

#include <cstdint>

#include "engine/balayage.h"
#include "engine/disque.h"
#include "engine/index.h"
#include "engine/mecanique.h"
#include "engine/politiques.h"
#include "engine/troncons.h"

template <class T> int16_t D_CLOOK(disque_de<T>* d, meme_t<T> temps) {
    using namespace mecanique;
    const int s = sens(d);
    const releve<T> r = relever(d, s);
    if (r.atteignables == 0) return 0;
    if (const auto fait = D_ALLERCIRCULAIRE(d, r, temps, s, r.au_dela)) return *fait;
    // The goal, read again at each move, may have come to the head: the way out begins.
    if (d->positiontete.piste == r.extreme) {
        d->retour = 0;
        return en_route(d);
    }
    return D_RETOURCIRCULAIRE(d, r.extreme);
}

template <class T> troncon T_CLOOK(disque_de<T>* d) {
    using namespace mecanique;
    const index_attente<T>* x = indexer(d, true);
    const int s = sens(d);
    const auto extreme = [&] { return s > 0 ? x->pistes.premier().cle : x->pistes.dernier().cle; };
    if (const auto t = T_CIRCULAIRE(d, x, extreme)) return *t;
    if (x->trouver(d->positiontete.piste)) return tourner(d, x, true);
    large p = 0;
    if (!suivante(x, d->positiontete.piste, s, p)) return {};
    return vers_piste(d, p, true);
}

template <class T>
constexpr politique_de<T> P_CLOOK = {
    .nom = text::clook.faithful,
    .noms = &text::clook,
    .couleur = text::clook.colour,
    .pas = &D_CLOOK<T>,
    .fini = &D_FINIATTEIGNABLES<T>,
    .troncon = &T_CLOOK<T>,
};
