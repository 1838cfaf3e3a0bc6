// --trace FILE and --chart FILE.svg: the heads' paths of a batch run written as CSV and
// drawn as the textbook's figure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/arrivees.h"
#include "tools/batch/bilan.h"
#include "tools/batch/reglages.h"

namespace batch {

struct fichiers_trajets {
    std::string trace;     // empty: none
    std::string graphique; // empty: none
    bool voulus() const { return !trace.empty() || !graphique.empty(); }
};

// The arrival ticks of the requests that arrived during the run (the first ones of the
// arrival list; a time before 0 arrives at tick 0).
template <class T>
std::vector<int64_t> ticks_arrivees(const std::vector<requete_de<T>>& arrivees, const bilan& b) {
    std::vector<int64_t> ticks;
    const auto arrivees_faites = static_cast<int64_t>(arrivees.size()) - b.non_arrivees;
    for (int64_t i = 0; i < arrivees_faites; ++i)
        ticks.push_back(std::max<int64_t>(arrivees[static_cast<size_t>(i)].temps, 0));
    return ticks;
}

// Writes the files asked for from a run made with its paths recorded; the fault (a file
// that cannot be written), or nothing. The chart takes the paths over: b's are left empty.
std::optional<std::string> ecrire_trajets(const fichiers_trajets& f, const reglages& r, bilan& b,
                                          const std::vector<int64_t>& arrivees);

} // namespace batch
