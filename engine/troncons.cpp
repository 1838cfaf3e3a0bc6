// How far each policy's plain mechanics go before a step can choose, turn or serve.
// Every stretch stops before the move that reaches its goal: that move, and whatever it
// leads to, is made by the policy's own step.
#include "engine/troncons.h"

#include <iterator>

#include "engine/index.h"
#include "engine/mecanique.h"

using namespace mecanique;

namespace {

template <class T> bool piste_sur_disque(const disque_de<T>* d, large p) {
    return p >= 1 && p <= d->maxpiste;
}

// Moves along the rotation from the head's sector to sector s, when the simple modular
// rule holds: a rotation step of +1 or -1 and the head's sector on the disk. A sector off
// the disk never comes: the disk turns for good, until an arrival changes things.
template <class T> troncon vers_secteur(const disque_de<T>* d, large s, bool suivre) {
    const large m = d->maxsecteur;
    const large h = d->positiontete.secteur;
    if (d->tempssect < 0 || (d->dir_sect != 1 && d->dir_sect != -1) || m < 1) return {};
    if (h < 0 || h > m - 1 || s == h) return {};
    if (s < 0 || s > m - 1) return {genre_troncon::secteurs, d->dir_sect, INT64_MAX, suivre};
    const large n = d->dir_sect == 1 ? ((s - h) % m + m) % m : ((h - s) % m + m) % m;
    return {genre_troncon::secteurs, d->dir_sect, n, suivre};
}

template <class T> troncon vers_piste(const disque_de<T>* d, large cible, bool suivre) {
    const large tete = d->positiontete.piste;
    if (d->tempspiste < 0 || cible == tete) return {};
    return {genre_troncon::pistes, cible > tete ? 1 : -1, distance(cible, tete), suivre};
}

// FIFO, PCTR and PCTP between choices: toward the target oov.
template <class T> troncon vers_cible(disque_de<T>* d, large bas) {
    if (d->oov.piste == d->positiontete.piste) return vers_secteur(d, d->oov.secteur, false);
    const large tete = d->positiontete.piste;
    if (tete < bas || tete > d->maxpiste || d->oov.piste < bas || d->oov.piste > d->maxpiste)
        return {};
    return vers_piste(d, d->oov.piste, false);
}

template <class T> int sens(const disque_de<T>* d) {
    return d->direction < 0 ? -1 : 1;
}

// The nearest indexed track strictly beyond the head in direction s, or none.
template <class T> bool suivante(index_attente<T>* x, T tete, int s, large& piste) {
    if (s > 0) {
        auto it = x->pistes.upper_bound(tete);
        if (it == x->pistes.end()) return false;
        piste = it->first;
        return true;
    }
    auto it = x->pistes.lower_bound(tete);
    if (it == x->pistes.begin()) return false;
    piste = std::prev(it)->first;
    return true;
}

// The sweeps working a track: turning until the nearest pending sector comes round.
template <class T> troncon tourner(disque_de<T>* d, index_attente<T>* x, bool suivre) {
    auto it = x->pistes.find(d->positiontete.piste);
    const auto [e, n] = meilleur_secteur(d, it->second);
    if (n < 1) return {};
    return vers_secteur(d, e->adr.secteur, suivre);
}

} // namespace

template <class T> troncon T_FIFO(disque_de<T>* d) {
    if (A_COMPARE(d->oov, d->positiontete))
        return L_ESTVIDE(d->requetes) ? troncon{genre_troncon::immobile} : troncon{};
    return vers_cible(d, 0);
}

template <class T> troncon T_PCTR(disque_de<T>* d) {
    if (A_COMPARE(d->oov, d->positiontete)) {
        if (L_ESTVIDE(d->requetes)) return {genre_troncon::immobile};
        // Only requests more than maxpiste tracks away: PCTR waits, changing nothing.
        index_attente<T>* x = indexer(d, false);
        const large tete = d->positiontete.piste;
        auto haut = x->pistes.lower_bound(static_cast<T>(tete));
        const bool loin_haut = haut == x->pistes.end() || large{haut->first} - tete > d->maxpiste;
        const bool loin_bas =
            haut == x->pistes.begin() || tete - std::prev(haut)->first > d->maxpiste;
        return loin_haut && loin_bas ? troncon{genre_troncon::immobile} : troncon{};
    }
    return vers_cible(d, 1);
}

template <class T> troncon T_PCTP(disque_de<T>* d) {
    if (A_COMPARE(d->oov, d->positiontete))
        return indexer(d, true)->nombre == 0 ? troncon{genre_troncon::immobile} : troncon{};
    return vers_cible(d, 1);
}

template <class T> troncon T_SCAN(disque_de<T>* d) {
    index_attente<T>* x = indexer(d, false);
    const T tete = d->positiontete.piste;
    auto it = x->pistes.find(tete);
    if (it != x->pistes.end()) {
        // The first request on the track decides; SCAN leaves oov alone on a track.
        const auto& e = it->second.arrivees.front();
        return vers_secteur(d, e.adr.secteur, false);
    }
    if ((d->direction != 1 && d->direction != -1) || !piste_sur_disque(d, tete) || d->maxpiste < 2)
        return {};
    // The move onto the end track reverses the sweep: the stretch stops before it.
    large cible = d->direction > 0 ? large{d->maxpiste} : 1;
    large p = 0;
    if (suivante(x, tete, d->direction, p) && (p - cible) * d->direction < 0) cible = p;
    return vers_piste(d, cible, true);
}

template <class T> troncon T_LOOK(disque_de<T>* d) {
    index_attente<T>* x = indexer(d, true);
    if (x->nombre == 0) return {genre_troncon::immobile};
    const T tete = d->positiontete.piste;
    if (!piste_sur_disque(d, tete)) return {};
    if (x->pistes.count(tete)) return tourner(d, x, true);
    large p = 0;
    int s = sens(d);
    if (!suivante(x, tete, s, p)) {
        s = -s;
        if (!suivante(x, tete, s, p)) return {};
    }
    // The turn the step would make first; it makes the same once the stretch is done.
    d->direction = static_cast<T>(s);
    return vers_piste(d, p, true);
}

template <class T> troncon T_CSCAN(disque_de<T>* d) {
    index_attente<T>* x = indexer(d, true);
    if (x->nombre == 0) return {genre_troncon::immobile};
    const T tete = d->positiontete.piste;
    if (!piste_sur_disque(d, tete)) return {};
    const int s = sens(d);
    if (d->retour) return vers_piste(d, s > 0 ? 1 : large{d->maxpiste}, true);
    if (x->pistes.count(tete)) return tourner(d, x, true);
    large cible = s > 0 ? large{d->maxpiste} : 1;
    large p = 0;
    if (suivante(x, tete, s, p) && (p - cible) * s < 0) cible = p;
    return vers_piste(d, cible, true);
}

template <class T> troncon T_CLOOK(disque_de<T>* d) {
    index_attente<T>* x = indexer(d, true);
    if (x->nombre == 0) return {genre_troncon::immobile};
    const T tete = d->positiontete.piste;
    if (!piste_sur_disque(d, tete)) return {};
    const int s = sens(d);
    if (d->retour) {
        const large extreme = s > 0 ? x->pistes.begin()->first : x->pistes.rbegin()->first;
        return vers_piste(d, extreme, true);
    }
    if (x->pistes.count(tete)) return tourner(d, x, true);
    large p = 0;
    if (!suivante(x, tete, s, p)) return {};
    return vers_piste(d, p, true);
}

#define TRONCONS_POUR(T)                                                                           \
    template troncon T_FIFO<T>(disque_de<T>*);                                                     \
    template troncon T_PCTR<T>(disque_de<T>*);                                                     \
    template troncon T_SCAN<T>(disque_de<T>*);                                                     \
    template troncon T_LOOK<T>(disque_de<T>*);                                                     \
    template troncon T_CSCAN<T>(disque_de<T>*);                                                    \
    template troncon T_CLOOK<T>(disque_de<T>*);                                                    \
    template troncon T_PCTP<T>(disque_de<T>*);

TRONCONS_POUR(int16_t)
TRONCONS_POUR(int64_t)
