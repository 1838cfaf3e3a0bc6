// CHEMIN: a head's path as a run records it: where the head started, then its moves, a
// run of moves of one kind in one direction at a steady pace kept as one segment, so that
// a sweep of a million tracks costs one record and not a million.
//
//   chemin_tete c;
//   CH_DEPART(&c, 0, 125, 4, 16);           // the start: tick, track, sector; 16 sectors
//   CH_MOUVEMENT(&c, 2, 126, 4);            // one move, merged into the last segment
//   CH_MOUVEMENTS(&c, {5, 3, 10, 127, 4, 1, 0}); // ten track moves up, 3 ticks apart
//   CH_REPETER(&c, 2, 1000, 60);            // the last two segments 1000 times more
//   CH_POINTS(&c, [](const position_datee<int64_t>& p) { ... }); // start, then every move
//
// A path can instead be thinned as it is recorded (CH_AMINCIR, before the start): it then
// keeps, per slice of its time axis, the points a picture needs (the slice's first and
// last, and its leftmost and rightmost track), at most a fixed number of points whatever
// the run's length; the slices widen as the run goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One point of a head's path: where the head stood after the step of tick `tick`.
template <class T> struct position_datee {
    T tick;
    T piste;
    T secteur;
    bool operator==(const position_datee&) const = default;
};

// n moves, the first at tick `tick` leaving the head at (piste, secteur), each of the
// others `ecart` ticks after the one before and dpiste tracks or dsecteur sectors further
// (the sector turning modulo the disk's sectors). A move anywhere else is a segment of one.
struct segment_chemin {
    int64_t tick;
    int64_t ecart;
    int64_t n;
    int64_t piste;
    int64_t secteur;
    int8_t dpiste;
    int8_t dsecteur;
};

// Segments [fin - longueur, fin) made `fois` more times after themselves, each copy
// periode_ticks after the one before, over the same tracks and sectors.
struct repetition_chemin {
    size_t fin;
    size_t longueur;
    int64_t fois;
    int64_t periode_ticks;
};

// What a thinned path measures its time in: ticks, or the track moves made so far (a
// textbook queue's time axis).
enum class temps_chemin { ticks, mouvements_piste };

struct amincissement;

struct chemin_tete {
    chemin_tete();
    ~chemin_tete();
    chemin_tete(chemin_tete&&) noexcept;
    chemin_tete& operator=(chemin_tete&&) noexcept;

    bool commence = false;
    position_datee<int64_t> depart{};
    int64_t maxsecteur = 0; // the sector moves' modulus; below 1, no sector segment
    std::vector<segment_chemin> segments;
    std::vector<repetition_chemin> repetitions;
    size_t fermes = 0; // segments before this one take no further move
    // Set by CH_AMINCIR: the thinned points, into which segments (and their repetitions)
    // pass once a repetition can no longer ask for them.
    std::unique_ptr<amincissement> aminci;
};

// The start; the first call only counts.
void CH_DEPART(chemin_tete* c, int64_t tick, int64_t piste, int64_t secteur, int64_t maxsecteur);
// One move, at a tick after the last one's.
void CH_MOUVEMENT(chemin_tete* c, int64_t tick, int64_t piste, int64_t secteur);
// Moves in bulk, s.n of them (none when s.n < 1), after the last one recorded.
void CH_MOUVEMENTS(chemin_tete* c, const segment_chemin& s);
// The last `longueur` segments made `fois` more times, periode_ticks apart: a periodic
// motion that brings the head back where the pattern began. False, and nothing recorded,
// when fewer segments than that are held (a thinned path holds at least the last 64), or
// the period is shorter than the pattern's own time.
bool CH_REPETER(chemin_tete* c, size_t longueur, int64_t fois, int64_t periode_ticks);
// The next move starts a segment of its own: a pattern that CH_REPETER may take begins
// here.
void CH_FERMER(chemin_tete* c);
// The number of segments at the end of the path whose first move is at or after tick:
// the pattern of a motion that started then.
size_t CH_SEGMENTSDEPUIS(const chemin_tete* c, int64_t tick);
// The path thinned from now on, its time measured as asked; before the start.
void CH_AMINCIR(chemin_tete* c, temps_chemin temps);
bool CH_VIDE(const chemin_tete* c);

// Every point of a path that is not thinned, in order: the start, then each move, the
// repetitions made in full.
template <class F> void CH_POINTS(const chemin_tete* c, F&& f);

// The points a picture needs of the path: the thinned one's, or those of a path kept in
// full thinned now, with the time measured as asked; the tick of each point is its time.
// In order, the start first, the last move last; at most a few hundred thousand points.
std::vector<position_datee<int64_t>> CH_POINTSVISIBLES(const chemin_tete* c, temps_chemin temps);

// ----------------------------------------------------------------------------------------

// The sector after j moves of a segment, j from 0.
inline int64_t CH_SECTEUR(const chemin_tete* c, const segment_chemin& s, int64_t j) {
    if (j == 0 || s.dsecteur == 0 || c->maxsecteur < 1) return s.secteur;
    const int64_t m = c->maxsecteur;
    const int64_t pas = (j % m) * s.dsecteur;
    return ((s.secteur % m + pas) % m + m) % m;
}

template <class F> void CH_POINTS(const chemin_tete* c, F&& f) {
    if (!c->commence) return;
    f(c->depart);
    size_t r = 0;
    for (size_t i = 0; i < c->segments.size(); ++i) {
        const segment_chemin& s = c->segments[i];
        for (int64_t j = 0; j < s.n; ++j)
            f(position_datee<int64_t>{s.tick + j * s.ecart, s.piste + j * s.dpiste,
                                      CH_SECTEUR(c, s, j)});
        for (; r < c->repetitions.size() && c->repetitions[r].fin == i + 1; ++r) {
            const repetition_chemin& rep = c->repetitions[r];
            for (int64_t k = 1; k <= rep.fois; ++k)
                for (size_t q = rep.fin - rep.longueur; q < rep.fin; ++q) {
                    const segment_chemin& t = c->segments[q];
                    for (int64_t j = 0; j < t.n; ++j)
                        f(position_datee<int64_t>{t.tick + k * rep.periode_ticks + j * t.ecart,
                                                  t.piste + j * t.dpiste, CH_SECTEUR(c, t, j)});
                }
        }
    }
}

// Every point of a path that is not thinned, in a vector: for short paths and checks.
inline std::vector<position_datee<int64_t>> CH_DEPLIER(const chemin_tete* c) {
    std::vector<position_datee<int64_t>> v;
    CH_POINTS(c, [&](const position_datee<int64_t>& p) { v.push_back(p); });
    return v;
}
