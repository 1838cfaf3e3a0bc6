#include "engine/course.h"

template <class T> course_de<T>::course_de(std::span<const politique_de<T>> politiques) {
    entree = O_INIT<T>();
    for (const politique_de<T>& p : politiques)
        ajouter_disque(&p);
}

template <class T> course_de<T>::course_de(const std::vector<const politique_de<T>*>& politiques) {
    entree = O_INIT<T>();
    for (const politique_de<T>* p : politiques)
        ajouter_disque(p);
}

template <class T> void course_de<T>::ajouter_disque(const politique_de<T>* p) {
    disque_en_course<T>& e = disques.emplace_back();
    e.politique = p;
    e.d = D_INIT<T>();
}

template <class T> course_de<T>::~course_de() {
    for (auto& e : disques)
        D_LIBERER(e.d);
    O_LIBERER(entree);
}

namespace {

template <class T> void arrivees(course_de<T>* c) {
    output_de<T>* entree = c->entree;
    if (O_ESTVIDE(entree)) return;
    O_PREMIER(entree);
    int64_t reqtmp = O_LIRETEMPS(entree);
    while (reqtmp <= c->temps) {
        c->partagees.push_back(O_LIREADRESSE(entree));
        adresse_de<T>* adrp = &c->partagees.back();
        for (auto& e : c->disques)
            L_INSERERAPRES(e.d->requetes, adrp);
        O_ENLEVER(entree);
        reqtmp = O_ESTVIDE(entree) ? int64_t{c->temps} + 1 : O_LIRETEMPS(entree);
    }
}

template <class T> void pas(course_de<T>* c, disque_en_course<T>& e) {
    disque_de<T>* d = e.d;
    const adresse_de<T> avant = d->positiontete;
    const int16_t r = e.politique->pas(d, c->temps);
    const bool piste = d->positiontete.piste != avant.piste;
    const bool secteur = d->positiontete.secteur != avant.secteur;
    e.mouvements_piste += piste;
    e.mouvements_secteur += secteur;
    if (r == 1) {
        e.pistes_au_dernier = e.mouvements_piste;
        e.secteurs_au_dernier = e.mouvements_secteur;
    }
    if (c->chemins && (piste || secteur))
        e.chemin.push_back({c->temps, d->positiontete.piste, d->positiontete.secteur});
}

} // namespace

template <class T> void C_PASSE(course_de<T>* c) {
    if (c->chemins)
        for (auto& e : c->disques)
            if (e.chemin.empty())
                e.chemin.push_back({c->temps, e.d->positiontete.piste, e.d->positiontete.secteur});
    arrivees(c);
    for (auto& e : c->disques)
        pas(c, e);
    c->temps = static_cast<T>(int64_t{c->temps} + 1);
}

template <class T> bool C_TERMINEE(course_de<T>* c) {
    bool finis = true;
    for (auto& e : c->disques)
        if (!e.politique->fini(e.d)) {
            finis = false;
            break;
        }
    if (finis && O_ESTVIDE(c->entree)) {
        c->fin = fin_course::achevee;
        return true;
    }
    if constexpr (sizeof(T) == sizeof(int16_t)) {
        if (c->temps == passes_max) c->fin = fin_course::limite;
    } else {
        if (c->arret && c->temps >= *c->arret) c->fin = fin_course::limite;
    }
    return c->fin == fin_course::limite;
}

template <class T> T C_COURIR(course_de<T>* c, const crochets_course<T>& crochets) {
    for (;;) {
        const bool derniere = crochets.avant && crochets.avant(c->temps);
        const T tick = c->temps;
        C_PASSE(c);
        if (crochets.apres) crochets.apres(tick);
        if (C_TERMINEE(c)) break;
        if (derniere) {
            c->fin = fin_course::crochet;
            break;
        }
    }
    return c->temps;
}

template struct course_de<int16_t>;
template struct course_de<int64_t>;
template void C_PASSE<int16_t>(course_de<int16_t>*);
template void C_PASSE<int64_t>(course_de<int64_t>*);
template bool C_TERMINEE<int16_t>(course_de<int16_t>*);
template bool C_TERMINEE<int64_t>(course_de<int64_t>*);
template int16_t C_COURIR<int16_t>(course_de<int16_t>*, const crochets_course<int16_t>&);
template int64_t C_COURIR<int64_t>(course_de<int64_t>*, const crochets_course<int64_t>&);
