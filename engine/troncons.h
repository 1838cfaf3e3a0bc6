// What lies ahead of a disk until something can change: a stretch of plain head
// mechanics (counting toward moves of one kind in one direction, no choice, no service)
// that a run without hooks makes in one go instead of pass by pass. Each policy says
// how far its next stretch goes; the run applies it exactly, moves, ticks and path
// included. Used by the run and the strategy files only.
#pragma once

#include <cstdint>

#include "engine/disque.h"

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

template <class T> troncon T_FIFO(disque_de<T>* d);
template <class T> troncon T_PCTR(disque_de<T>* d);
template <class T> troncon T_SCAN(disque_de<T>* d);
template <class T> troncon T_LOOK(disque_de<T>* d);
template <class T> troncon T_CSCAN(disque_de<T>* d);
template <class T> troncon T_CLOOK(disque_de<T>* d);
template <class T> troncon T_PCTP(disque_de<T>* d);
