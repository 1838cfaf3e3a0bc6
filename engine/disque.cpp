// DISQUE: addresses, timed address lists and the disk, for both clocks (the strategies
// have a file each, engine/politique_*.h).
//
// On the faithful clock every field is a 16-bit value; sums and differences that can
// leave 16 bits (a head on track 32767 moving up, a track distance between far-off
// tracks, maxsecteur - 1 with maxsecteur at -32768) are worked out in int64_t and
// narrowed on purpose, so that no parameter or address gives undefined behaviour. The
// wide clock's values (tracks and sectors up to 2^31 - 1) fit int64_t with room to spare.
#include "engine/disque.h"

#include "engine/index.h"

// ---- addresses ----

template <class T> void A_EGAL(adresse_de<T>* adr, meme_t<T> piste, meme_t<T> secteur) {
    adr->piste = piste;
    adr->secteur = secteur;
}

// ---- timed address lists ----

template <class T> output_de<T>* O_INIT() {
    return new output_de<T>{};
}

template <class T> int16_t O_ESTVIDE(output_de<T>* o) {
    return o->entrees.empty() ? 1 : 0;
}

template <class T> int16_t O_FIN(output_de<T>* o) {
    return o->vue == o->entrees.size() ? 1 : 0;
}

template <class T> void O_PREMIER(output_de<T>* o) {
    o->vue = 0;
}

template <class T> void O_SUIVANT(output_de<T>* o) {
    if (o->vue < o->entrees.size()) ++o->vue;
}

// After the cursor, or at the end when past it; the cursor on the new entry.
template <class T> void O_AJOUTER(output_de<T>* o, meme_t<T> tmp, meme_t<adresse_de<T>> adr) {
    auto& e = o->entrees;
    if (o->vue >= e.size()) {
        e.push_back({tmp, adr});
        o->vue = e.size() - 1;
        return;
    }
    ++o->vue;
    e.insert(e.begin() + static_cast<std::ptrdiff_t>(o->vue), {tmp, adr});
}

// Before the cursor, the cursor on the new entry; past the end, as O_AJOUTER.
template <class T> void O_AJOUTERAVANT(output_de<T>* o, meme_t<T> tmp, meme_t<adresse_de<T>> adr) {
    auto& e = o->entrees;
    if (o->vue >= e.size()) {
        O_AJOUTER(o, tmp, adr);
        return;
    }
    e.insert(e.begin() + static_cast<std::ptrdiff_t>(o->vue), {tmp, adr});
}

// Removes the cursor's entry; the cursor on the next.
template <class T> void O_ENLEVER(output_de<T>* o) {
    auto& e = o->entrees;
    if (o->vue >= e.size()) return;
    if (o->vue == 0)
        e.pop_front();
    else
        e.erase(e.begin() + static_cast<std::ptrdiff_t>(o->vue));
}

template <class T> T O_LIRETEMPS(output_de<T>* o) {
    return o->vue < o->entrees.size() ? o->entrees[o->vue].temps : 0;
}

template <class T> adresse_de<T> O_LIREADRESSE(output_de<T>* o) {
    return o->vue < o->entrees.size() ? o->entrees[o->vue].adr : adresse_de<T>{0, 0};
}

// Insertion sort through a temporary list: each entry goes before the first placed
// entry whose time is greater or equal, so equal times come out reversed.
template <class T> void O_TRI(output_de<T>* o) {
    output_de<T>* tmp = O_INIT<T>();
    while (!O_ESTVIDE(o)) {
        O_PREMIER(o);
        const T valeur = O_LIRETEMPS(o);
        const adresse_de<T> adr = O_LIREADRESSE(o);
        O_ENLEVER(o);
        O_PREMIER(tmp);
        if (O_ESTVIDE(tmp)) {
            O_AJOUTER(tmp, valeur, adr);
            continue;
        }
        for (;;) {
            if (O_LIRETEMPS(tmp) < valeur) {
                O_SUIVANT(tmp);
                if (O_FIN(tmp)) {
                    O_AJOUTER(tmp, valeur, adr);
                    break;
                }
                continue;
            }
            O_AJOUTERAVANT(tmp, valeur, adr);
            break;
        }
    }
    O_PREMIER(o);
    O_PREMIER(tmp);
    while (!O_ESTVIDE(tmp)) {
        O_AJOUTER(o, O_LIRETEMPS(tmp), O_LIREADRESSE(tmp));
        O_ENLEVER(tmp);
    }
    O_PREMIER(o);
    O_LIBERER(tmp);
}

template <class T> void O_LIBERER(output_de<T>* o) {
    delete o;
}

// ---- the disk ----

template <class T> disque_de<T>* D_INIT() {
    auto* d = new disque_de<T>{};
    d->requetes = L_INIT();
    d->ordre = O_INIT<T>();
    d->compteur = 0;
    d->tempsdernier = 0;
    d->retour = 0;
    d->index = nullptr;
    D_REGLER(d, parametres_disque_de<T>{});
    return d;
}

template <class T> void D_REGLER(disque_de<T>* d, const meme_t<parametres_disque_de<T>>& p) {
    d->maxpiste = p.maxpiste;
    d->maxsecteur = p.maxsecteur;
    d->positiontete = p.depart;
    d->oov = p.depart;
    d->dir_sect = p.dir_sect;
    d->direction = p.direction;
    d->tempspiste = p.tempspiste;
    d->tempssect = p.tempssect;
}

template <class T> parametres_disque_de<T> D_PARAMETRES(const disque_de<T>* d) {
    return {d->maxpiste,  d->maxsecteur, d->positiontete, d->dir_sect,
            d->direction, d->tempspiste, d->tempssect};
}

template <class T> int16_t D_FINI(disque_de<T>* d) {
    return L_ESTVIDE(d->requetes) && A_COMPARE(d->oov, d->positiontete) ? 1 : 0;
}

template <class T> void D_ALLEGER(disque_de<T>* d) {
    if (!L_ESTVIDE(d->requetes)) return;
    // An empty list's cursor and ends are all null, as a new list's: nothing the steps
    // read changes, and an index made afresh takes in the same nothing.
    L_LIBERER(d->requetes);
    d->requetes = L_INIT();
    delete d->index;
    d->index = nullptr;
}

template <class T> void D_LIBERER(disque_de<T>* d) {
    if (!d) return;
    L_LIBERER(d->requetes);
    O_LIBERER(d->ordre);
    delete d->index;
    delete d;
}

#define DISQUE_POUR(T)                                                                             \
    template void A_EGAL<T>(adresse_de<T>*, meme_t<T>, meme_t<T>);                                 \
    template output_de<T>* O_INIT<T>();                                                            \
    template int16_t O_ESTVIDE<T>(output_de<T>*);                                                  \
    template int16_t O_FIN<T>(output_de<T>*);                                                      \
    template void O_PREMIER<T>(output_de<T>*);                                                     \
    template void O_SUIVANT<T>(output_de<T>*);                                                     \
    template void O_AJOUTER<T>(output_de<T>*, meme_t<T>, meme_t<adresse_de<T>>);                   \
    template void O_AJOUTERAVANT<T>(output_de<T>*, meme_t<T>, meme_t<adresse_de<T>>);              \
    template void O_ENLEVER<T>(output_de<T>*);                                                     \
    template T O_LIRETEMPS<T>(output_de<T>*);                                                      \
    template adresse_de<T> O_LIREADRESSE<T>(output_de<T>*);                                        \
    template void O_TRI<T>(output_de<T>*);                                                         \
    template void O_LIBERER<T>(output_de<T>*);                                                     \
    template disque_de<T>* D_INIT<T>();                                                            \
    template void D_REGLER<T>(disque_de<T>*, const meme_t<parametres_disque_de<T>>&);              \
    template parametres_disque_de<T> D_PARAMETRES<T>(const disque_de<T>*);                         \
    template int16_t D_FINI<T>(disque_de<T>*);                                                     \
    template void D_ALLEGER<T>(disque_de<T>*);                                                     \
    template void D_LIBERER<T>(disque_de<T>*);

DISQUE_POUR(int16_t)
DISQUE_POUR(int64_t)
