// The index of a disk's pending requests beside its pending list: the requests by track,
// and on each track by arrival and by sector, so that a strategy finds its choice
// without walking the list. The list stays the truth, in arrival order, for the screens;
// the index follows it: before each look it takes in the cells appended since the last
// one (arrivals only ever append), and a strategy takes its choice out of both at once.
// Used by the policy files only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/disque.h"
#include "engine/ensemble_trie.h"
#include "engine/mecanique.h"

template <class T> struct index_attente {
    struct entree {
        cellule* c;
        adresse_de<T> adr;
        uint64_t rang; // order of arrival
    };
    // A track's requests, by sector and, within a sector, in arrival order: every choice
    // a strategy makes is the earliest pending request of its sector, the first of its
    // sector's run. Most tracks hold a few requests: one small vector each.
    struct piste_attente {
        std::vector<entree> v;
    };

    index_attente(bool seuls, int64_t maxpiste) : atteignables_seuls(seuls) {
        // Tracks 0..maxpiste found at once when the disk is not huge; the others (off the
        // disk, or every track of a huge disk) through the ordered set.
        if (maxpiste >= 0 && maxpiste < (int64_t{1} << 22))
            directes.assign(static_cast<size_t>(maxpiste) + 1, 0);
    }

    bool atteignables_seuls;    // requests off the disk are left out
    cellule* dernier = nullptr; // the last cell taken in; null: start from the first
    uint64_t rang = 0;          // the rank the next arrival gets
    int64_t nombre = 0;         // requests in the index
    ensemble_trie<T> pistes;    // the tracks holding requests, each with its place
    std::vector<piste_attente> places;
    std::vector<uint32_t> libres;   // places no track holds
    std::vector<uint32_t> directes; // by track: its place + 1, 0 for none
    // PCTP's, once it asks: by sector, the tracks holding a request for it.
    std::vector<ensemble_trie<T>> par_secteur;

    uint32_t place_de(int64_t piste) const {
        if (piste >= 0 && static_cast<uint64_t>(piste) < directes.size())
            return directes[static_cast<size_t>(piste)] - 1;
        const auto* e = pistes.trouver(static_cast<T>(piste));
        return e ? e->valeur : UINT32_MAX;
    }
    const piste_attente* trouver(int64_t piste) const {
        const uint32_t p = place_de(piste);
        return p == UINT32_MAX ? nullptr : &places[p];
    }
    const piste_attente& de(const typename ensemble_trie<T>::element& e) const {
        return places[e.valeur];
    }
    // The nearest track holding requests strictly above t, or strictly below.
    bool au_dessus(T t, int64_t& piste) const {
        const auto c = pistes.au_dela(t);
        if (pistes.est_fin(c)) return false;
        piste = pistes.at(c).cle;
        return true;
    }
    bool au_dessous(T t, int64_t& piste) const {
        auto c = pistes.au_moins(t);
        if (!pistes.precedent(c)) return false;
        piste = pistes.at(c).cle;
        return true;
    }
};

namespace mecanique {

// The first entry of v's run for sector s, or v.size().
template <class E, class S> size_t debut_secteur(const std::vector<E>& v, S s) {
    auto it =
        std::lower_bound(v.begin(), v.end(), s, [](const E& e, S x) { return e.adr.secteur < x; });
    return static_cast<size_t>(it - v.begin());
}

template <class T> void suivre_secteur(index_attente<T>* x, T secteur, T piste, uint32_t place) {
    if (x->par_secteur.empty()) return;
    if (secteur < 0 || static_cast<size_t>(secteur) >= x->par_secteur.size()) {
        x->par_secteur.clear(); // a disk changed under its index: PCTP goes without
        return;
    }
    x->par_secteur[static_cast<size_t>(secteur)].inserer(piste, place);
}

// The disk's index, made at its first use, with every appended cell taken in.
template <class T> index_attente<T>* indexer(disque_de<T>* d, bool atteignables_seuls) {
    if (!d->index) d->index = new index_attente<T>(atteignables_seuls, d->maxpiste);
    index_attente<T>* x = d->index;
    cellule* c = x->dernier ? x->dernier->suiv : d->requetes->debut;
    for (; c; c = c->suiv) {
        x->dernier = c;
        const adresse_de<T> a = *static_cast<const adresse_de<T>*>(c->val);
        if (x->atteignables_seuls && !D_ATTEIGNABLE(d, a)) continue;
        uint32_t place = x->place_de(a.piste);
        if (place == UINT32_MAX) {
            if (x->libres.empty()) {
                place = static_cast<uint32_t>(x->places.size());
                x->places.emplace_back();
            } else {
                place = x->libres.back();
                x->libres.pop_back();
            }
            x->pistes.inserer(a.piste, place);
            if (a.piste >= 0 && static_cast<uint64_t>(a.piste) < x->directes.size())
                x->directes[static_cast<size_t>(a.piste)] = place + 1;
        }
        auto& v = x->places[place].v;
        // The newest arrival goes last in its sector's run.
        auto it = std::upper_bound(v.begin(), v.end(), a.secteur,
                                   [](T s, const auto& e) { return s < e.adr.secteur; });
        const bool nouveau = it == v.begin() || std::prev(it)->adr.secteur != a.secteur;
        v.insert(it, typename index_attente<T>::entree{c, a, x->rang++});
        if (nouveau) suivre_secteur(x, a.secteur, a.piste, place);
        ++x->nombre;
    }
    return x;
}

// Takes a request out of the index and its cell out of the pending list; the list's
// cursor ends past the end. The entry is taken by value: it may be one of those erased
// here.
template <class T> void retirer(disque_de<T>* d, const typename index_attente<T>::entree e) {
    index_attente<T>* x = d->index;
    const uint32_t place = x->place_de(e.adr.piste);
    auto& v = x->places[place].v;
    size_t i = debut_secteur(v, e.adr.secteur);
    while (v[i].rang != e.rang)
        ++i;
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
    const bool dernier_du_secteur = (i == 0 || v[i - 1].adr.secteur != e.adr.secteur) &&
                                    (i == v.size() || v[i].adr.secteur != e.adr.secteur);
    if (dernier_du_secteur && !x->par_secteur.empty())
        x->par_secteur[static_cast<size_t>(e.adr.secteur)].oter(e.adr.piste);
    if (v.empty()) {
        x->pistes.oter(e.adr.piste);
        if (e.adr.piste >= 0 && static_cast<uint64_t>(e.adr.piste) < x->directes.size())
            x->directes[static_cast<size_t>(e.adr.piste)] = 0;
        x->libres.push_back(place);
    }
    --x->nombre;
    if (x->dernier == e.c) x->dernier = e.c->ante;
    L_OTERCELLULE(d->requetes, e.c);
}

// The earliest arrival of a track (the index of every request only: it keeps tracks
// with no sector ever reached).
template <class T>
const typename index_attente<T>::entree*
premier_arrive(const typename index_attente<T>::piste_attente& p) {
    const typename index_attente<T>::entree* e = &p.v.front();
    for (const auto& f : p.v)
        if (f.rang < e->rang) e = &f;
    return e;
}

// The request of one track whose sector comes under the head first along the rotation,
// the earliest to arrive for that sector, with its sector moves; when no sector of the
// track is ever reached, the earliest arrival of the track with -1 (none with the index
// of the requests on the disk, where every sector is reached).
template <class T>
std::pair<const typename index_attente<T>::entree*, int64_t>
meilleur_secteur(const disque_de<T>* d, const typename index_attente<T>::piste_attente& p) {
    using entree = typename index_attente<T>::entree;
    const int64_t m = d->maxsecteur;
    const auto& v = p.v;
    auto aucun = [&]() -> std::pair<const entree*, int64_t> {
        if (d->index->atteignables_seuls) return {nullptr, -1};
        return {premier_arrive<T>(p), -1};
    };
    if (m <= 0) return aucun();
    if (d->dir_sect != 1 && d->dir_sect != -1) {
        // Any other rotation step: each sector's moves, as the walk counts them.
        const entree* choisie = nullptr;
        int64_t rang = -1;
        for (size_t i = 0; i < v.size(); ++i) {
            if (i > 0 && v[i].adr.secteur == v[i - 1].adr.secteur) continue;
            const int64_t n = mouvements_secteur(d, d->positiontete.secteur, v[i].adr.secteur);
            const entree* e = &v[i];
            if (choisie && !avant(n, rang) && !(n == rang && e->rang < choisie->rang)) continue;
            choisie = e;
            rang = n;
        }
        return {choisie, rang};
    }
    int64_t h = d->positiontete.secteur;
    int64_t n0 = 0;
    if (h < 0 || h > m - 1) {
        // An off-disk head sector: the first move brings it onto the disk.
        h = secteur_suivant(h, d->dir_sect, m);
        n0 = 1;
    }
    auto trouve = [&](size_t i, int64_t n) { return std::pair{&v[i], n0 + n}; };
    // The first entry with a sector not below s, or not above it.
    auto au_moins = [&](int64_t s) {
        return static_cast<size_t>(
            std::lower_bound(v.begin(), v.end(), s,
                             [](const entree& e, int64_t x) { return e.adr.secteur < x; }) -
            v.begin());
    };
    auto au_plus = [&](int64_t s) {
        return static_cast<size_t>(
            std::upper_bound(v.begin(), v.end(), s,
                             [](int64_t x, const entree& e) { return x < e.adr.secteur; }) -
            v.begin());
    };
    if (d->dir_sect == 1) {
        size_t i = au_moins(h);
        if (i < v.size() && v[i].adr.secteur <= m - 1) return trouve(i, v[i].adr.secteur - h);
        i = au_moins(0);
        if (i < v.size() && v[i].adr.secteur < h) return trouve(i, v[i].adr.secteur - h + m);
        return aucun();
    }
    size_t j = au_plus(h);
    if (j > 0 && v[j - 1].adr.secteur >= 0) {
        const int64_t s = v[j - 1].adr.secteur;
        return trouve(au_moins(s), h - s);
    }
    j = au_plus(m - 1);
    if (j > 0 && v[j - 1].adr.secteur > h) {
        const int64_t s = v[j - 1].adr.secteur;
        return trouve(au_moins(s), h - s + m);
    }
    return aucun();
}

} // namespace mecanique

// The end test of the policies that see only the requests on the disk: 1 when no
// reachable request is pending and the head stands on its target.
template <class T> int16_t D_FINIATTEIGNABLES(disque_de<T>* d) {
    if (!A_COMPARE(d->oov, d->positiontete)) return 0;
    return mecanique::indexer(d, true)->nombre == 0 ? 1 : 0;
}
