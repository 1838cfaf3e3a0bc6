// PCTR, "Plus Court Temps Recherche" (shortest seek first): the pending request nearest
// in tracks. As in the old program, it sees off-disk requests too: one on a track
// outside the disk but within maxpiste tracks of the head may be chosen (the head then
// stops at the end track for good), and with only farther ones pending it waits.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/disque.h"
#include "engine/index.h"
#include "engine/mecanique.h"
#include "engine/politiques.h"
#include "engine/troncons.h"

namespace mecanique {

// The nearest track wins (a request more than maxpiste tracks away is never chosen); at
// the same distance, the sector that comes under the head first; then the earliest
// arrival. The nearest tracks are the two either side. None when every pending request
// is out of reach. x holds at least one request.
template <class T>
std::optional<typename index_attente<T>::entree> choix_pctr(const disque_de<T>* d,
                                                            const index_attente<T>* x) {
    const large tete = d->positiontete.piste;
    const auto& ps = x->pistes;
    const auto haut = ps.au_moins(etroit<T>(tete));
    auto bas = haut;
    const bool en_dessous = ps.precedent(bas);
    const large ecart_haut = !ps.est_fin(haut) ? large{ps.at(haut).cle} - tete : -1;
    const large ecart_bas = en_dessous ? tete - ps.at(bas).cle : -1;
    large ecart = ecart_haut;
    if (ecart < 0 || (ecart_bas >= 0 && ecart_bas < ecart)) ecart = ecart_bas;
    if (ecart > d->maxpiste) return std::nullopt;
    std::optional<typename index_attente<T>::entree> choisie;
    large rang = -1;
    auto candidat = [&](const typename index_attente<T>::vue_piste& p) {
        const auto [e, n] = meilleur_secteur(d, p);
        if (choisie && !avant(n, rang) && !(n == rang && e->rang < choisie->rang)) return;
        choisie = *e;
        rang = n;
    };
    if (ecart_bas == ecart) candidat(x->de(ps.at(bas)));
    if (ecart_haut == ecart) candidat(x->de(ps.at(haut)));
    return choisie;
}

} // namespace mecanique

template <class T> int16_t D_PCTR(disque_de<T>* d, meme_t<T> temps) {
    using namespace mecanique;
    if (A_COMPARE(d->oov, d->positiontete)) {
        index_attente<T>* x = indexer(d, false);
        if (x->nombre == 0) return 0;
        const auto choisie = choix_pctr(d, x);
        // Only off-disk requests pend: no target, the disk waits without moving.
        if (!choisie) return 2;
        d->oov = choisie->adresse();
        retirer(d, *choisie);
    }
    return approcher(d, temps, &deplacement_vers_cible<T>);
}

template <class T> troncon T_PCTR(disque_de<T>* d) {
    using namespace mecanique;
    if (A_COMPARE(d->oov, d->positiontete)) {
        if (L_ESTVIDE(d->requetes)) return {genre_troncon::immobile};
        // Only requests out of reach: PCTR waits, changing nothing.
        const index_attente<T>* x = indexer(d, false);
        return choix_pctr(d, x) ? troncon{} : troncon{genre_troncon::immobile};
    }
    // A target on a track off the disk: the head runs to the end track nearest it and
    // stays there, counting toward moves that the bound cancels.
    const large tete = d->positiontete.piste;
    const large cible = d->oov.piste;
    if (piste_sur_disque(d, tete) && !piste_sur_disque(d, cible)) {
        const large bout = cible > tete ? large{d->maxpiste} : large{1};
        return tete == bout ? sur_place(d->tempspiste, true, false) : vers_piste(d, bout, false);
    }
    return vers_cible(d, 1);
}

template <class T>
constexpr politique_de<T> P_PCTR = {
    .nom = text::pctr.faithful,
    .noms = &text::pctr,
    .couleur = text::pctr.colour,
    .pas = &D_PCTR<T>,
    .fini = &D_FINI<T>,
    .troncon = &T_PCTR<T>,
};
