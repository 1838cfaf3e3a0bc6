// An ordered set of keys, each with a value (none, when V is empty), kept flat: sorted
// blocks of a few hundred entries and, beside them, each block's first key. A look-up is
// two binary searches over contiguous memory; an insertion or removal moves at most one
// block's entries, and a split, once per hundred insertions or so, the block heads. A
// block grows a few entries at a time rather than doubling, so that it holds anything
// from a handful of tracks to millions spread over a huge disk at little more than an
// entry's own bytes a key. Used by the pending index only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <class K, class V = uint32_t> struct ensemble_trie {
    struct element {
        K cle;
        [[no_unique_address]] V valeur;
    };
    // A place in the set: block b, entry i; b == blocs.size() is the end.
    struct curseur {
        size_t b = 0;
        size_t i = 0;
    };

    static constexpr size_t capacite = 256;  // a full block splits in two halves
    static constexpr size_t croissance = 32; // the entries a full block's vector gains

    std::vector<std::vector<element>> blocs; // none empty, in key order
    std::vector<K> tetes;                    // each block's first key
    size_t taille = 0;

    bool vide() const { return taille == 0; }
    curseur fin() const { return {blocs.size(), 0}; }
    bool est_fin(curseur c) const { return c.b == blocs.size(); }
    const element& at(curseur c) const { return blocs[c.b][c.i]; }
    const element& premier() const { return blocs.front().front(); }
    const element& dernier() const { return blocs.back().back(); }

    // The first entry whose key is not below k.
    curseur au_moins(K k) const {
        const size_t b = bloc_de(k);
        if (b == blocs.size()) return fin();
        const auto& v = blocs[b];
        auto it = std::lower_bound(v.begin(), v.end(), k,
                                   [](const element& e, K x) { return e.cle < x; });
        if (it == v.end()) return {b + 1, 0};
        return {b, static_cast<size_t>(it - v.begin())};
    }
    // The first entry whose key is above k.
    curseur au_dela(K k) const {
        const size_t b = bloc_de(k);
        if (b == blocs.size()) return fin();
        const auto& v = blocs[b];
        auto it = std::upper_bound(v.begin(), v.end(), k,
                                   [](K x, const element& e) { return x < e.cle; });
        if (it == v.end()) return {b + 1, 0};
        return {b, static_cast<size_t>(it - v.begin())};
    }
    void suivant(curseur& c) const {
        if (++c.i == blocs[c.b].size()) c = {c.b + 1, 0};
    }
    // Steps back; false at the first entry, c unchanged.
    bool precedent(curseur& c) const {
        if (c.i > 0) {
            --c.i;
            return true;
        }
        if (c.b == 0) return false;
        --c.b;
        c.i = blocs[c.b].size() - 1;
        return true;
    }

    const element* trouver(K k) const {
        const curseur c = au_moins(k);
        if (est_fin(c) || at(c).cle != k) return nullptr;
        return &at(c);
    }
    // The same, its value to be changed in place (valid until the set next changes).
    element* trouver(K k) {
        const curseur c = au_moins(k);
        if (est_fin(c) || at(c).cle != k) return nullptr;
        return &blocs[c.b][c.i];
    }

    // Adds k, which the set does not hold.
    void inserer(K k, V valeur) {
        ++taille;
        if (blocs.empty()) {
            blocs.push_back({{k, valeur}});
            tetes.push_back(k);
            return;
        }
        const size_t b = bloc_de(k);
        auto& v = blocs[b];
        auto it = std::lower_bound(v.begin(), v.end(), k,
                                   [](const element& e, K x) { return e.cle < x; });
        if (v.size() == v.capacity()) {
            const auto i = it - v.begin();
            v.reserve(v.size() + croissance);
            it = v.begin() + i;
        }
        v.insert(it, element{k, valeur});
        tetes[b] = v.front().cle;
        if (v.size() < capacite) return;
        std::vector<element> moitie(v.begin() + capacite / 2, v.end());
        v.resize(capacite / 2);
        v.shrink_to_fit();
        const K tete = moitie.front().cle;
        blocs.insert(blocs.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(moitie));
        tetes.insert(tetes.begin() + static_cast<std::ptrdiff_t>(b + 1), tete);
    }

    // Takes k out; false when the set does not hold it.
    bool oter(K k) {
        const curseur c = au_moins(k);
        if (est_fin(c) || at(c).cle != k) return false;
        auto& v = blocs[c.b];
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(c.i));
        --taille;
        if (v.empty()) {
            blocs.erase(blocs.begin() + static_cast<std::ptrdiff_t>(c.b));
            tetes.erase(tetes.begin() + static_cast<std::ptrdiff_t>(c.b));
        } else {
            tetes[c.b] = v.front().cle;
        }
        return true;
    }

  private:
    // The block that would hold k: the last whose first key is not above k, the first
    // when k is below every key; blocs.size() (the end) when the set is empty.
    size_t bloc_de(K k) const {
        auto it = std::upper_bound(tetes.begin(), tetes.end(), k);
        if (it == tetes.begin()) return 0;
        return static_cast<size_t>(it - tetes.begin()) - 1;
    }
};
