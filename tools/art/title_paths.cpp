#include "tools/art/title_paths.h"

#include "engine/arrivees.h"
#include "engine/course.h"

namespace art {

std::array<TitlePath, 3> title_paths() {
    course c;
    c.chemins = true;
    for (const adresse& r : requetes_par_defaut)
        O_AJOUTER(c.entree, 0, r);
    C_COURIR(&c);

    std::array<TitlePath, 3> paths;
    for (size_t i = 0; i < paths.size(); ++i) {
        const disque_en_course<int16_t>& e = c.disques[i];
        TitlePath& p = paths[i];
        p.name = e.politique->nom;
        for (O_PREMIER(e.d->ordre); !O_FIN(e.d->ordre); O_SUIVANT(e.d->ordre))
            p.services.push_back({O_LIRETEMPS(e.d->ordre), O_LIREADRESSE(e.d->ordre).piste});
        // Sector moves leave the head on its track; after the last service the run is
        // over for this disk, whatever the head does while the others finish.
        const int last = p.services.empty() ? 0 : p.services.back().tick;
        // The last sector move on a track is kept too: the head turned there before it
        // left.
        const position_datee<int16_t>* before = nullptr;
        for (const position_datee<int16_t>& m : e.chemin) {
            if (m.tick > last) break;
            if (p.points.empty() || m.piste != before->piste) {
                if (before != nullptr && before->tick != p.points.back().tick)
                    p.points.push_back({before->tick, before->piste});
                p.points.push_back({m.tick, m.piste});
            }
            before = &m;
        }
    }
    return paths;
}

} // namespace art
