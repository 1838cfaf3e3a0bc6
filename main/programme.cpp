// MAIN: the program's flow. It owns the run (the arrival list, the three disks and the
// shared request records) for the whole program, and goes through the title, the start
// menu, the defaults, the run, the results menu and the closing screen, in that order.
#include "main/programme.h"

#include <array>
#include <cstdint>

#include "engine/arrivees.h"
#include "engine/disque.h"
#include "gfx/gfx.h"
#include "interf/interf.h"
#include "interf/textes.h"
#include "main/simulation.h"
#include "platform/dos.h"

namespace {

// In int: a request file can hold more requests than 16 bits count.
int COMPTER(output* o) {
    int n = 0;
    O_PREMIER(o);
    while (!O_FIN(o)) {
        n++;
        O_SUIVANT(o);
    }
    return n;
}

// What the chart screen draws of one disk: its path and its services.
trajet_ecran TRAJET(const disque_en_course<int16_t>& e) {
    return {e.politique->nom, e.politique->couleur, e.pistes_au_dernier, C_TRAJET(e),
            C_SERVICES(e)};
}

void AVIS_DEFAUTS() {
    GFX_EFFACEECRAN(0);
    GFX_PRINTF(0, 10, 33, TXT(texte::defauts1), 1);
    GFX_PRINTF(0, 20, 34, TXT(texte::defauts2), 1);
    GFX_PRINTF(0, 40, 35, TXT(texte::defauts3), 1);
    TOUCHE_QUELCONQUE();
}

// Nothing else is drawn during a fast run: this notice stays until the run ends.
void AVIS_CALCUL_RAPIDE() {
    GFX_EFFACEECRAN(0);
    GFX_PRINTF(0, 0, 25, TXT(texte::rapide1), 1);
    GFX_PRINTF(0, 10, 26, TXT(texte::rapide2), 1);
    GFX_PRINTF(0, 20, 27, TXT(texte::rapide3), 1);
}

void ECRAN_FINAL(int16_t temps) {
    dos::printf("%s", TXT(texte::final_titre));
    dos::printf("%s", TXT(texte::final_equipe));
    dos::printf("%s", TXT(texte::final_credits));
    dos::printf("%s", TXT(texte::final_svelte));
    dos::printf(TXT(texte::final_calories), temps);
    dos::printf("%s", TXT(texte::final_continuez));
}

// What the start menu leaves: which screens were opened, and the speed chosen. A flag
// records that its screen was opened, not that anything was changed in it.
struct reglages_menu {
    int16_t modif0 = 0; // the request entry screen (or a request file)
    int16_t modif1 = 0; // the disk parameter form
    int16_t modif2 = 0; // the speed choice
    int16_t vitesse = 1;
};

// The 256-colour mode and its palette, saved for the run, then the title picture until a
// key, dissolved.
void TITRE(RGB_palette* pal) {
    GFX_MODE(19);
    GFX_LIREPALETTE(0, 255, pal);
    PCX_BALANCEDIRECT(TXT(texte::image_titre));
    TOUCHE_QUELCONQUE();
    GFX_TRANSITION(4);
}

// The start menu until the start is chosen; each screen can be opened any number of
// times.
void MENU_DEBUT(course* c, reglages_menu* r) {
    disque* d1 = c->disques[0].d;
    disque* d2 = c->disques[1].d;
    disque* d3 = c->disques[2].d;
    int16_t choix = 0;
    while (choix != 3) {
        choix = GFX_MENUDEBUT();
        if (choix == 0) {
            r->modif0 = 1;
            GFX_REQUETES(c->entree);
        }
        if (choix == 1) {
            r->modif1 = 1;
            GFX_MODE(3);
            TEXT_DISKPARAM(d1, d2, d3);
            GFX_MODE(19);
        }
        if (choix == 2) {
            r->modif2 = 1;
            GFX_MODE(3);
            r->vitesse = TEXT_CHOIXVITESSE();
            GFX_MODE(19);
        }
    }
}

// When a screen was never opened: the notice, then the nine default requests and the
// normal speed where their screens were not opened (the disks hold their defaults).
void DEFAUTS(output* entree, reglages_menu* r) {
    if (r->modif0 && r->modif1 && r->modif2) return;
    AVIS_DEFAUTS();
    if (!r->modif0) {
        adresse adr{0, 0};
        for (const adresse& a : requetes_par_defaut) {
            A_EGAL(&adr, a.piste, a.secteur);
            O_AJOUTER(entree, 0, adr);
        }
    }
    if (!r->modif2) r->vitesse = 1;
}

// The run, with the keys always and the live screen at the normal speed; returns the
// number of passes made.
int16_t SIMULER(course* c, RGB_palette* pal, int16_t vitesse) {
    disque* d1 = c->disques[0].d;
    disque* d2 = c->disques[1].d;
    disque* d3 = c->disques[2].d;
    // The menu pictures replaced the palette: the notice and the live screen are seen in
    // the colours of the palette saved at start-up.
    if (vitesse == 0) AVIS_CALCUL_RAPIDE();
    GFX_CHARGEPALETTE(0, 255, pal);

    crochets_simulation crochets;
    // The arrows pick the detailed disk as 8 and 2 do; Page Down still stops the run.
    touches_menu touches;
    crochets.touche = [&touches]() { return TOUCHE_LIRE(&touches); };
    if (vitesse != 0) {
        // Paused, the run sleeps on the keyboard; the slow speeds wait on the retrace.
        crochets.attendre = [&touches]() { return TOUCHE_ATTENDRE(&touches); };
        crochets.retrace = [] { VERTICAL_RETRACE(); };
        crochets.vitesse = [](int16_t cran, bool pause) { GFX_VITESSE(cran, pause); };
        crochets.touches = [] { GFX_TOUCHES(); };
        crochets.affichage = [=](int16_t t, int16_t detail, bool complet) {
            if (complet)
                GFX_MAKESCREEN(d1, d2, d3, t, detail);
            else
                GFX_UPDATESCREEN(d1, d2, d3, t, detail);
        };
    }
    // The results menu's chart draws the three heads' paths: a few moves a request.
    c->chemins = true;
    return MAIN_SIMULATION(c, crochets);
}

// The results menu until the user quits, with each disk's completion log and the chart of
// the three paths; requetes is how many requests the run was given.
void RESULTATS(course* c, int requetes) {
    disque* d1 = c->disques[0].d;
    disque* d2 = c->disques[1].d;
    disque* d3 = c->disques[2].d;
    const std::array<trajet_ecran, 3> trajets = {TRAJET(c->disques[0]), TRAJET(c->disques[1]),
                                                 TRAJET(c->disques[2])};
    // A disk that did not serve every request shows a partial run's time: the results
    // menu then says how many it left.
    const int nonservies[3] = {
        requetes - COMPTER(d1->ordre),
        requetes - COMPTER(d2->ordre),
        requetes - COMPTER(d3->ordre),
    };
    int16_t choix = 0;
    dos::clrscr();
    while (choix != 3) {
        choix = GFX_MENUFIN(d1, d2, d3, nonservies, trajets.data());
        if (choix == 0) GFX_AFFICHEOUTPUT(d1);
        if (choix == 1) GFX_AFFICHEOUTPUT(d2);
        if (choix == 2) GFX_AFFICHEOUTPUT(d3);
    }
}

void FIN(int16_t temps) {
    GFX_TRANSITION(0);
    GFX_MODE(3);
    dos::clrscr();
    ECRAN_FINAL(temps);
}

} // namespace

void MAIN(const std::vector<requete>* fichier) {
    RGB_palette pal{};
    reglages_menu reglages;
    // The run owns the arrival list, the three disks and the shared request records
    // until MAIN returns, also when the platform ends the program early (the window
    // closed, a script ran out).
    course c;

    // A request file's requests count as typed on the entry screen: no default requests
    // replace them; the disk form and the speed keep their defaults until opened.
    if (fichier) {
        reglages.modif0 = 1;
        for (const requete& r : *fichier)
            O_AJOUTER(c.entree, r.temps, r.adr);
        O_PREMIER(c.entree);
    }

    TITRE(&pal);
    MENU_DEBUT(&c, &reglages);
    DEFAUTS(c.entree, &reglages);
    const int requetes = COMPTER(c.entree);
    const int16_t temps = SIMULER(&c, &pal, reglages.vitesse);
    RESULTATS(&c, requetes);
    FIN(temps);
}
