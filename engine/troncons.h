// What lies ahead of a disk until something can change: a stretch of plain head
// mechanics (counting toward moves of one kind in one direction, no choice, no service)
// that a run without hooks makes in one go instead of pass by pass. Each policy says
// how far its next stretch goes (its T_ function, beside its step); the run applies it
// exactly, moves, ticks and path included. Every stretch stops before the move that
// reaches its goal: that move, and whatever it leads to, is made by the policy's own
// step. Used by the run and the policy files only.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/disque.h"
#include "engine/index.h"
#include "engine/mecanique.h"

enum class genre_troncon {
    aucun,    // the next step may choose, turn or serve: make it pass by pass
    immobile, // nothing changes in any step until the next arrival
    pistes,   // track moves toward a fixed track
    secteurs, // sector moves toward a fixed sector
    // The count runs at the track (or sector) period and the head stays where it is
    // until the next arrival: PCTR held at the end track by a target beyond it, a
    // rotation step of 0.
    sur_place_pistes,
    sur_place_secteurs,
};

struct troncon {
    genre_troncon genre = genre_troncon::aucun;
    int64_t sens = 0;       // the track step (+1 or -1) or the rotation step
    int64_t mouvements = 0; // moves until the one that can change things, made pass by pass
    bool suivre = false;    // oov follows the head, as the sweeps set it in every step
};

template <class T> using troncon_de = troncon (*)(disque_de<T>*);

// The stretches the policies share.
namespace mecanique {

template <class T> bool piste_sur_disque(const disque_de<T>* d, large p) {
    return p >= 1 && p <= d->maxpiste;
}

// Counting at period periode_ticks with no move, until the next arrival.
inline troncon sur_place(large periode_ticks, bool pistes, bool suivre) {
    if (periode_ticks < 0) return {};
    return {pistes ? genre_troncon::sur_place_pistes : genre_troncon::sur_place_secteurs, 0, 0,
            suivre};
}

// Moves along the rotation from the head's sector to sector s. With a rotation step of
// +1 or -1 the simple modular rule holds; a sector off the disk never comes, and the disk
// turns for good, until an arrival changes things. With a step of 0 the disk never turns.
// With any other step the sector wraps to the first (or last) sector when it would pass
// the end, so the stretch stops before that move as well.
template <class T> troncon vers_secteur(const disque_de<T>* d, large s, bool suivre) {
    const large m = d->maxsecteur;
    const large h = d->positiontete.secteur;
    const large pas_ = d->dir_sect;
    if (d->tempssect < 0 || m < 1) return {};
    if (h < 0 || h > m - 1 || s == h) return {};
    if (pas_ == 0) return sur_place(d->tempssect, false, suivre);
    const bool dehors = s < 0 || s > m - 1;
    if (pas_ == 1 || pas_ == -1) {
        if (dehors) return {genre_troncon::secteurs, pas_, INT64_MAX, suivre};
        const large n = pas_ == 1 ? ((s - h) % m + m) % m : ((h - s) % m + m) % m;
        return {genre_troncon::secteurs, pas_, n, suivre};
    }
    const large saut = pas_ > 0 ? pas_ : -pas_;
    const large avant_bout = pas_ > 0 ? m - 1 - h : h; // room before the wrap
    large n = avant_bout / saut + 1;                   // the move that wraps
    const large ecart = pas_ > 0 ? s - h : h - s;
    if (!dehors && ecart > 0 && ecart % saut == 0) n = std::min(n, ecart / saut);
    return {genre_troncon::secteurs, pas_, n, suivre};
}

template <class T> troncon vers_piste(const disque_de<T>* d, large cible, bool suivre) {
    const large tete = d->positiontete.piste;
    if (d->tempspiste < 0 || cible == tete) return {};
    return {genre_troncon::pistes, cible > tete ? 1 : -1, distance(cible, tete), suivre};
}

// FIFO, PCTR and PCTP between choices: toward the target oov, with the head and the
// target on tracks bas..maxpiste.
template <class T> troncon vers_cible(const disque_de<T>* d, large bas) {
    if (d->oov.piste == d->positiontete.piste) return vers_secteur(d, d->oov.secteur, false);
    const large tete = d->positiontete.piste;
    if (tete < bas || tete > d->maxpiste || d->oov.piste < bas || d->oov.piste > d->maxpiste)
        return {};
    return vers_piste(d, d->oov.piste, false);
}

// The nearest indexed track strictly beyond the head in direction s, or none.
template <class T> bool suivante(const index_attente<T>* x, T tete, int s, large& piste) {
    return s > 0 ? x->au_dessus(tete, piste) : x->au_dessous(tete, piste);
}

// The sweeps working a track: turning until the nearest pending sector comes round.
template <class T> troncon tourner(const disque_de<T>* d, const index_attente<T>* x, bool suivre) {
    const auto v = x->trouver(d->positiontete.piste);
    const auto [e, n] = meilleur_secteur(d, v);
    if (n == 0) return {};
    // None ever comes round (a rotation step other than +1 or -1): turn as toward a
    // sector off the disk.
    return vers_secteur(d, n < 0 ? large{-1} : large{e->secteur}, suivre);
}

} // namespace mecanique
