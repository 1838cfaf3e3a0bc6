// MAIN: the whole program, from the title picture to the closing screen.
#pragma once

#include <vector>

#include "engine/arrivees.h"

// fichier, when given, is a request file's list in arrival-list order: the program
// starts with it entered, as if typed on the request entry screen.
void MAIN(const std::vector<requete>* fichier = nullptr);
