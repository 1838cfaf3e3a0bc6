// LOOK, C-SCAN, C-LOOK and PCTP: the sweeps that turn or come back early, and the
// positioning-time choice, on the head mechanics of FIFO, PCTR and SCAN. Unlike those
// three, they see only the requests that lie on the disk.
#include <algorithm>
#include <limits>

#include "engine/disque.h"
#include "engine/index.h"
#include "engine/mecanique.h"

using namespace mecanique;

namespace {

template <class T> int sens(const disque_de<T>* d) {
    return d->direction < 0 ? -1 : 1;
}

template <class T> using entree_de = typename index_attente<T>::entree;

// What the sweeps need to know of the reachable pending requests, from the head.
template <class T> struct releve {
    const entree_de<T>* a_la_tete = nullptr; // the earliest at the head's address
    bool sur_piste = false;                  // one lies on the head's track
    bool au_dela = false;                    // one lies strictly beyond, in direction s
    large extreme = 0; // the track of the one farthest the other way from direction s
    large atteignables = 0;
};

template <class T> releve<T> relever(disque_de<T>* d, int s) {
    releve<T> r;
    index_attente<T>* x = indexer(d, true);
    r.atteignables = x->nombre;
    if (r.atteignables == 0) return r;
    const T tete = d->positiontete.piste;
    r.extreme = s > 0 ? x->pistes.begin()->first : x->pistes.rbegin()->first;
    r.au_dela = s > 0 ? x->pistes.upper_bound(tete) != x->pistes.end()
                      : x->pistes.lower_bound(tete) != x->pistes.begin();
    auto it = x->pistes.find(tete);
    if (it == x->pistes.end()) return r;
    r.sur_piste = true;
    const auto& ps = it->second.secteurs;
    auto e = ps.find(d->positiontete.secteur);
    if (e != ps.end()) r.a_la_tete = &e->second.front();
    return r;
}

template <class T> int16_t servir(disque_de<T>* d, const entree_de<T>* e, T temps) {
    retirer(d, *e);
    O_AJOUTER(d->ordre, temps, d->positiontete);
    d->tempsdernier = temps;
    d->oov = d->positiontete;
    return 1;
}

// One track toward track cible when the count reaches tempspiste, kept within the disk.
template <class T> void vers(disque_de<T>* d, large cible) {
    if (!phase_piste(d)) return;
    const large tete = d->positiontete.piste;
    large p = cible > tete ? tete + 1 : tete - 1;
    if (p < 1) p = 1;
    if (p > d->maxpiste) p = d->maxpiste;
    d->positiontete.piste = etroit<T>(p);
}

template <class T> int16_t en_route(disque_de<T>* d) {
    d->oov = d->positiontete;
    return 2;
}

// n * periode + m * periode_secteur, capped rather than overflowing.
large cout_positionnement(large pistes, large periode, large secteurs, large periode_secteur) {
    large a = 0, b = 0, somme = 0;
    if (__builtin_mul_overflow(pistes, periode, &a) ||
        __builtin_mul_overflow(secteurs, periode_secteur, &b) ||
        __builtin_add_overflow(a, b, &somme))
        return std::numeric_limits<large>::max();
    return somme;
}

} // namespace

template <class T> int16_t D_ATTEIGNABLE(const disque_de<T>* d, meme_t<adresse_de<T>> a) {
    return sur_le_disque(d, a) ? 1 : 0;
}

template <class T> int16_t D_FINIATTEIGNABLES(disque_de<T>* d) {
    if (!A_COMPARE(d->oov, d->positiontete)) return 0;
    return mecanique::indexer(d, true)->nombre == 0 ? 1 : 0;
}

// SCAN's work on a track, but it turns as soon as nothing lies ahead.
template <class T> int16_t D_LOOK_DE(disque_de<T>* d, meme_t<T> temps) {
    const int s = sens(d);
    const releve<T> r = relever(d, s);
    if (r.atteignables == 0) return 0;
    if (r.a_la_tete) return servir(d, r.a_la_tete, temps);
    if (r.sur_piste) {
        phase_secteur(d);
        return en_route(d);
    }
    const int cap = r.au_dela ? s : -s;
    d->direction = etroit<T>(cap);
    vers(d, large{d->positiontete.piste} + cap);
    return en_route(d);
}

// Sweeps to the end track, then travels back to the other end serving nothing.
template <class T> int16_t D_CSCAN_DE(disque_de<T>* d, meme_t<T> temps) {
    const int s = sens(d);
    const releve<T> r = relever(d, s);
    if (r.atteignables == 0) return 0;
    const large tete = d->positiontete.piste;
    const large depart = s > 0 ? 1 : large{d->maxpiste};
    if (!d->retour) {
        if (r.a_la_tete) return servir(d, r.a_la_tete, temps);
        if (r.sur_piste) {
            phase_secteur(d);
            return en_route(d);
        }
        const bool au_bout = s > 0 ? tete >= d->maxpiste : tete <= 1;
        if (!au_bout) {
            vers(d, tete + s);
            return en_route(d);
        }
        d->retour = 1;
    }
    vers(d, depart);
    if (d->positiontete.piste == depart) d->retour = 0;
    return en_route(d);
}

// Sweeps while requests lie ahead, then travels back to the farthest one the other way,
// serving nothing on the way.
template <class T> int16_t D_CLOOK_DE(disque_de<T>* d, meme_t<T> temps) {
    const int s = sens(d);
    const releve<T> r = relever(d, s);
    if (r.atteignables == 0) return 0;
    const large tete = d->positiontete.piste;
    if (!d->retour) {
        if (r.a_la_tete) return servir(d, r.a_la_tete, temps);
        if (r.sur_piste) {
            phase_secteur(d);
            return en_route(d);
        }
        if (r.au_dela) {
            vers(d, tete + s);
            return en_route(d);
        }
        d->retour = 1;
    }
    if (tete != r.extreme) vers(d, r.extreme);
    if (d->positiontete.piste == r.extreme) d->retour = 0;
    return en_route(d);
}

// PCTR's mechanics; the choice is the least positioning time, track moves and sector
// moves (counted along the rotation) each at its period, then the earliest arrival.
// Tracks are looked at outward from the head, each side until its track moves alone
// cost more than the best found.
template <class T> int16_t D_PCTP_DE(disque_de<T>* d, meme_t<T> temps) {
    if (A_COMPARE(d->oov, d->positiontete)) {
        index_attente<T>* x = indexer(d, true);
        if (x->nombre == 0) return 0;
        const large periode = std::max<large>(d->tempspiste, 0) + 1;
        const large periode_secteur = std::max<large>(d->tempssect, 0) + 1;
        const large tete = d->positiontete.piste;
        const entree_de<T>* choisie = nullptr;
        large meilleur = 0;
        auto trop_loin = [&](large piste) {
            return choisie && cout_positionnement(distance(tete, piste), periode, 0, 0) > meilleur;
        };
        auto candidat = [&](const typename index_attente<T>::piste_attente& p, large piste) {
            const auto [e, n] = meilleur_secteur(d, p);
            const large c = cout_positionnement(distance(tete, piste), periode, n, periode_secteur);
            if (choisie && (c > meilleur || (c == meilleur && e->rang > choisie->rang))) return;
            choisie = e;
            meilleur = c;
        };
        const auto debut = x->pistes.lower_bound(etroit<T>(tete));
        for (auto it = debut; it != x->pistes.end() && !trop_loin(it->first); ++it)
            candidat(it->second, it->first);
        for (auto it = debut; it != x->pistes.begin();) {
            --it;
            if (trop_loin(it->first)) break;
            candidat(it->second, it->first);
        }
        d->oov = choisie->adr;
        retirer(d, *choisie);
    }
    if (d->oov.piste == d->positiontete.piste)
        phase_secteur(d);
    else
        deplacement_borne(d);
    return service(d, temps);
}

int16_t D_LOOK(disque* d, int16_t temps) {
    return D_LOOK_DE(d, temps);
}

int16_t D_CSCAN(disque* d, int16_t temps) {
    return D_CSCAN_DE(d, temps);
}

int16_t D_CLOOK(disque* d, int16_t temps) {
    return D_CLOOK_DE(d, temps);
}

int16_t D_PCTP(disque* d, int16_t temps) {
    return D_PCTP_DE(d, temps);
}

#define BALAYAGES_POUR(T)                                                                          \
    template int16_t D_LOOK_DE<T>(disque_de<T>*, meme_t<T>);                                       \
    template int16_t D_CSCAN_DE<T>(disque_de<T>*, meme_t<T>);                                      \
    template int16_t D_CLOOK_DE<T>(disque_de<T>*, meme_t<T>);                                      \
    template int16_t D_PCTP_DE<T>(disque_de<T>*, meme_t<T>);                                       \
    template int16_t D_ATTEIGNABLE<T>(const disque_de<T>*, meme_t<adresse_de<T>>);                 \
    template int16_t D_FINIATTEIGNABLES<T>(disque_de<T>*);

BALAYAGES_POUR(int16_t)
BALAYAGES_POUR(int64_t)
