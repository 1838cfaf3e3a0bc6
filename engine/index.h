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
#include <memory>
#include <utility>
#include <vector>

#include "engine/blocs_fixes.h"
#include "engine/disque.h"
#include "engine/ensemble_trie.h"
#include "engine/mecanique.h"

// A track's sector queues, in sector order: the one most tracks of a huge disk hold is
// kept in place, more in a vector. Empty when the one in place has no cell.
template <class E> struct secteurs_piste {
    E seul{};
    std::unique_ptr<std::vector<E>> v; // all of them, when more than one

    size_t size() const { return v ? v->size() : (seul.premiere.c ? 1 : 0); }
    bool empty() const { return size() == 0; }
    const E* begin() const { return v ? v->data() : &seul; }
    const E* end() const { return begin() + size(); }
    E* begin() { return v ? v->data() : &seul; }
    const E& operator[](size_t i) const { return begin()[i]; }
    E& operator[](size_t i) { return begin()[i]; }
    const E& front() const { return *begin(); }
    void insert(size_t i, const E& e) {
        if (empty()) {
            seul = e;
            return;
        }
        if (!v) v = std::make_unique<std::vector<E>>(1, seul);
        v->insert(v->begin() + static_cast<std::ptrdiff_t>(i), e);
    }
    void erase(size_t i) {
        if (!v) {
            seul = E{};
            return;
        }
        v->erase(v->begin() + static_cast<std::ptrdiff_t>(i));
        if (v->size() == 1) {
            seul = v->front();
            v.reset();
        }
    }
};

template <class T> struct index_attente {
    static constexpr uint32_t aucune = UINT32_MAX;
    struct entree {
        cellule* c;
        adresse_de<T> adr;
        uint64_t rang; // order of arrival
    };
    // Every choice a strategy makes is the earliest pending request of its sector, so each
    // sector of a track is a queue in arrival order: its first beside the track's other
    // sectors, where the choices look, the rest linked through the index's store.
    struct file_secteur {
        entree premiere;
        uint32_t suite = aucune;    // the second, in the store
        uint32_t derniere = aucune; // the last, when there is a second
    };
    // A track's sectors that hold requests, in sector order: a few on most tracks, one on
    // most tracks of a huge disk, which it holds in place.
    struct piste_attente {
        secteurs_piste<file_secteur> secteurs;
    };
    // A request behind the first of its queue: its address is the queue's.
    struct maillon {
        cellule* c;
        uint64_t rang;
        uint32_t suivant;
    };
    // The requests that wait behind another of their sector; the places given back
    // chained from libre.
    blocs_fixes<maillon> maillons;
    uint32_t libre = aucune;
    maillon& noeud(uint32_t n) { return maillons[n]; }
    uint32_t prendre(const entree& e) {
        uint32_t n = libre;
        if (n != aucune)
            libre = noeud(n).suivant;
        else
            n = maillons.ajouter();
        noeud(n) = {e.c, e.rang, aucune};
        return n;
    }
    void rendre(uint32_t n) {
        noeud(n).suivant = libre;
        libre = n;
    }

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
    blocs_fixes<piste_attente> places;
    std::vector<uint32_t> places_libres;
    std::vector<uint32_t> directes; // by track: its place + 1, 0 for none
    // PCTP's, once it asks: by sector, the tracks holding a request for it.
    std::vector<ensemble_trie<T>> par_secteur;

    uint32_t place_de(int64_t piste) const {
        if (piste >= 0 && static_cast<uint64_t>(piste) < directes.size())
            return directes[static_cast<size_t>(piste)] - 1;
        const auto* e = pistes.trouver(static_cast<T>(piste));
        return e ? e->valeur : aucune;
    }
    const piste_attente* trouver(int64_t piste) const {
        const uint32_t p = place_de(piste);
        return p == aucune ? nullptr : &places[p];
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

// The first of a track's sector queues whose sector is not below s, or secteurs.size().
template <class F, class S> size_t debut_secteur(const secteurs_piste<F>& secteurs, S s) {
    auto it = std::lower_bound(secteurs.begin(), secteurs.end(), s,
                               [](const F& f, S x) { return f.premiere.adr.secteur < x; });
    return static_cast<size_t>(it - secteurs.begin());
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
    using index = index_attente<T>;
    if (!d->index) d->index = new index(atteignables_seuls, d->maxpiste);
    index* x = d->index;
    cellule* c = x->dernier ? x->dernier->suiv : d->requetes->debut;
    for (; c; c = c->suiv) {
        x->dernier = c;
        const adresse_de<T> a = *static_cast<const adresse_de<T>*>(c->val);
        if (x->atteignables_seuls && !D_ATTEIGNABLE(d, a)) continue;
        uint32_t place = x->place_de(a.piste);
        if (place == index::aucune) {
            if (x->places_libres.empty()) {
                place = x->places.ajouter();
            } else {
                place = x->places_libres.back();
                x->places_libres.pop_back();
            }
            x->pistes.inserer(a.piste, place);
            if (a.piste >= 0 && static_cast<uint64_t>(a.piste) < x->directes.size())
                x->directes[static_cast<size_t>(a.piste)] = place + 1;
        }
        const typename index::entree e{c, a, x->rang++};
        auto& secteurs = x->places[place].secteurs;
        const size_t i = debut_secteur(secteurs, a.secteur);
        if (i < secteurs.size() && secteurs[i].premiere.adr.secteur == a.secteur) {
            auto& f = secteurs[i];
            const uint32_t n = x->prendre(e);
            if (f.derniere == index::aucune)
                f.suite = n;
            else
                x->noeud(f.derniere).suivant = n;
            f.derniere = n;
        } else {
            secteurs.insert(i, typename index::file_secteur{e});
            suivre_secteur(x, a.secteur, a.piste, place);
        }
        ++x->nombre;
    }
    return x;
}

// Takes a request out of the index and its cell out of the pending list; the list's
// cursor ends past the end. The entry is taken by value: it may be the one replaced here.
template <class T> void retirer(disque_de<T>* d, const typename index_attente<T>::entree e) {
    using index = index_attente<T>;
    index* x = d->index;
    const adresse_de<T> a = e.adr;
    const uint32_t place = x->place_de(a.piste);
    auto& secteurs = x->places[place].secteurs;
    const size_t k = debut_secteur(secteurs, a.secteur);
    auto& f = secteurs[k];
    if (f.premiere.rang == e.rang) {
        if (f.suite == index::aucune) {
            secteurs.erase(k);
            if (!x->par_secteur.empty())
                x->par_secteur[static_cast<size_t>(a.secteur)].oter(a.piste);
        } else {
            const uint32_t n = f.suite;
            f.premiere.c = x->noeud(n).c;
            f.premiere.rang = x->noeud(n).rang;
            f.suite = x->noeud(n).suivant;
            if (f.derniere == n) f.derniere = index::aucune;
            x->rendre(n);
        }
    } else {
        // Not the first of its sector: found along the queue.
        uint32_t avant = index::aucune;
        uint32_t n = f.suite;
        while (x->noeud(n).rang != e.rang) {
            avant = n;
            n = x->noeud(n).suivant;
        }
        const uint32_t apres = x->noeud(n).suivant;
        if (avant == index::aucune)
            f.suite = apres;
        else
            x->noeud(avant).suivant = apres;
        if (f.derniere == n) f.derniere = avant;
        x->rendre(n);
    }
    if (secteurs.empty()) {
        x->pistes.oter(a.piste);
        if (a.piste >= 0 && static_cast<uint64_t>(a.piste) < x->directes.size())
            x->directes[static_cast<size_t>(a.piste)] = 0;
        x->places_libres.push_back(place);
    }
    --x->nombre;
    if (x->dernier == e.c) x->dernier = e.c->ante;
    L_OTERCELLULE(d->requetes, e.c);
}

// The earliest arrival of a track, the first of one of its sector queues.
template <class T>
const typename index_attente<T>::entree*
premier_arrive(const typename index_attente<T>::piste_attente& p) {
    const typename index_attente<T>::entree* e = &p.secteurs.front().premiere;
    for (const auto& f : p.secteurs)
        if (f.premiere.rang < e->rang) e = &f.premiere;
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
    const bool seuls = d->index->atteignables_seuls;
    const int64_t m = d->maxsecteur;
    const auto& v = p.secteurs;
    auto aucun = [&]() -> std::pair<const entree*, int64_t> {
        if (seuls) return {nullptr, -1};
        return {premier_arrive<T>(p), -1};
    };
    if (m <= 0) return aucun();
    if (d->dir_sect != 1 && d->dir_sect != -1) {
        // Any other rotation step: each sector's moves, as the walk counts them.
        const entree* choisie = nullptr;
        int64_t rang = -1;
        for (const auto& f : v) {
            const int64_t n =
                mouvements_secteur(d, d->positiontete.secteur, f.premiere.adr.secteur);
            const entree* e = &f.premiere;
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
    auto trouve = [&](size_t i, int64_t n) { return std::pair{&v[i].premiere, n0 + n}; };
    auto secteur = [&](size_t i) { return int64_t{v[i].premiere.adr.secteur}; };
    if (d->dir_sect == 1) {
        size_t i = debut_secteur(v, h);
        if (i < v.size() && secteur(i) <= m - 1) return trouve(i, secteur(i) - h);
        i = debut_secteur(v, int64_t{0});
        if (i < v.size() && secteur(i) < h) return trouve(i, secteur(i) - h + m);
        return aucun();
    }
    // The last sector not above h, else the last not above m - 1 and above h.
    size_t j = debut_secteur(v, h + 1);
    if (j > 0 && secteur(j - 1) >= 0) return trouve(j - 1, h - secteur(j - 1));
    j = debut_secteur(v, m);
    if (j > 0 && secteur(j - 1) > h) return trouve(j - 1, h - secteur(j - 1) + m);
    return aucun();
}

} // namespace mecanique

// The end test of the policies that see only the requests on the disk: 1 when no
// reachable request is pending and the head stands on its target.
template <class T> int16_t D_FINIATTEIGNABLES(disque_de<T>* d) {
    if (!A_COMPARE(d->oov, d->positiontete)) return 0;
    return mecanique::indexer(d, true)->nombre == 0 ? 1 : 0;
}
