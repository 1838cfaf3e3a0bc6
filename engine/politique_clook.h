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
    const large tete = d->positiontete.piste;
    if (!d->retour) {
        if (const auto fait = travailler_piste(d, r, temps)) return *fait;
        if (r.au_dela) {
            deplacement_borne(d, tete + s);
            return en_route(d);
        }
        d->retour = 1;
    }
    if (tete != r.extreme) deplacement_borne(d, r.extreme);
    if (d->positiontete.piste == r.extreme) d->retour = 0;
    return en_route(d);
}

template <class T> troncon T_CLOOK(disque_de<T>* d) {
    using namespace mecanique;
    index_attente<T>* x = indexer(d, true);
    if (x->nombre == 0) return {genre_troncon::immobile};
    const T tete = d->positiontete.piste;
    if (!piste_sur_disque(d, tete)) return {};
    const int s = sens(d);
    if (d->retour) {
        const large extreme = s > 0 ? x->pistes.premier().cle : x->pistes.dernier().cle;
        return vers_piste(d, extreme, true);
    }
    if (x->trouver(tete)) return tourner(d, x, true);
    large p = 0;
    if (!suivante(x, tete, s, p)) return {};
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
