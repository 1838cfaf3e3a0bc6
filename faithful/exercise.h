// Textbook exercises for teachers: a disk of N cylinders, a head, a direction and a queue
// of distinct cylinders, drawn from a seed. The generator is the lab's own, so that a
// seed gives the same exercise on every machine and with every standard library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "faithful/plan.h"
#include "faithful/run.h"

namespace lab {

// SplitMix64: a 64-bit state advanced by a fixed odd constant and mixed by two
// multiply-xorshift rounds; every seed gives a full-period sequence.
class SplitMix64 {
  public:
    explicit SplitMix64(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Uniform in 0..n-1 (n > 0), by rejecting the draws of the last incomplete block.
    uint64_t below(uint64_t n);

  private:
    uint64_t state_;
};

struct Exercise {
    uint64_t seed;
    int64_t cylinders;
    int64_t head;
    int64_t direction; // 1 toward higher cylinders, -1 toward 0
    std::vector<int64_t> queue;
};

// size distinct cylinders, none the head's; size < cylinders.
Exercise draw_exercise(uint64_t seed, int64_t cylinders, int64_t size);

// The "--queue ..." options that pose the exercise.
std::string exercise_options(const Exercise& e);

// The exercise as a teacher hands it out: the question alone, and with the answers (the
// queue run of command, the command line that poses it) that command and the answers, in
// the plan's format, language and time a cylinder, step by step with its steps.
std::string exercise_text(const Exercise& e, const std::string& command, const Results* answers,
                          const Plan& p);

// The question: the disk, the head and its direction, the queue, the time a cylinder when
// given, and which variant each of the plan's policies is.
std::string exercise_question(const Exercise& e, const Plan& p);

// An exercise as a plan of source::exercise poses it: the exercise drawn, the plan of the
// queue it poses, the command line of that queue and, when the plan asks, its answers (with
// the heads' paths when with_paths, for a chart).
struct PosedExercise {
    Exercise e;
    Plan queue_plan;
    std::string command;
    std::optional<Results> answers;
};
PosedExercise pose_exercise(Plan p, bool with_paths = false);

// The exercise a plan of source::exercise draws, and its text in the plan's format,
// answered when the plan asks.
std::string run_exercise(Plan p);

} // namespace lab
