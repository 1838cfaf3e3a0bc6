// The tick loop: one pass per tick of 0.1 ms, feeding the arrival list to the three
// disks and stepping FIFO, PCTR and SCAN in lockstep. MAIN runs it with the keyboard
// and the live screen; the batch runner runs it with neither.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/disque.h"

// The address records handed to the disks, one per arrived request, shared by the
// three pending lists. They live until the program ends; this owns them.
using adresses_partagees = std::vector<std::unique_ptr<adresse>>;

struct crochets_simulation {
    // The key waiting, or -1 when none (kbhit, then getch). Empty: no keyboard.
    std::function<int()> touche;
    // Draws the live screen after the pass for tick temps; complet is true when the
    // whole screen is to be redrawn (every tenth tick). Empty: nothing is drawn.
    std::function<void(int16_t temps, int16_t detail, bool complet)> affichage;
};

constexpr int16_t passes_max = 32000;

// Runs the passes until the three disks are idle with nothing left to arrive, the
// key 'q' or 'Q', or pass 32000. Returns temps: the number of passes made.
int16_t MAIN_SIMULATION(output* entree, disque* d1, disque* d2, disque* d3,
                        adresses_partagees& partagees, const crochets_simulation& crochets);
