// One batch run: the tick loop on the three disks with no keyboard and no screen, and
// what it leaves, as figures per strategy.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/arrivees.h"

namespace batch {

// The disk parameters, stored as the disk form stores them (times in ticks).
struct parametres {
    int16_t maxpiste = 200;
    int16_t maxsecteur = 16;
    adresse depart{125, 4};
    int16_t dir_sect = 1;
    int16_t direction = 1;
    int16_t tempspiste = 40;
    int16_t tempssect = 10;
};

struct bilan_strategie {
    const char* nom;
    int16_t tempsdernier;
    int servies;
    int nonservies;
    // Head moves up to the last service (none when nothing was served).
    int mouvements_piste;
    int mouvements_secteur;
    // Service tick minus arrival tick, in ticks; empty when nothing was served.
    std::optional<double> reponse_moyenne;
    std::optional<int> reponse_max;
    std::vector<std::tuple<int, int, int>> log; // tick, track, sector
};

struct bilan {
    int16_t temps;                             // passes made
    std::array<bilan_strategie, 3> strategies; // FIFO, PCTR, SCAN
};

// Runs the requests, given in arrival-list order, on three disks set to p.
bilan simuler(const parametres& p, const std::vector<requete>& arrivees);

std::string en_table(const bilan& b);
std::string en_json(const bilan& b);
std::string en_csv(const bilan& b);

} // namespace batch
