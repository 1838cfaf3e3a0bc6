// The table of policies: every strategy the engine knows, with what a run needs to step
// it and what a screen or a chart needs to show it. A run takes any list of them, in
// order; the program's three disks are the first three entries.
//
// Each policy lives in one file, engine/politique_<name>.h: its step D_<NAME>, its end
// test, its stretch T_<NAME>, its choice rule and its entry P_<NAME>; the table in
// engine/politiques.cpp lists the entries. Its names, texts and colour are its row of the
// policies' identities (text/policy_names.h), shared with the modelled disk.
// docs/POLICIES.md says how to add one.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/disque.h"
#include "engine/troncons.h"
#include "text/policy_names.h"

// A colour at 8 bits a channel, as a chart or a web page writes it.
using couleur_rgb = text::Rgb;

template <class T> using pas_de = int16_t (*)(disque_de<T>*, meme_t<T>);
template <class T> using fini_de = int16_t (*)(disque_de<T>*);

template <class T> struct politique_de {
    const char* nom;              // the name in every output: "FIFO", "C-SCAN"
    const text::PolicyName* noms; // its row of the identities, which the name is read from
    couleur_rgb couleur;          // its row's colour
    pas_de<T> pas;                // one step of a disk for one tick
    fini_de<T> fini;              // the disk has nothing left to do (the run's end test)
    troncon_de<T> troncon;        // how far its plain mechanics go (a run without hooks)
};

using politique = politique_de<int16_t>;

// Every policy, FIFO, PCTR and SCAN first, in the order "all" lists them.
template <class T = int16_t> std::span<const politique_de<T>> D_POLITIQUES();

// The program's own three: FIFO, PCTR, SCAN.
template <class T = int16_t> std::span<const politique_de<T>> D_POLITIQUESFIDELES();

// The policy a command line names, in any case: its output name ("fifo", "C-Scan"), the
// modelled disk's name for it or another alias of its row (fcfs, sstf, cscan, clook, sptf,
// satf); null when none.
template <class T = int16_t> const politique_de<T>* D_POLITIQUE(std::string_view nom);
