// The head mechanics every strategy shares, for both clocks: the one count toward the
// next move, the sector and track phases, the bound rules, the service test, and the
// sector distance along the rotation. Used by the strategy files only.
#pragma once

#include <cstdint>

#include "engine/disque.h"

namespace mecanique {

using large = int64_t;

template <class T> T etroit(large v) {
    return static_cast<T>(v);
}

inline large distance(large a, large b) {
    return a > b ? a - b : b - a;
}

// The sector that comes under the head after one sector move from sector h.
inline large secteur_suivant(large h, large dir_sect, large maxsecteur) {
    large s = h + dir_sect;
    if (s < 0) s = maxsecteur - 1;
    if (s > maxsecteur - 1) s = 0;
    return s;
}

// The disk turns one sector in the step in which the count reaches tempssect, so
// sector moves are tempssect + 1 ticks apart.
template <class T> void phase_secteur(disque_de<T>* d) {
    if (d->compteur >= d->tempssect) {
        d->compteur = 0;
        d->positiontete.secteur =
            etroit<T>(secteur_suivant(d->positiontete.secteur, d->dir_sect, d->maxsecteur));
        return;
    }
    d->compteur = etroit<T>(large{d->compteur} + 1);
}

// True when the count has reached tempspiste: the caller then moves the head one track
// by its own rule of direction and bounds.
template <class T> bool phase_piste(disque_de<T>* d) {
    if (d->compteur >= d->tempspiste) {
        d->compteur = 0;
        return true;
    }
    d->compteur = etroit<T>(large{d->compteur} + 1);
    return false;
}

// FIFO lets the head onto track 0 and wraps it between 0 and maxpiste.
template <class T> void deplacement_fifo(disque_de<T>* d) {
    if (!phase_piste(d)) return;
    large p = d->oov.piste > d->positiontete.piste ? large{d->positiontete.piste} + 1
                                                   : large{d->positiontete.piste} - 1;
    if (p < 0) p = d->maxpiste;
    if (p > d->maxpiste) p = 0;
    d->positiontete.piste = etroit<T>(p);
}

// One track toward the target oov, the head kept between track 1 and maxpiste (PCTR,
// and the policies that move toward a chosen track).
template <class T> void deplacement_borne(disque_de<T>* d) {
    if (!phase_piste(d)) return;
    large p = d->oov.piste > d->positiontete.piste ? large{d->positiontete.piste} + 1
                                                   : large{d->positiontete.piste} - 1;
    if (p < 1) p = 1;
    if (p > d->maxpiste) p = d->maxpiste;
    d->positiontete.piste = etroit<T>(p);
}

// SCAN sweeps to an end track, reversing on the move that reaches it.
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

template <class T> int16_t service(disque_de<T>* d, T temps) {
    if (!A_COMPARE(d->positiontete, d->oov)) return 2;
    O_AJOUTER(d->ordre, temps, d->positiontete);
    d->tempsdernier = temps;
    return 1;
}

// Sector moves, in the direction of rotation, until sector s comes under a head now on
// sector h; -1 when it never does (s off the disk, or no sectors at all).
template <class T> large mouvements_secteur(const disque_de<T>* d, large h, large s) {
    const large m = d->maxsecteur;
    if (m <= 0 || s < 0 || s > m - 1) return -1;
    if (h == s) return 0;
    if (d->dir_sect == 1 || d->dir_sect == -1) {
        large n = 0;
        if (h < 0 || h > m - 1) {
            // An off-disk head sector: the first move brings it onto the disk.
            h = secteur_suivant(h, d->dir_sect, m);
            n = 1;
            if (h == s) return n;
        }
        const large ecart = d->dir_sect == 1 ? s - h : h - s;
        return n + ((ecart % m) + m) % m;
    }
    // Any other rotation step: follow the moves themselves; once on the disk the
    // sequence repeats within maxsecteur moves.
    for (large n = 1; n <= m + 1; ++n) {
        h = secteur_suivant(h, d->dir_sect, m);
        if (h == s) return n;
    }
    return -1;
}

// True when a sector reached after n1 moves (-1: never) comes before one after n2.
inline bool avant(large n1, large n2) {
    if (n1 < 0) return false;
    return n2 < 0 || n1 < n2;
}

} // namespace mecanique
