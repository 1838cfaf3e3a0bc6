// CLASSEMENT: a stable sort of records by a 64-bit key, in linear time: a million
// requests sorted by time or by address cost a few passes over them where a comparison
// sort cost twenty. Records with equal keys keep their order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Sorts v by cle(e) (a uint64_t), stably, sixteen bits a pass; a pass in which every key
// has the same digit is skipped, so small keys cost one or two.
template <class E, class Cle> void CL_TRIER(std::vector<E>& v, Cle cle) {
    if (v.size() < 2) return;
    std::vector<E> tampon(v.size());
    std::vector<size_t> compte(size_t{1} << 16);
    for (int decalage = 0; decalage < 64; decalage += 16) {
        // Sixteen bits fit a size_t everywhere, the page's 32-bit build too.
        const auto chiffre = [&](const E& e) {
            return static_cast<size_t>((cle(e) >> decalage) & 0xFFFF);
        };
        std::fill(compte.begin(), compte.end(), 0);
        for (const E& e : v)
            ++compte[chiffre(e)];
        if (compte[chiffre(v[0])] == v.size()) continue;
        size_t position = 0;
        for (size_t& c : compte) {
            const size_t n = c;
            c = position;
            position += n;
        }
        for (const E& e : v)
            tampon[compte[chiffre(e)]++] = e;
        v.swap(tampon);
    }
}

// A signed value as a key that sorts in the same order.
inline uint64_t CL_CLE(int64_t v) {
    return static_cast<uint64_t>(v) ^ (uint64_t{1} << 63);
}
