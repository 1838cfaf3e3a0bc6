// The head's path as CSV: for each policy its start, then one line per head move (a
// track or a sector), with the tick at which the move was made.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/batch/graphique.h"

namespace batch {

// The header line "policy,tick,track,sector".
void ecrire_entete_trace(std::ostream& out);
// One policy's lines, the start first.
void ecrire_trace(std::ostream& out, const std::string& politique,
                  const std::vector<point_trajet>& trajet);

} // namespace batch
