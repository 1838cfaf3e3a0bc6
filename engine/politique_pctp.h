// PCTP, "Plus Court Temps de Positionnement": PCTR's mechanics with the least
// positioning time, track moves and sector moves (counted along the rotation) each at
// its period, then the earliest arrival. It sees only the requests on the disk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/disque.h"
#include "engine/index.h"
#include "engine/mecanique.h"
#include "engine/politiques.h"
#include "engine/troncons.h"

namespace mecanique {

// n * periode + m * periode_secteur, capped rather than overflowing.
inline large cout_positionnement(large pistes, large periode, large secteurs,
                                 large periode_secteur) {
    large a = 0, b = 0, somme = 0;
    if (__builtin_mul_overflow(pistes, periode, &a) ||
        __builtin_mul_overflow(secteurs, periode_secteur, &b) ||
        __builtin_add_overflow(a, b, &somme))
        return std::numeric_limits<large>::max();
    return somme;
}

// By sector, the tracks holding a request for it, for a disk whose sectors are few
// enough to be listed; built from the index once, then kept by it. False when there is
// no such list.
template <class T> bool tenir_par_secteur(const disque_de<T>* d, index_attente<T>* x) {
    const large m = d->maxsecteur;
    if (m < 2 || m > 4096) return false; // one sector: the tracks alone decide
    if (static_cast<large>(x->par_secteur.size()) == m) return true;
    x->par_secteur.assign(static_cast<size_t>(m), {});
    for (auto c = x->pistes.au_moins(std::numeric_limits<T>::min()); !x->pistes.est_fin(c);
         x->pistes.suivant(c)) {
        const auto v = x->de(x->pistes.at(c));
        for (size_t i = 0; i < v.size(); ++i) {
            // A sector off the disk: the disk changed under its index.
            const large s = v[i].secteur;
            if (s < 0 || s > m - 1) {
                x->par_secteur.clear();
                return false;
            }
            x->par_secteur[static_cast<size_t>(s)].inserer(x->pistes.at(c).cle, {});
        }
    }
    return true;
}

// The least positioning time, then the earliest arrival. Two searches go outward at
// once and the first to be done ends the choice: the tracks from the head, until their
// track moves alone cost more than the best found; and, when the sectors are listed
// and the rotation steps by one, the sectors in the order they come under the head,
// until their sector moves alone cost more, each giving the nearest tracks either side
// that hold it. Past either bound no request can match the best, ties included. x
// holds at least one request.
template <class T>
std::optional<typename index_attente<T>::entree> choix_pctp(const disque_de<T>* d,
                                                            index_attente<T>* x) {
    using entree = typename index_attente<T>::entree;
    const large periode = std::max<large>(d->tempspiste, 0) + 1;
    const large periode_secteur = std::max<large>(d->tempssect, 0) + 1;
    const large tete = d->positiontete.piste;
    const large m = d->maxsecteur;
    const auto& ps = x->pistes;
    std::optional<entree> choisie;
    large meilleur = 0;
    auto candidat = [&](const typename index_attente<T>::vue_piste& p, large piste) {
        const auto [e, n] = meilleur_secteur(d, p);
        const large c = cout_positionnement(distance(tete, piste), periode, n, periode_secteur);
        if (choisie && (c > meilleur || (c == meilleur && e->rang > choisie->rang))) return;
        choisie = *e;
        meilleur = c;
    };
    auto haut = ps.au_moins(etroit<T>(tete));
    auto bas = haut;
    bool en_haut = !ps.est_fin(haut);
    bool en_bas = ps.precedent(bas);
    auto trop_loin = [&](large piste) {
        return choisie && cout_positionnement(distance(tete, piste), periode, 0, 0) > meilleur;
    };
    // The sectors' search needs every sector reached (a rotation step of one, requests on
    // the disk only) and costs that never reach the cap, where ties would be decided by
    // arrival alone.
    const large loin = std::max(distance(tete, ps.premier().cle), distance(tete, ps.dernier().cle));
    const bool par_secteur =
        (d->dir_sect == 1 || d->dir_sect == -1) && tenir_par_secteur(d, x) &&
        cout_positionnement(loin, periode, m, periode_secteur) < std::numeric_limits<large>::max();
    if (!par_secteur) {
        // A track whose sectors never come costs less than its track moves: above the head
        // first, then below, as the choice has always gone.
        for (auto c = haut; !ps.est_fin(c) && !trop_loin(ps.at(c).cle); ps.suivant(c))
            candidat(x->de(ps.at(c)), ps.at(c).cle);
        for (auto c = haut; ps.precedent(c) && !trop_loin(ps.at(c).cle);)
            candidat(x->de(ps.at(c)), ps.at(c).cle);
        return choisie;
    }
    large h = d->positiontete.secteur;
    large n0 = 0;
    if (h < 0 || h > m - 1) {
        h = secteur_suivant(h, d->dir_sect, m);
        n0 = 1;
    }
    for (large j = 0;; ++j) {
        // A track: the nearer of the next above and the next below.
        if (!en_haut && !en_bas) return choisie;
        const bool monter = en_haut && (!en_bas || ps.at(haut).cle - tete <= tete - ps.at(bas).cle);
        const auto& e = ps.at(monter ? haut : bas);
        if (trop_loin(e.cle)) return choisie;
        candidat(x->de(e), e.cle);
        if (monter) {
            ps.suivant(haut);
            en_haut = !ps.est_fin(haut);
        } else {
            en_bas = ps.precedent(bas);
        }
        // A sector.
        if (j >= m || (choisie && cout_positionnement(0, 0, n0 + j, periode_secteur) > meilleur))
            return choisie;
        const large s = d->dir_sect == 1 ? (h + j) % m : ((h - j) % m + m) % m;
        const auto& pistes_s = x->par_secteur[static_cast<size_t>(s)];
        if (pistes_s.vide()) continue;
        auto c = pistes_s.au_moins(etroit<T>(tete));
        if (!pistes_s.est_fin(c)) candidat(x->trouver(pistes_s.at(c).cle), pistes_s.at(c).cle);
        if (pistes_s.precedent(c)) candidat(x->trouver(pistes_s.at(c).cle), pistes_s.at(c).cle);
    }
}

} // namespace mecanique

template <class T> int16_t D_PCTP(disque_de<T>* d, meme_t<T> temps) {
    using namespace mecanique;
    if (A_COMPARE(d->oov, d->positiontete)) {
        index_attente<T>* x = indexer(d, true);
        if (x->nombre == 0) return 0;
        const auto choisie = choix_pctp(d, x);
        d->oov = choisie->adresse();
        retirer(d, *choisie);
    }
    return approcher(d, temps, &deplacement_vers_cible<T>);
}

template <class T> troncon T_PCTP(disque_de<T>* d) {
    if (A_COMPARE(d->oov, d->positiontete))
        return mecanique::indexer(d, true)->nombre == 0 ? troncon{genre_troncon::immobile}
                                                        : troncon{};
    return mecanique::vers_cible(d, 1);
}

template <class T>
constexpr politique_de<T> P_PCTP = {
    .nom = text::pctp.faithful,
    .noms = &text::pctp,
    .couleur = text::pctp.colour,
    .pas = &D_PCTP<T>,
    .fini = &D_FINIATTEIGNABLES<T>,
    .troncon = &T_PCTP<T>,
};
