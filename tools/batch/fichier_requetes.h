// Reading a request file: one request a line, "TIME_MS TRACK SECTOR" as whole numbers
// separated by blanks; '#' starts a comment; blank lines are skipped.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/arrivees.h"

namespace batch {

struct erreur_fichier {
    int ligne; // counted from 1
    std::string message;
};

// The requests in file order, times in ticks (the milliseconds times 10), or the first
// fault found.
std::optional<erreur_fichier> lire_requetes(std::istream& in, std::vector<requete>& requetes);

// A whole number of at most 16 bits as typed ("-12", "+7"), or nothing.
std::optional<int> entier_16(const std::string& texte);

} // namespace batch
