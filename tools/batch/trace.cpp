#include "tools/batch/trace.h"

#include <cinttypes>
#include <cstdio>

namespace batch {

void ecrire_entete_trace(std::ostream& out) {
    out << "policy,tick,track,sector\n";
}

void ecrire_trace(std::ostream& out, const std::string& politique,
                  const std::vector<point_trajet>& trajet) {
    char ligne[96];
    for (const point_trajet& p : trajet) {
        const int n = std::snprintf(ligne, sizeof ligne, ",%" PRId64 ",%" PRId64 ",%" PRId64 "\n",
                                    p.tick, p.piste, p.secteur);
        out << politique;
        out.write(ligne, n);
    }
}

} // namespace batch
