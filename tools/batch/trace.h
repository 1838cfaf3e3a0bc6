// The head's path as CSV: for each policy its start, then one line per head move (a
// track or a sector), with the tick at which the move was made.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/course.h"

namespace batch {

// The header line "policy,tick,track,sector".
void ecrire_entete_trace(std::ostream& out);
// One policy's lines, the start first; decalage_piste is added to every track (-1 gives
// a textbook's cylinders).
void ecrire_trace(std::ostream& out, const std::string& politique,
                  const std::vector<position_datee<int64_t>>& chemin, int64_t decalage_piste);

} // namespace batch
