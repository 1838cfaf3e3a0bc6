// DISQUE: disk addresses, timed address lists, the disk record, its defaults and what
// its scheduling strategies return.
//
// Every record is written once for both clocks, over its tick type T: int16_t for the
// faithful clock (the program's 16-bit fields, narrowed on purpose) and int64_t for the
// wide clock. The faithful names (adresse, output, disque) are the int16_t ones; the _de
// templates and every function serve either clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <type_traits>

#include "engine/liste.h"

template <class T> struct adresse_de {
    T piste;
    T secteur;
};

// One entry of a timed address list: a time (ticks of 0.1 ms) and an address.
template <class T> struct adresse_datee {
    T temps;
    adresse_de<T> adr;
};

// A timed address list: entries in order with a cursor, worked on by the O_ functions
// with the cursor rules of the cursor list (engine/liste.h). The entries are kept side by
// side, as a log and an arrival list are appended at the end and read or taken from the
// front, in constant time each; an entry added or removed elsewhere (the entry screen's
// sort) moves the entries on one side of it.
template <class T> struct output_de {
    std::deque<adresse_datee<T>> entrees;
    size_t vue = 0; // the cursor's entry; entrees.size() past the end
};

template <class T> struct index_attente;

template <class T> struct disque_de {
    liste* requetes; // pending requests; cells refer to the run's shared records
    adresse_de<T> positiontete;
    adresse_de<T> oov;   // the target (FIFO, PCTR); the last travelling position (SCAN)
    T direction;         // the sweep: 1 toward maxpiste, -1 toward track 1
    T dir_sect;          // added to the sector at each sector move
    output_de<T>* ordre; // the completion log
    T compteur;
    T tempsdernier;
    T maxsecteur;
    T maxpiste;
    T tempspiste;
    T tempssect;
    T retour; // C-SCAN, C-LOOK: 1 while the head travels back, serving nothing
    // The pending requests by track, beside requetes, made by the strategies that need
    // it; the disk owns it.
    index_attente<T>* index;
};

using adresse = adresse_de<int16_t>;
using output = output_de<int16_t>;
using disque = disque_de<int16_t>;

// The parameters after the first are never deduced from the call, so that
// O_AJOUTER(o, 0, adr) takes its clock from o alone.
template <class T> using meme_t = std::type_identity_t<T>;

template <class T> int16_t A_COMPARE(adresse_de<T> a, meme_t<adresse_de<T>> b) {
    return a.piste == b.piste && a.secteur == b.secteur ? 1 : 0;
}
// The faithful clock's, which also takes two brace lists: A_COMPARE({3, 4}, {3, 4}).
inline int16_t A_COMPARE(adresse a, adresse b) {
    return A_COMPARE<int16_t>(a, b);
}
template <class T> void A_EGAL(adresse_de<T>* adr, meme_t<T> piste, meme_t<T> secteur);

template <class T = int16_t> output_de<T>* O_INIT();
template <class T> int16_t O_ESTVIDE(output_de<T>* o);
template <class T> int16_t O_FIN(output_de<T>* o);
template <class T> void O_PREMIER(output_de<T>* o);
template <class T> void O_SUIVANT(output_de<T>* o);
template <class T> void O_AJOUTER(output_de<T>* o, meme_t<T> tmp, meme_t<adresse_de<T>> adr);
template <class T> void O_AJOUTERAVANT(output_de<T>* o, meme_t<T> tmp, meme_t<adresse_de<T>> adr);
template <class T> void O_ENLEVER(output_de<T>* o);
template <class T> T O_LIRETEMPS(output_de<T>* o);
template <class T> adresse_de<T> O_LIREADRESSE(output_de<T>* o);
template <class T> void O_TRI(output_de<T>* o);
// Releases the list, its entries' records and its two headers (for the owner at exit).
template <class T> void O_LIBERER(output_de<T>* o);

// The disk's parameters, as the disk form sets them (times in ticks), holding the
// program's defaults: the one table of them, for D_INIT, the screens and the lab.
template <class T> struct parametres_disque_de {
    T maxpiste = 200;
    T maxsecteur = 16;
    adresse_de<T> depart{125, 4}; // the head's start
    T dir_sect = 1;
    T direction = 1;
    T tempspiste = 40; // 4 ms
    T tempssect = 10;  // 1 ms
};

using parametres_disque = parametres_disque_de<int16_t>;

// A new disk with the default parameters, idle at its start, nothing pending or served.
template <class T = int16_t> disque_de<T>* D_INIT();
// Gives the disk parameters p, idle at the new start (oov on the head), as a new disk is.
template <class T> void D_REGLER(disque_de<T>* d, const meme_t<parametres_disque_de<T>>& p);
template <class T> parametres_disque_de<T> D_PARAMETRES(const disque_de<T>* d);
template <class T> int16_t D_FINI(disque_de<T>* d);
// With nothing pending: gives back what the pending list and its index grew to, the disk
// left as it was in all its steps read. Otherwise nothing.
template <class T> void D_ALLEGER(disque_de<T>* d);
// Releases the record, its pending list and its completion log (for the owner at exit).
template <class T> void D_LIBERER(disque_de<T>* d);

// 1 when the address lies on the disk: track 1..maxpiste, sector 0..maxsecteur - 1. The
// policies that skip off-disk requests (LOOK, C-SCAN, C-LOOK, PCTP) never choose or
// wait for any other.
template <class T> int16_t D_ATTEIGNABLE(const disque_de<T>* d, meme_t<adresse_de<T>> a) {
    return a.piste >= 1 && a.piste <= d->maxpiste && a.secteur >= 0 &&
                   int64_t{a.secteur} <= int64_t{d->maxsecteur} - 1
               ? 1
               : 0;
}

// The strategy steps, one file each (engine/politique_fifo.h and so on; the table of
// engine/politiques.h lists them), D_FIFO, D_PCTR, D_SCAN, D_LOOK, D_CSCAN, D_CLOOK and
// D_PCTP, over either clock: D_FIFO(d, temps) for a disque* is the program's own. Each
// advances its disk by the one tick temps and returns
//   0  idle: nothing pending (nothing reachable, for the policies that skip off-disk
//      requests) and the head on its target; the step changed nothing, the count
//      included;
//   1  served a request in this step: it is logged in ordre with the tick temps, which
//      becomes tempsdernier;
//   2  otherwise: the head counted toward a move, or moved.
// SCAN never returns 0: its head keeps sweeping with nothing pending.
