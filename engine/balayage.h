// What LOOK, C-SCAN and C-LOOK share: the survey of the reachable pending requests from
// the head, the service at the head's address, and the end of a step spent on the way;
// and what the two circular sweeps share, their way out, their way back and the stretches
// both make. Used by their policy files only.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/disque.h"
#include "engine/index.h"
#include "engine/mecanique.h"
#include "engine/troncons.h"

namespace mecanique {

template <class T> using entree_de = typename index_attente<T>::entree;

// What the sweeps need to know of the reachable pending requests, from the head.
template <class T> struct releve {
    std::optional<entree_de<T>> a_la_tete; // the earliest at the head's address
    bool sur_piste = false;                // one lies on the head's track
    bool au_dela = false;                  // one lies strictly beyond, in direction s
    large extreme = 0; // the track of the one farthest the other way from direction s
    large atteignables = 0;
};

template <class T> releve<T> relever(disque_de<T>* d, int s) {
    releve<T> r;
    index_attente<T>* x = indexer(d, true);
    r.atteignables = x->nombre;
    if (r.atteignables == 0) return r;
    const T tete = d->positiontete.piste;
    r.extreme = s > 0 ? x->pistes.premier().cle : x->pistes.dernier().cle;
    large p = 0;
    r.au_dela = s > 0 ? x->au_dessus(tete, p) : x->au_dessous(tete, p);
    const auto v = x->trouver(tete);
    if (!v) return r;
    r.sur_piste = true;
    const size_t i = debut_secteur(v, d->positiontete.secteur);
    if (i < v.size() && v[i].secteur == d->positiontete.secteur) r.a_la_tete = v[i];
    return r;
}

template <class T> int16_t servir(disque_de<T>* d, const entree_de<T>* e, T temps) {
    retirer(d, *e);
    consigner(d, temps);
    d->oov = d->positiontete;
    return 1;
}

// The sweeps keep oov on the head in every step they do not serve.
template <class T> int16_t en_route(disque_de<T>* d) {
    d->oov = d->positiontete;
    return 2;
}

// Working the head's track: serving the request at the head, else turning toward one;
// nothing when no request lies on the track and the step is the caller's to make.
template <class T>
std::optional<int16_t> travailler_piste(disque_de<T>* d, const releve<T>& r, T temps) {
    if (r.a_la_tete) return servir(d, &*r.a_la_tete, temps);
    if (!r.sur_piste) return std::nullopt;
    phase_secteur(d);
    return en_route(d);
}

// The way out of a circular sweep: the head's track worked, else one track on in direction
// s while plus_loin holds; once it does not, the way back begins (retour set). Nothing
// when the step is the way back's, the caller's to make.
template <class T>
inline std::optional<int16_t> D_ALLERCIRCULAIRE(disque_de<T>* d, const releve<T>& r, T temps, int s,
                                                bool plus_loin) {
    if (d->retour) return std::nullopt;
    if (const auto fait = travailler_piste(d, r, temps)) return fait;
    if (plus_loin) {
        deplacement_borne(d, large{d->positiontete.piste} + s);
        return en_route(d);
    }
    d->retour = 1;
    return std::nullopt;
}

// A step of a circular sweep's way back, toward track but, serving nothing: the way out
// begins again at the step that reaches it.
template <class T> inline int16_t D_RETOURCIRCULAIRE(disque_de<T>* d, large but) {
    deplacement_borne(d, but);
    if (d->positiontete.piste == but) d->retour = 0;
    return en_route(d);
}

// What the two circular sweeps' stretches share: standing still with nothing reachable
// pending, none known with the head off the disk, toward the track retour_vers() gives on
// the way back (asked for only then). Nothing on the way out, the caller's to find.
template <class T, class B>
inline std::optional<troncon> T_CIRCULAIRE(const disque_de<T>* d, const index_attente<T>* x,
                                           B retour_vers) {
    if (x->nombre == 0) return troncon{genre_troncon::immobile};
    if (!piste_sur_disque(d, large{d->positiontete.piste})) return troncon{};
    if (d->retour) return vers_piste(d, retour_vers(), true);
    return std::nullopt;
}

} // namespace mecanique
