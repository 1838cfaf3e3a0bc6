// LOOK, C-SCAN, C-LOOK and PCTP: the sweeps that turn or come back early, and the
// positioning-time choice, on the head mechanics of FIFO, PCTR and SCAN. Unlike those
// three, they see only the requests that lie on the disk.
#include <algorithm>
#include <limits>

#include "engine/disque.h"
#include "engine/mecanique.h"

using namespace mecanique;

namespace {

template <class T> int sens(const disque_de<T>* d) {
    return d->direction < 0 ? -1 : 1;
}

// What the sweeps need to know of the reachable pending requests, from the head.
template <class T> struct releve {
    const adresse_de<T>* a_la_tete = nullptr; // the earliest at the head's address
    bool sur_piste = false;                   // one lies on the head's track
    bool au_dela = false;                     // one lies strictly beyond, in direction s
    large extreme = 0; // the track of the one farthest the other way from direction s
    large atteignables = 0;
};

template <class T> releve<T> relever(disque_de<T>* d, int s) {
    releve<T> r;
    const large tete = d->positiontete.piste;
    for (L_PREMIER(d->requetes); !L_FIN(d->requetes); L_SUIVANT(d->requetes)) {
        const auto* a = static_cast<const adresse_de<T>*>(L_LIRE(d->requetes));
        if (!D_ATTEIGNABLE(d, *a)) continue;
        if (!r.a_la_tete && A_COMPARE(*a, d->positiontete)) r.a_la_tete = a;
        if (a->piste == tete) r.sur_piste = true;
        if ((large{a->piste} - tete) * s > 0) r.au_dela = true;
        if (r.atteignables == 0 || (large{a->piste} - r.extreme) * s < 0) r.extreme = a->piste;
        ++r.atteignables;
    }
    return r;
}

// Takes the cell holding this very record out of the pending list and leaves the
// cursor where an arrival appends.
template <class T> void oter(disque_de<T>* d, const adresse_de<T>* a) {
    for (L_PREMIER(d->requetes); !L_FIN(d->requetes); L_SUIVANT(d->requetes))
        if (L_LIRE(d->requetes) == a) {
            L_OTER(d->requetes);
            break;
        }
    L_DERNIER(d->requetes);
}

template <class T> int16_t servir(disque_de<T>* d, const adresse_de<T>* a, T temps) {
    oter(d, a);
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
    return a.piste >= 1 && a.piste <= d->maxpiste && a.secteur >= 0 &&
                   large{a.secteur} <= large{d->maxsecteur} - 1
               ? 1
               : 0;
}

template <class T> int16_t D_FINIATTEIGNABLES(disque_de<T>* d) {
    if (!A_COMPARE(d->oov, d->positiontete)) return 0;
    for (L_PREMIER(d->requetes); !L_FIN(d->requetes); L_SUIVANT(d->requetes))
        if (D_ATTEIGNABLE(d, *static_cast<const adresse_de<T>*>(L_LIRE(d->requetes)))) return 0;
    return 1;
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
template <class T> int16_t D_PCTP_DE(disque_de<T>* d, meme_t<T> temps) {
    if (A_COMPARE(d->oov, d->positiontete)) {
        const large periode = std::max<large>(d->tempspiste, 0) + 1;
        const large periode_secteur = std::max<large>(d->tempssect, 0) + 1;
        const adresse_de<T>* choisie = nullptr;
        large meilleur = 0;
        for (L_PREMIER(d->requetes); !L_FIN(d->requetes); L_SUIVANT(d->requetes)) {
            const auto* a = static_cast<const adresse_de<T>*>(L_LIRE(d->requetes));
            if (!D_ATTEIGNABLE(d, *a)) continue;
            const large c = cout_positionnement(
                distance(d->positiontete.piste, a->piste), periode,
                mouvements_secteur(d, d->positiontete.secteur, a->secteur), periode_secteur);
            if (choisie && c >= meilleur) continue;
            choisie = a;
            meilleur = c;
        }
        if (!choisie) return 0;
        d->oov = *choisie;
        oter(d, choisie);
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
