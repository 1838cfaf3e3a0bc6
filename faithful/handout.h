// An exercise as a printable page for a class: the question and, for each policy, an empty
// table of steps to fill in; with the answers, the key from a second page on: the posing
// command, each policy's movement, order and steps, and the chart of the heads' paths.
// One self-contained HTML file in the plan's language, with a print style sheet; every text
// written into it is escaped.
#pragma once

#include <string>

#include "faithful/exercise.h"

namespace lab {

// The handout of an exercise posed with its answers' paths (pose_exercise(p, true)) or
// without answers; the chart takes the answers' paths over.
std::string handout_html(PosedExercise& x);

// Writes the plan's --handout file, whole or not at all: the fault's message, or nothing.
struct HandoutFault {
    int exit_status; // 2: the file cannot be created; 1: a write failed
    std::string message;
};
std::optional<HandoutFault> write_handout(const Plan& p, PosedExercise& x);

} // namespace lab
