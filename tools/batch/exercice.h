// Textbook exercises for teachers: a disk of N cylinders, a head, a direction and a queue
// of distinct cylinders, drawn from a seed. The generator is the runner's own, so that a
// seed gives the same exercise on every machine and with every standard library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/batch/bilan.h"

namespace batch {

// SplitMix64: a 64-bit state advanced by a fixed odd constant and mixed by two
// multiply-xorshift rounds; every seed gives a full-period sequence.
class generateur {
  public:
    explicit generateur(uint64_t graine) : etat_(graine) {}
    uint64_t suivant();
    // Uniform in 0..n-1 (n > 0), by rejecting the draws of the last incomplete block.
    uint64_t au_hasard(uint64_t n);

  private:
    uint64_t etat_;
};

struct exercice {
    uint64_t graine;
    int64_t cylindres;
    int64_t tete;
    int64_t direction; // 1 toward higher cylinders, -1 toward 0
    std::vector<int64_t> file;
};

// taille distinct cylinders, none the head's; taille < cylindres.
exercice TIRER_EXERCICE(uint64_t graine, int64_t cylindres, int64_t taille);

// The "--queue ..." options that pose the exercise.
std::string options_exercice(const exercice& e);

// The exercise as a teacher hands it out, with commande, the command line that poses
// it; with the answers when reponses is given (the queue run of that command).
std::string en_exercice(const exercice& e, const std::string& commande, const bilan* reponses,
                        bool json);

} // namespace batch
