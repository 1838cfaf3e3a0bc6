// Filling an arrival list the way the request entry screen does: each request is
// appended and the whole list is sorted again with O_TRI. Since O_TRI puts equal
// times in the reverse of their order, every group of equal times reverses at each
// entry; O_ORDRESAISIE gets the resulting order without sorting n times.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/disque.h"

template <class T> struct requete_de {
    T temps; // arrival time in ticks
    adresse_de<T> adr;
};

using requete = requete_de<int16_t>;

// The requests a run gets when the request entry screen was never opened: all arrive at
// time 0 and are added in this order.
constexpr adresse requetes_par_defaut[9] = {
    {85, 2}, {145, 7}, {90, 10}, {180, 2}, {95, 15}, {150, 0}, {100, 7}, {175, 7}, {130, 2},
};

// One entry as the request entry screen makes it: walk to the end, O_AJOUTER, O_TRI.
template <class T> void O_SAISIR(output_de<T>* o, meme_t<T> tmp, meme_t<adresse_de<T>> adr);

// The order an empty arrival list takes when the requests are entered one after the
// other with O_SAISIR, in O(n log n).
template <class T>
std::vector<requete_de<T>> O_ORDRESAISIE(const std::vector<requete_de<T>>& saisies);
