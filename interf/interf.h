// INTERF: the program's screens.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/course.h"
#include "engine/disque.h"
#include "engine/politiques.h"

// Keys of the menus, the speed choice and the run's detail choice: the Up and Down
// arrows come as '8' and '2'; any other key as getch gives it, an extended one as 0 and
// then its scan code, which waits in suivante in between.
struct touches_menu {
    int suivante = -1;
};
// Waits for a key.
int TOUCHE_ATTENDRE(touches_menu* t);
// The key waiting, or -1 when none; never waits.
int TOUCHE_LIRE(touches_menu* t);
// Waits for any key and takes it whole: an extended key's scan code is not left over to
// act as a second key (an arrow turned two pages of a completion log).
void TOUCHE_QUELCONQUE();

// Start menu: 0 request entry, 1 disk parameters, 2 speed, 3 start.
int16_t GFX_MENUDEBUT();
// Request entry (graphic): lists the arrival list and adds requests to it, sorted.
void GFX_REQUETES(output* o);
// Text-mode title line at row y.
void TEXT_TITRE(int16_t y);
// Disk parameter form (text mode): shows d1's values and writes changes into all three.
void TEXT_DISKPARAM(disque* d1, disque* d2, disque* d3);
// Speed choice (text mode): 0 fast, 1 normal.
int16_t TEXT_CHOIXVITESSE();
// Live screen: full redraw (cleared) and partial redraw.
void GFX_MAKESCREEN(disque* d1, disque* d2, disque* d3, int16_t temps, int16_t detail);
void GFX_UPDATESCREEN(disque* d1, disque* d2, disque* d3, int16_t temps, int16_t detail);
// The pace and pause line of the live screen, top left, drawn after the screen: cran is
// the speed as a power of two (-2 a quarter of the normal pace, 4 sixteen times it).
void GFX_VITESSE(int16_t cran, bool pause);
// The playback keys, on the two bottom lines, in the speed line's colours (h during a run).
void GFX_TOUCHES();
void GFX_DISQUE(int16_t y, int16_t nbd, disque* d, const char* nom);
void GFX_DISQUESIMPLE(int16_t y, int16_t nbd, disque* d, const char* nom);
// One disk's head path for the chart screen.
using point_ecran = point_piste;
struct trajet_ecran {
    const char* nom;
    couleur_rgb couleur;               // the policy's own colour
    int64_t mouvement_pistes;          // head movement in tracks
    std::vector<point_ecran> points;   // the start, then every track move
    std::vector<point_ecran> services; // where and when each request was served
};
// Chart screen: the n (at most 3) paths side by side on the same axes, tracks 1 to
// maxpiste across and time downward, each in the colour of the palette in force nearest
// to its policy's; returns after any key.
void GFX_GRAPHIQUE(const trajet_ecran* trajets, int16_t n, int16_t maxpiste);
// Results menu: 0, 1, 2 the completion log of d1, d2, d3; 3 quit. nonservies, when
// given, holds for each disk the number of requests it never served; when one of them
// is not 0 the menu says so under the three times. trajets, when given, holds the three
// disks' paths: G (either case) then shows them on the chart screen, and any key comes
// back to the menu with its choice where it was.
int16_t GFX_MENUFIN(disque* d1, disque* d2, disque* d3, const int* nonservies = nullptr,
                    const trajet_ecran* trajets = nullptr);
// Completion log of one disk, 21 lines a page.
void GFX_AFFICHEOUTPUT(disque* d);
