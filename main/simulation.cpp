// The program's keys and redraws around the engine's tick loop.
#include "main/simulation.h"

#include <utility>
#include <vector>

namespace {

// '8' raises the detail number and '2' lowers it, the reverse of the menus; space clears it.
int16_t nouveau_detail(int16_t detail, int c) {
    if (c == '2') detail = static_cast<int16_t>(detail - 1);
    if (c == '8') detail = static_cast<int16_t>(detail + 1);
    if (c == ' ') detail = 0;
    if (detail < 0) detail = 3;
    if (detail > 3) detail = 0;
    return detail;
}

// The keypad's scan codes after the 0 of an extended key.
constexpr int scan_droite = 0x4D;
constexpr int scan_gauche = 0x4B;

// What the run held before its first pass: enough to make any of its passes again.
struct depart_course {
    std::vector<const politique*> politiques;
    std::vector<disque> disques; // the records as they were; their lists are not kept
    std::vector<std::pair<int16_t, adresse>> arrivees;
    bool chemins = false;
};

depart_course DEPART(course* c) {
    depart_course d;
    for (const auto& e : c->disques) {
        d.politiques.push_back(e.politique);
        d.disques.push_back(*e.d);
    }
    for (O_PREMIER(c->entree); !O_FIN(c->entree); O_SUIVANT(c->entree))
        d.arrivees.emplace_back(O_LIRETEMPS(c->entree), O_LIREADRESSE(c->entree));
    O_PREMIER(c->entree);
    d.chemins = c->chemins;
    return d;
}

// Takes the run back to where it stood after `passes` passes: a fresh run from the same
// start makes them again, with no hooks, and takes c's place. A pass depends only on what
// came before it, so the run goes on from there exactly as it did the first time.
void REVENIR(course* c, const depart_course& d, int16_t passes) {
    course f(d.politiques);
    for (size_t i = 0; i < f.disques.size(); ++i) {
        disque* n = f.disques[i].d;
        liste* requetes = n->requetes;
        output* ordre = n->ordre;
        *n = d.disques[i];
        n->requetes = requetes;
        n->ordre = ordre;
        n->index = nullptr;
    }
    for (const auto& [temps, adr] : d.arrivees)
        O_AJOUTER(f.entree, temps, adr);
    f.chemins = d.chemins;
    while (f.temps < passes)
        C_PASSE(&f);
    C_ECHANGER(c, &f);
}

size_t services(const course* c) {
    size_t n = 0;
    for (const auto& e : c->disques)
        n += C_SERVICES(e).size();
    return n;
}

// What the keys have asked of the run so far.
struct lecture {
    int16_t detail = 0;
    int16_t cran = 0;     // the speed, a power of two of the normal pace
    bool montree = false; // the speed line is drawn (changed once, or paused)
    bool touches = false; // h: the playback keys are shown until the next key
    bool pause = false;
    bool etendue = false;      // the last key was the 0 of an extended key
    size_t jusqua_service = 0; // s: passes until the services reach this count; 0 none
    int16_t non_dessinees = 0; // passes made since the last drawing
    bool complet_du = false;   // one of them asked for the whole screen
};

} // namespace

int16_t MAIN_SIMULATION(course* c, const crochets_simulation& crochets) {
    lecture l;
    // Only a run that can be paused can go back.
    const depart_course depart = crochets.attendre ? DEPART(c) : depart_course{};
    const auto dessiner = [&](int16_t temps, bool complet) {
        if (!crochets.affichage) return;
        crochets.affichage(temps, l.detail, complet);
        if (l.montree && crochets.vitesse) crochets.vitesse(l.cran, l.pause);
        if (l.touches && crochets.touches) crochets.touches();
    };
    // Paused after pass temps - 1: back to the screen of the pass before it, drawn whole.
    // Before the second pass there is nothing to go back to.
    const auto reculer = [&](int16_t temps) {
        if (!l.pause || temps < 2) return;
        REVENIR(c, depart, static_cast<int16_t>(temps - 1));
        l.non_dessinees = 0;
        l.complet_du = false;
        dessiner(static_cast<int16_t>(temps - 2), true);
    };
    // One key: true when it stops the run. A key changing what is seen while paused
    // redraws the pass last made. temps is the tick of the next pass.
    const auto prendre = [&](int touche, int16_t temps) {
        const bool etendue = l.etendue;
        l.etendue = touche == 0;
        if (touche == 0) return false;
        // The key after h takes the keys' line away (the next drawing is whole) and acts.
        if (l.touches) {
            l.touches = false;
            l.complet_du = true;
            if (l.pause && temps > 0) dessiner(static_cast<int16_t>(temps - 1), true);
        }
        if (!etendue && (touche == 'h' || touche == 'H' || touche == '?')) {
            l.touches = crochets.touches != nullptr;
            if (l.pause && temps > 0) dessiner(static_cast<int16_t>(temps - 1), true);
            return false;
        }
        // Page Down's scan code is Q: it still stops the run.
        if (touche == 'q' || touche == 'Q') return true;
        if (etendue) {
            if (touche == scan_droite && l.pause) l.jusqua_service = 0;
            if (touche == scan_gauche) reculer(temps);
            return false;
        }
        if (touche == 'b' || touche == 'B') {
            reculer(temps);
            return false;
        }
        const bool pause = l.pause;
        const int16_t cran = l.cran;
        if ((touche == 'p' || touche == 'P') && crochets.attendre) l.pause = !l.pause;
        if (touche == '+' && l.cran < cran_max) l.cran = static_cast<int16_t>(l.cran + 1);
        if (touche == '-' && l.cran > cran_min) l.cran = static_cast<int16_t>(l.cran - 1);
        if (l.pause && (touche == 's' || touche == 'S')) l.jusqua_service = services(c) + 1;
        const int16_t detail = l.detail;
        l.detail = nouveau_detail(l.detail, touche);
        if (pause != l.pause || cran != l.cran) l.montree = true;
        const bool change = pause != l.pause || cran != l.cran || detail != l.detail;
        if (l.pause && change && temps > 0) dessiner(static_cast<int16_t>(temps - 1), true);
        return false;
    };
    const auto avance = [](int touche, bool etendue) {
        if (etendue) return touche == scan_droite;
        return touche == 'n' || touche == 'N' || touche == 's' || touche == 'S';
    };

    crochets_course<int16_t> moteur;
    if (crochets.touche) {
        moteur.avant = [&](int16_t temps) {
            if (l.jusqua_service != 0) {
                if (services(c) < l.jusqua_service) return false;
                l.jusqua_service = 0;
            }
            if (!l.pause) {
                // At most one key a pass; q stops the run once this pass is made.
                const int touche = crochets.touche();
                return touche >= 0 && prendre(touche, temps);
            }
            // Paused: the run sleeps on the keyboard until a key makes a pass or resumes.
            for (;;) {
                const int touche = crochets.attendre();
                const bool etendue = l.etendue;
                // Going back moves the clock: the next pass is the run's own.
                if (prendre(touche, c->temps)) return true;
                if (!l.pause || avance(touche, etendue)) return false;
            }
        };
    }
    if (crochets.affichage) {
        moteur.apres = [&](int16_t temps) {
            l.complet_du = l.complet_du || temps % 10 == 0;
            l.non_dessinees = static_cast<int16_t>(l.non_dessinees + 1);
            // s: the passes up to the next service are made at once, unseen, so that the
            // keyboard is never left unread for the seconds (or, with a request no disk
            // can serve, the minutes) they would take at the run's pace; the pass that
            // serves is drawn whole, as a pass gone back to is.
            if (l.jusqua_service != 0) {
                if (services(c) < l.jusqua_service) return;
                l.jusqua_service = 0;
                dessiner(temps, true);
                l.non_dessinees = 0;
                l.complet_du = false;
                return;
            }
            // Faster than the normal pace, only one pass in 2^cran is drawn; paused, each.
            const int16_t par_dessin =
                l.pause || l.cran <= 0 ? int16_t{1} : static_cast<int16_t>(1 << l.cran);
            if (l.non_dessinees < par_dessin) return;
            dessiner(temps, l.complet_du);
            l.non_dessinees = 0;
            l.complet_du = false;
            if (l.cran < 0 && crochets.retrace && !l.pause)
                for (int i = 1; i < (1 << -l.cran); ++i)
                    crochets.retrace();
        };
    }
    return C_COURIR(c, moteur);
}
