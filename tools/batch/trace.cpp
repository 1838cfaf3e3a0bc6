#include "tools/batch/trace.h"

#include <cinttypes>
#include <cstdio>

namespace batch {

void ecrire_entete_trace(std::ostream& out) {
    out << "policy,tick,track,sector\n";
}

void ecrire_trace(std::ostream& out, const std::string& politique,
                  const std::vector<position_datee<int64_t>>& chemin, int64_t decalage_piste) {
    char ligne[96];
    for (const position_datee<int64_t>& p : chemin) {
        const int n = std::snprintf(ligne, sizeof ligne, ",%" PRId64 ",%" PRId64 ",%" PRId64 "\n",
                                    p.tick, p.piste + decalage_piste, p.secteur);
        out << politique;
        out.write(ligne, n);
    }
}

} // namespace batch
