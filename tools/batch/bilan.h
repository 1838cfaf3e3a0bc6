// One batch run: the engine's run on a list of policies with no keyboard and no screen,
// and what it leaves, as figures per strategy. Either clock: T is int16_t (faithful) or
// int64_t (wide); the figures are kept in 64 bits for both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/arrivees.h"
#include "engine/course.h"

namespace batch {

// The disk parameters, stored as the disk form stores them (times in ticks).
template <class T> struct parametres_de {
    T maxpiste = 200;
    T maxsecteur = 16;
    adresse_de<T> depart{125, 4};
    T dir_sect = 1;
    T direction = 1;
    T tempspiste = 40;
    T tempssect = 10;
};

using parametres = parametres_de<int16_t>;

struct bilan_strategie {
    const char* nom;
    int64_t tempsdernier;
    int64_t servies;
    int64_t nonservies;
    int64_t en_attente; // arrived but still pending when the run ended
    // Of those, the ones off the disk: a track outside 1..maxpiste or a sector outside
    // 0..maxsecteur-1.
    int64_t inaccessibles;
    // Head moves up to the last service (none when nothing was served).
    int64_t mouvements_piste;
    int64_t mouvements_secteur;
    // Service tick minus arrival tick, in ticks; empty when nothing was served.
    std::optional<double> reponse_moyenne;
    std::optional<int64_t> reponse_max;
    std::vector<std::tuple<int64_t, int64_t, int64_t>> log; // tick, track, sector
    // The head's path, when asked for: the start, then one point per move.
    std::vector<position_datee<int64_t>> chemin;
};

struct bilan {
    int64_t temps;        // passes made
    int64_t non_arrivees; // requests still in the arrival list at the end
    fin_course fin;
    std::optional<int64_t> arret;            // the wide clock's stop tick; none: the pass limit
    std::vector<bilan_strategie> strategies; // in the order of the policies given
};

// How positions are shown: the disk's tracks, or a textbook queue's cylinders (track - 1).
enum class presentation { pistes, cylindres };

// Runs the requests, given in arrival-list order, on one disk per policy set to p.
// chemins records the heads' paths; arret (wide clock) stops the run at that tick.
template <class T>
bilan simuler(const parametres_de<T>& p, const std::vector<requete_de<T>>& arrivees,
              const std::vector<const politique_de<T>*>& politiques, bool chemins = false,
              std::optional<T> arret = std::nullopt);

// The program's FIFO, PCTR and SCAN on the faithful clock.
bilan simuler(const parametres& p, const std::vector<requete>& arrivees);

// The figures per policy, then, on their own lines, a warning per policy that left
// requests unserved, saying why; then the completion logs. For a queue, the head
// movement and the service order in cylinders instead of the times and the logs.
std::string en_table(const bilan& b, presentation vue = presentation::pistes);
// The document whose fields every mode shares; times in ticks.
std::string en_json(const bilan& b, presentation vue = presentation::pistes);
nlohmann::ordered_json en_document(const bilan& b, presentation vue);
std::string en_csv(const bilan& b);

} // namespace batch
