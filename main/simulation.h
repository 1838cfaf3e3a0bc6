// The program's run: the engine's tick loop with the keyboard and the live screen as
// hooks. MAIN runs it on its three disks; a run with neither hook is a fast run.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/course.h"

struct crochets_simulation {
    // The key waiting, or -1 when none (kbhit, then getch). Empty: no keyboard.
    std::function<int()> touche;
    // Draws the live screen after the pass for tick temps; complet is true when the
    // whole screen is to be redrawn (every tenth tick). Empty: nothing is drawn.
    std::function<void(int16_t temps, int16_t detail, bool complet)> affichage;
};

// Runs the passes until every disk is idle with nothing left to arrive, the key 'q' or
// 'Q', or pass 32000. Returns temps: the number of passes made.
int16_t MAIN_SIMULATION(course* c, const crochets_simulation& crochets);
