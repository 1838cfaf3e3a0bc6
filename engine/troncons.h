// What lies ahead of a disk until something can change: a stretch of plain head
// mechanics (counting toward moves of one kind in one direction, no choice, no service)
// that a run without hooks makes in one go instead of pass by pass. Each policy says
// how far its next stretch goes (its T_ function, beside its step); the run applies it
// exactly, moves, ticks and path included. Every stretch stops before the move that
// reaches its goal: that move, and whatever it leads to, is made by the policy's own
// step. Used by the run and the policy files only.
#pragma once

#include <cstdint>

#include "engine/disque.h"
#include "engine/index.h"
#include "engine/mecanique.h"

enum class genre_troncon {
    aucun,    // the next step may choose, turn or serve: make it pass by pass
    immobile, // nothing changes in any step until the next arrival
    pistes,   // track moves toward a fixed track
    secteurs, // sector moves toward a fixed sector
};

struct troncon {
    genre_troncon genre = genre_troncon::aucun;
    int64_t sens = 0;       // +1 or -1: the track or the sector step
    int64_t mouvements = 0; // moves until the one that can change things, made pass by pass
    bool suivre = false;    // oov follows the head, as the sweeps set it in every step
};

template <class T> using troncon_de = troncon (*)(disque_de<T>*);

// The stretches the policies share.
namespace mecanique {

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
    const auto [e, n] = meilleur_secteur(d, *x->trouver(d->positiontete.piste));
    if (n < 1) return {};
    return vers_secteur(d, e->adr.secteur, suivre);
}

} // namespace mecanique
