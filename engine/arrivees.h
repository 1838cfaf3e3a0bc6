// Filling an arrival list the way the request entry screen does: each request is
// appended and the whole list is sorted again with O_TRI. Since O_TRI puts equal
// times in the reverse of their order, every group of equal times reverses at each
// entry; O_ORDRESAISIE gets the resulting order without sorting n times.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/disque.h"

struct requete {
    int16_t temps; // arrival time in ticks
    adresse adr;
};

// The requests a run gets when the request entry screen was never opened: all arrive at
// time 0 and are added in this order.
constexpr adresse requetes_par_defaut[9] = {
    {85, 2}, {145, 7}, {90, 10}, {180, 2}, {95, 15}, {150, 0}, {100, 7}, {175, 7}, {130, 2},
};

// One entry as the request entry screen makes it: walk to the end, O_AJOUTER, O_TRI.
void O_SAISIR(output* o, int16_t tmp, adresse adr);

// The order an empty arrival list takes when the requests are entered one after the
// other with O_SAISIR, in O(n log n).
std::vector<requete> O_ORDRESAISIE(const std::vector<requete>& saisies);
