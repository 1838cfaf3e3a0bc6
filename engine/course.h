// COURSE: one run of the engine. It owns the arrival list, one disk per policy and the
// request records the disks share, and releases them all; the pass is a function of its
// own, and C_COURIR repeats it with the end tests.
//
// How to use it (T is the clock: int16_t faithful, int64_t wide):
//
//   course_de<int64_t> c({D_POLITIQUE<int64_t>("fifo"), D_POLITIQUE<int64_t>("look")});
//   for (auto& e : c.disques) { e.d->maxpiste = 1000; e.d->tempspiste = 0; ... }
//   c.chemins = true;                       // only if the heads' paths are wanted
//   c.arret = 36000000;                     // wide clock: stop at this tick (optional)
//   O_AJOUTER(c.entree, 0, {54, 1});        // the arrival list, in arrival order
//   const int64_t passes = C_COURIR(&c);    // or C_PASSE(&c) one pass at a time
//   for (auto& e : c.disques) {
//       e.politique->nom;                   // "FIFO"
//       e.d->ordre;                         // the completion log: (tick, address)
//       e.d->tempsdernier;                  // the tick of the last service
//       e.pistes_au_dernier;                // track moves up to the last service
//       e.chemin;                           // start, then every move (engine/chemin.h)
//   }
//
// course (= course_de<int16_t>) with no argument runs the program's FIFO, PCTR and SCAN.
// The faithful clock stops after 32000 passes; the wide clock has no pass limit, only
// the optional stop tick: without one, a run whose requests can never all be served
// (FIFO chasing an off-disk track) does not end.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "engine/chemin.h"
#include "engine/disque.h"
#include "engine/politiques.h"

// The faithful clock's pass limit: the last tick a run can process is 31999.
constexpr int16_t passes_max = 32000;

// One disk of a run and what the run keeps about it.
template <class T> struct disque_en_course {
    const politique_de<T>* politique = nullptr;
    disque_de<T>* d = nullptr;
    // Head moves since the start (a change of track, a change of sector; a step makes at
    // most one), and as they stood after the step of the last service.
    int64_t mouvements_piste = 0;
    int64_t mouvements_secteur = 0;
    int64_t pistes_au_dernier = 0;
    int64_t secteurs_au_dernier = 0;
    // Filled only when the run records paths: the head's start, with the tick of the
    // first pass, then its moves, by segments.
    chemin_tete chemin;
};

enum class fin_course {
    en_cours, // not ended yet
    achevee,  // every disk finished with nothing left to arrive
    crochet,  // the hook asked for it (the program's q key)
    limite,   // the pass limit (faithful) or the stop tick (wide)
};

template <class T> struct crochets_course {
    // Before each pass, with its tick; true makes this pass the last (it is still made
    // in full). Empty: never.
    std::function<bool(T temps)> avant;
    // After each pass's steps, with its tick. Empty: nothing.
    std::function<void(T temps)> apres;
};

template <class T> struct course_de {
    // One disk per policy, in the order given, each with D_INIT's parameters.
    explicit course_de(std::span<const politique_de<T>> politiques = D_POLITIQUESFIDELES<T>());
    explicit course_de(const std::vector<const politique_de<T>*>& politiques);
    course_de(std::initializer_list<const politique_de<T>*> politiques)
        : course_de(std::vector<const politique_de<T>*>(politiques)) {}
    ~course_de();
    course_de(const course_de&) = delete;
    course_de& operator=(const course_de&) = delete;

    output_de<T>* entree; // the requests still to arrive, ascending in time
    std::vector<disque_en_course<T>> disques;
    // One record per arrived request, shared by every disk's pending list.
    std::deque<adresse_de<T>> partagees;
    T temps = 0;          // the tick of the next pass; after the run, the number of passes made
    bool chemins = false; // record the heads' paths; set before the first pass
    // With chemins: the paths thinned as they are recorded, to what a picture shows, their
    // time measured so; none: kept whole.
    std::optional<temps_chemin> aminci;
    std::optional<T> arret; // wide clock: the run ends when temps reaches this tick
    // A run without hooks puts its disks on threads (fils_max), with the same result as one
    // thread.
    bool fils = true;
    // Called now and then by a run without hooks, from the thread that steps the disk,
    // with the disk's number (its place in disques) and the tick it has been stepped to, or the
    // run's last tick once it is finished with nothing left to arrive: what a progress display
    // needs, at a cost the run does not notice. It must be safe to call from several
    // threads at once. Empty: never.
    std::function<void(size_t numero, int64_t tick)> avancement;
    // Called by a run without hooks once for each disk, with its number, as soon as the run
    // is done with it: its log, moves, path and lists are as the run leaves them, and the
    // run reads nothing of it again, so that the hook may record it and release it
    // (D_LIBERER, then d set to null). A threaded run calls it from the thread that stepped
    // the disk, in whatever order the disks are done; it must be safe to call from several
    // threads at once. Empty: never.
    std::function<void(size_t numero)> disque_fini;
    // Called by a run without hooks once for each disk stepped, with nothing left to
    // arrive, until it is finished (or to the limit), with its number, before it waits
    // for the latest disk's end: a finished disk serves nothing more, so that the hook may
    // take the log out of the disk and leave disque_fini the rest. Not called for a disk
    // stopped by the limit before the last arrival (disque_fini comes at once).
    // A threaded run calls it from the thread that stepped the disk; it must be safe to
    // call from several threads at once. Empty: never.
    std::function<void(size_t numero)> disque_acheve;
    // At most this many disks stepped at once by a threaded run, this thread among them,
    // each thread taking the next disk when it is done with one: fewer disks' pending
    // lists and indexes alive at once. 0: one thread per disk.
    size_t fils_max = 0;
    fin_course fin = fin_course::en_cours;

  private:
    void ajouter_disque(const politique_de<T>* p);
};

using course = course_de<int16_t>;

// One pass for tick temps: every request due by then joins each pending list, in
// arrival-list order; then each disk steps once, in list order; then temps + 1.
template <class T> void C_PASSE(course_de<T>* c);

// The end tests after a pass: every disk finished with nothing left to arrive, or the
// limit. Sets c->fin and returns true when the run is over.
template <class T> bool C_TERMINEE(course_de<T>* c);

// Exchanges the states of two runs of the same policies, in the same order: the arrival
// lists, the disks, the shared records, the paths and the clocks. The records stay where
// they are and change contents, so that whoever holds a's disks or arrival list sees b's
// state through them afterwards.
template <class T> void C_ECHANGER(course_de<T>* a, course_de<T>* b);

// Makes passes until C_TERMINEE or the hook's stop; at least one. Returns temps. Without
// hooks the disks go by stretches of plain mechanics between arrivals, at a cost that
// grows with the moves, choices and services made rather than with the ticks; the
// result, paths and move counts included, is the same to the tick as pass by pass. From
// a run's start, with fils set and several disks, the disks go on threads of their own
// (fils_max at most at once). A disk finished while others still run gives back what its
// pending list and index grew to (D_ALLEGER).
template <class T> T C_COURIR(course_de<T>* c, const crochets_course<T>& crochets = {});

// The same, always pass by pass (the reference the stretches are checked against).
template <class T> T C_COURIRPARPASSES(course_de<T>* c, const crochets_course<T>& crochets = {});

// One point of a head's path as a chart draws it: a tick and the head's track.
struct point_piste {
    int64_t tick;
    int64_t piste;
};

// What a chart draws of one disk's path (the run recorded paths): its start, every track
// move, and the last sector move before each, since the head turned on its track while it
// waited for the sector; the moves after tick jusqua are left out, when it is given.
template <class T>
std::vector<point_piste> C_TRAJET(const disque_en_course<T>& e,
                                  std::optional<int64_t> jusqua = std::nullopt);

// Where and when the disk served each request, in service order.
template <class T> std::vector<point_piste> C_SERVICES(const disque_en_course<T>& e);
