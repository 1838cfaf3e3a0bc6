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
    // Waits for a key, sleeping. Empty: the run cannot be paused.
    std::function<int()> attendre;
    // Waits for one retrace: the extra pace of the slow speeds. Empty: no wait.
    std::function<void()> retrace;
    // Draws the speed and pause line over the live screen; called after each drawing
    // once the speed has been changed or the run paused, never before.
    std::function<void(int16_t cran, bool pause)> vitesse;
    // Draws the playback keys over the live screen (h or ? during a run): after each
    // drawing from that key until the next one.
    std::function<void()> touches;
};

// The speeds, as powers of two of the normal pace: a quarter of it to sixteen times it.
constexpr int16_t cran_min = -2;
constexpr int16_t cran_max = 4;

// Runs the passes until every disk is idle with nothing left to arrive, the key 'q' or
// 'Q', or pass 32000. Returns temps: the number of passes made. During the run p pauses
// and resumes, + and - double and halve the speed; while paused, n (or Right) makes one
// pass, b (or Left) takes the run back one pass and redraws the whole screen for it, and
// s makes passes until some disk serves a request; h (or ?) names those keys on the screen
// until the next key, which then acts as usual. Going back makes the passes again from
// the start on a fresh run that takes c's place: c's disks and arrival list stay where
// they are, with that run's state, and the run ends exactly as if it had never gone back.
int16_t MAIN_SIMULATION(course* c, const crochets_simulation& crochets);
