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
    // A pending request, with its cell's address, so that a choice and its removal need
    // not read the cell's record.
    struct entree {
        cellule* c;
        uint64_t rang; // order of arrival
        T piste;
        T secteur;
        adresse_de<T> adresse() const { return {piste, secteur}; }
    };
    // Every choice a strategy makes is the earliest pending request of its sector, so each
    // sector of a track is a queue in arrival order: its first beside the track's other
    // sectors, where the choices look, the rest linked through the index's store.
    struct file_secteur {
        entree premiere;
        uint32_t suite = aucune;    // the second, in the store
        uint32_t derniere = aucune; // the last, when there is a second
    };
    // A track's sectors that hold requests, in sector order, when it holds more than one
    // request (or lies within the table of tracks found at once).
    struct piste_attente {
        secteurs_piste<file_secteur> secteurs;
    };
    // A track as the ordered set keeps it: its only request in place (its sector read from
    // its cell), as most tracks of a huge disk hold one; with no cell, rang is the number
    // of its place in the store.
    struct tete_piste {
        cellule* c;
        uint64_t rang;
    };
    static bool seule(const tete_piste& t) { return t.c != nullptr; }
    // What a look sees of a track: the firsts of its sector queues, in sector order; a
    // look's choice is copied out before the view goes.
    struct vue_piste {
        const file_secteur* files = nullptr; // null: the track's only request, une
        entree une{};
        size_t n = 0;
        size_t size() const { return n; }
        explicit operator bool() const { return n != 0; }
        const entree& operator[](size_t i) const { return files ? files[i].premiere : une; }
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
        // Tracks 0..maxpiste found at once when the disk is not huge, each with its place;
        // the others (off the disk, or every track of a huge disk) through the ordered set.
        if (maxpiste >= 0 && maxpiste < (int64_t{1} << 22))
            directes.assign(static_cast<size_t>(maxpiste) + 1, 0);
    }

    bool atteignables_seuls;             // requests off the disk are left out
    cellule* dernier = nullptr;          // the last cell taken in; null: start from the first
    uint64_t rang = 0;                   // the rank the next arrival gets
    int64_t nombre = 0;                  // requests in the index
    ensemble_trie<T, tete_piste> pistes; // the tracks holding requests
    blocs_fixes<piste_attente> places;
    std::vector<uint32_t> places_libres;
    std::vector<uint32_t> directes; // by track: its place + 1, 0 for none
    // PCTP's, once it asks: by sector, the tracks holding a request for it.
    struct rien {};
    std::vector<ensemble_trie<T, rien>> par_secteur;

    bool directe(int64_t piste) const {
        return piste >= 0 && static_cast<uint64_t>(piste) < directes.size();
    }
    vue_piste vue(const piste_attente& p) const {
        return {p.secteurs.begin(), {}, p.secteurs.size()};
    }
    vue_piste de(const typename ensemble_trie<T, tete_piste>::element& e) const {
        if (seule(e.valeur)) return {nullptr, une(e.valeur, e.cle), 1};
        return vue(places[static_cast<uint32_t>(e.valeur.rang)]);
    }
    // The track's sector queues; none (false) when it holds no request.
    vue_piste trouver(int64_t piste) const {
        if (directe(piste)) {
            const uint32_t p = directes[static_cast<size_t>(piste)];
            return p ? vue(places[p - 1]) : vue_piste{};
        }
        const auto* e = pistes.trouver(static_cast<T>(piste));
        return e ? de(*e) : vue_piste{};
    }
    static entree une(const tete_piste& t, T piste) {
        return {t.c, t.rang, piste, static_cast<const adresse_de<T>*>(t.c->val)->secteur};
    }
    uint32_t nouvelle_place() {
        if (places_libres.empty()) return places.ajouter();
        const uint32_t p = places_libres.back();
        places_libres.pop_back();
        return p;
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
                               [](const F& f, S x) { return f.premiere.secteur < x; });
    return static_cast<size_t>(it - secteurs.begin());
}
// The same, in what a look sees of a track.
template <class V, class S> size_t debut_secteur(const V& v, S s) {
    if (!v.files) return v.n != 0 && v.une.secteur < s ? 1 : 0;
    const auto* f = v.files;
    const auto* it =
        std::lower_bound(f, f + v.n, s, [](const auto& q, S x) { return q.premiere.secteur < x; });
    return static_cast<size_t>(it - f);
}

template <class T> void suivre_secteur(index_attente<T>* x, T secteur, T piste) {
    if (x->par_secteur.empty()) return;
    if (secteur < 0 || static_cast<size_t>(secteur) >= x->par_secteur.size()) {
        x->par_secteur.clear(); // a disk changed under its index: PCTP goes without
        return;
    }
    x->par_secteur[static_cast<size_t>(secteur)].inserer(piste, {});
}

// Where a sector stands among the sector queues of a place of the store: the queues, the
// rank of its own queue (or of the one it would open), and whether it has one.
template <class T> struct file_de_secteur {
    secteurs_piste<typename index_attente<T>::file_secteur>& secteurs;
    size_t i;
    bool tenue;
};

// The lookup that putting a request in its sector's queue and taking it out both make.
template <class T>
inline file_de_secteur<T> D_FILESECTEUR(index_attente<T>* x, uint32_t place, T secteur) {
    auto& secteurs = x->places[place].secteurs;
    const size_t i = debut_secteur(secteurs, secteur);
    return {secteurs, i, i < secteurs.size() && secteurs[i].premiere.secteur == secteur};
}

// Puts e at the end of its sector's queue in a place of the store; true when it opens the
// queue.
template <class T>
bool mettre_en_file(index_attente<T>* x, uint32_t place,
                    const typename index_attente<T>::entree& e) {
    using index = index_attente<T>;
    const file_de_secteur<T> q = D_FILESECTEUR(x, place, e.secteur);
    if (q.tenue) {
        auto& f = q.secteurs[q.i];
        const uint32_t n = x->prendre(e);
        if (f.derniere == index::aucune)
            f.suite = n;
        else
            x->noeud(f.derniere).suivant = n;
        f.derniere = n;
        return false;
    }
    q.secteurs.insert(q.i, typename index::file_secteur{e});
    return true;
}

// Takes e out of its sector's queue in a place of the store; true when the queue empties.
template <class T>
bool sortir_de_file(index_attente<T>* x, uint32_t place,
                    const typename index_attente<T>::entree& e) {
    using index = index_attente<T>;
    const file_de_secteur<T> q = D_FILESECTEUR(x, place, e.secteur);
    auto& f = q.secteurs[q.i];
    if (f.premiere.rang == e.rang) {
        if (f.suite == index::aucune) {
            q.secteurs.erase(q.i);
            return true;
        }
        const uint32_t n = f.suite;
        f.premiere.c = x->noeud(n).c;
        f.premiere.rang = x->noeud(n).rang;
        f.suite = x->noeud(n).suivant;
        if (f.derniere == n) f.derniere = index::aucune;
        x->rendre(n);
        return false;
    }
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
    return false;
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
        const typename index::entree e{c, x->rang++, a.piste, a.secteur};
        ++x->nombre;
        if (x->directe(a.piste)) {
            uint32_t& p = x->directes[static_cast<size_t>(a.piste)];
            if (p == 0) {
                p = x->nouvelle_place() + 1;
                x->pistes.inserer(a.piste, {nullptr, p - 1});
            }
            if (mettre_en_file(x, p - 1, e)) suivre_secteur(x, a.secteur, a.piste);
            continue;
        }
        auto* t = x->pistes.trouver(a.piste);
        if (!t) {
            x->pistes.inserer(a.piste, {c, e.rang});
            suivre_secteur(x, a.secteur, a.piste);
            continue;
        }
        uint32_t place = static_cast<uint32_t>(t->valeur.rang);
        if (index::seule(t->valeur)) {
            // The track's second request: both go to a place of the store.
            place = x->nouvelle_place();
            mettre_en_file(x, place, index::une(t->valeur, a.piste));
            t->valeur = {nullptr, place};
        }
        if (mettre_en_file(x, place, e)) suivre_secteur(x, a.secteur, a.piste);
    }
    return x;
}

// Takes a request out of the index and its cell out of the pending list; the list's
// cursor ends past the end. The entry is taken by value: it may be the one replaced here.
template <class T> void retirer(disque_de<T>* d, const typename index_attente<T>::entree e) {
    using index = index_attente<T>;
    index* x = d->index;
    const adresse_de<T> a = e.adresse();
    bool fin_secteur = true; // its sector's queue on the track empties
    if (x->directe(a.piste)) {
        uint32_t& p = x->directes[static_cast<size_t>(a.piste)];
        const uint32_t place = p - 1;
        fin_secteur = sortir_de_file(x, place, e);
        if (x->places[place].secteurs.empty()) {
            x->pistes.oter(a.piste);
            p = 0;
            x->places_libres.push_back(place);
        }
    } else {
        auto* t = x->pistes.trouver(a.piste);
        if (index::seule(t->valeur)) {
            x->pistes.oter(a.piste);
        } else {
            const uint32_t place = static_cast<uint32_t>(t->valeur.rang);
            fin_secteur = sortir_de_file(x, place, e);
            auto& secteurs = x->places[place].secteurs;
            if (secteurs.size() == 1 && secteurs.front().suite == index::aucune) {
                // Down to one request: it goes back into the ordered set.
                t->valeur = {secteurs.front().premiere.c, secteurs.front().premiere.rang};
                secteurs.erase(0);
                x->places_libres.push_back(place);
            }
        }
    }
    if (fin_secteur && !x->par_secteur.empty())
        x->par_secteur[static_cast<size_t>(a.secteur)].oter(a.piste);
    --x->nombre;
    if (x->dernier == e.c) x->dernier = e.c->ante;
    L_OTERCELLULE(d->requetes, e.c);
}

// The earliest arrival of a track, the first of one of its sector queues.
template <class T>
const typename index_attente<T>::entree*
premier_arrive(const typename index_attente<T>::vue_piste& p) {
    const typename index_attente<T>::entree* e = &p[0];
    for (size_t i = 1; i < p.size(); ++i)
        if (p[i].rang < e->rang) e = &p[i];
    return e;
}

// The request of one track whose sector comes under the head first along the rotation,
// the earliest to arrive for that sector, with its sector moves; when no sector of the
// track is ever reached, the earliest arrival of the track with -1 (none with the index
// of the requests on the disk, where every sector is reached).
template <class T>
std::pair<const typename index_attente<T>::entree*, int64_t>
meilleur_secteur(const disque_de<T>* d, const typename index_attente<T>::vue_piste& v) {
    using entree = typename index_attente<T>::entree;
    const bool seuls = d->index->atteignables_seuls;
    const int64_t m = d->maxsecteur;
    auto aucun = [&]() -> std::pair<const entree*, int64_t> {
        if (seuls) return {nullptr, -1};
        return {premier_arrive<T>(v), -1};
    };
    if (m <= 0) return aucun();
    if (d->dir_sect != 1 && d->dir_sect != -1) {
        // Any other rotation step: each sector's moves, as the walk counts them.
        const entree* choisie = nullptr;
        int64_t rang = -1;
        for (size_t i = 0; i < v.size(); ++i) {
            const entree* e = &v[i];
            const int64_t n = mouvements_secteur(d, d->positiontete.secteur, e->secteur);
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
    auto secteur = [&](size_t i) { return int64_t{v[i].secteur}; };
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
