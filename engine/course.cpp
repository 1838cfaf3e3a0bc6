// COURSE: the run, its pass, its end tests, and its two loops: pass by pass (with the
// program's hooks) and by stretches of plain head mechanics (without).
#include "engine/course.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/troncons.h"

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

template <class T> void pas(course_de<T>* c, disque_en_course<T>& e, T tick) {
    disque_de<T>* d = e.d;
    const adresse_de<T> avant = d->positiontete;
    const int16_t r = e.politique->pas(d, tick);
    const bool piste = d->positiontete.piste != avant.piste;
    const bool secteur = d->positiontete.secteur != avant.secteur;
    e.mouvements_piste += piste;
    e.mouvements_secteur += secteur;
    if (r == 1) {
        e.pistes_au_dernier = e.mouvements_piste;
        e.secteurs_au_dernier = e.mouvements_secteur;
    }
    if (c->chemins && (piste || secteur))
        CH_MOUVEMENT(&e.chemin, tick, d->positiontete.piste, d->positiontete.secteur);
}

template <class T> void debuts(course_de<T>* c) {
    if (!c->chemins) return;
    for (auto& e : c->disques) {
        if (!CH_VIDE(&e.chemin)) continue;
        if (c->aminci) CH_AMINCIR(&e.chemin, *c->aminci);
        CH_DEPART(&e.chemin, c->temps, e.d->positiontete.piste, e.d->positiontete.secteur,
                  e.d->maxsecteur);
    }
}

using large = int64_t;

large somme_bornee(large a, large b) {
    large r = 0;
    return __builtin_add_overflow(a, b, &r) ? INT64_MAX : r;
}

large produit_borne(large a, large b) {
    large r = 0;
    return __builtin_mul_overflow(a, b, &r) ? INT64_MAX : r;
}

// Makes at most `budget` steps of a stretch in one go, from tick `tick`, stopping before
// the step of its last move; returns the steps made (0: the next step is made as a
// pass). A move is made in the step in which the count reaches the period P, so from a
// count c the first comes in step max(P - c, 0) + 1 and the others P + 1 steps apart.
template <class T>
large parcourir(course_de<T>* c, disque_en_course<T>& e, const troncon& t, large tick,
                large budget) {
    if (t.genre == genre_troncon::immobile) return budget;
    disque_de<T>* d = e.d;
    if (t.genre == genre_troncon::sur_place_pistes ||
        t.genre == genre_troncon::sur_place_secteurs) {
        const large periode_ticks =
            large{t.genre == genre_troncon::sur_place_pistes ? d->tempspiste : d->tempssect};
        const large compte = d->compteur;
        const large premier = compte >= periode_ticks ? 1 : periode_ticks - compte + 1;
        d->compteur =
            static_cast<T>(budget < premier ? compte + budget
                                            : (budget - premier) % somme_bornee(periode_ticks, 1));
        if (t.suivre) d->oov = d->positiontete;
        return budget;
    }
    if (t.genre == genre_troncon::aucun || t.mouvements < 1) return 0;
    const bool pistes = t.genre == genre_troncon::pistes;
    const large periode_ticks = large{pistes ? d->tempspiste : d->tempssect};
    const large compte = d->compteur;
    const large premier = compte >= periode_ticks ? 1 : periode_ticks - compte + 1;
    const large ecart = periode_ticks + 1;
    const large dernier = somme_bornee(premier, produit_borne(t.mouvements - 1, ecart));
    const large k = std::min(dernier - 1, budget);
    if (k <= 0) return 0;
    const large m = k >= premier ? 1 + (k - premier) / ecart : 0;
    d->compteur = static_cast<T>(m == 0 ? compte + k : k - (premier + (m - 1) * ecart));
    const large m_secteurs = d->maxsecteur;
    auto secteur_apres = [&](large j) {
        return ((large{d->positiontete.secteur} + j * t.sens) % m_secteurs + m_secteurs) %
               m_secteurs;
    };
    // On a one-sector track a sector move leaves the head where it was: no move is seen.
    const bool vus = pistes || m_secteurs > 1;
    if (c->chemins && vus && m > 0) {
        const large quand = tick + premier - 1;
        if (pistes)
            CH_MOUVEMENTS(&e.chemin, {quand, ecart, m, d->positiontete.piste + t.sens,
                                      d->positiontete.secteur, static_cast<int8_t>(t.sens), 0});
        else
            CH_MOUVEMENTS(&e.chemin, {quand, ecart, m, d->positiontete.piste, secteur_apres(1), 0,
                                      static_cast<int8_t>(t.sens)});
    }
    if (pistes) {
        d->positiontete.piste = static_cast<T>(d->positiontete.piste + m * t.sens);
        e.mouvements_piste += m;
    } else {
        d->positiontete.secteur = static_cast<T>(secteur_apres(m));
        if (vus) e.mouvements_secteur += m;
    }
    if (t.suivre) d->oov = d->positiontete;
    return k;
}

// Everything a disk's steps read but the tick, as it stands before a step: two moments of
// a disk alike in all of it, with nothing arrived between them, are followed by the same
// steps. The pending list is seen through its cells (a service or a choice takes one out
// of it), the log through its length (a service adds to it).
template <class T> struct etat_disque {
    T piste, secteur, oov_piste, oov_secteur, direction, compteur, retour, tempsdernier;
    const cellule* debut;
    const cellule* prec;
    const cellule* vue;
    const cellule* queue;
    size_t servis;
    bool operator==(const etat_disque&) const = default;
};

template <class T> etat_disque<T> etat_de(const disque_de<T>* d) {
    const liste* l = d->requetes;
    return {d->positiontete.piste,
            d->positiontete.secteur,
            d->oov.piste,
            d->oov.secteur,
            d->direction,
            d->compteur,
            d->retour,
            d->tempsdernier,
            l->debut,
            l->prec,
            l->vue,
            l->queue,
            d->ordre->entrees.size()};
}

// A disk's steps between arrivals depend on its state alone, so once a state comes back
// the steps since repeat, as a whole, until the next arrival: a policy chasing a track off
// the disk round and round, a sweep with nothing it can serve, a rotation that never
// brings its sector. The state before each step made as a pass is compared with a mark
// left at a step at a doubling distance (Brent's way of finding a cycle), so a cycle of
// L such steps is found within a few L of them and a run without one pays a comparison
// a step.
template <class T> struct reperes_periode {
    etat_disque<T> repere{};
    large h = 0; // the tick of the marked step
    int64_t mouvements_piste = 0;
    int64_t mouvements_secteur = 0;
    large depuis = 0;
    large distance = 1;
    bool pose = false;
    // The path was closed at the mark: the moves since are segments of their own.
    bool chemin_ferme = false;
    // What served or took a request shows, as last seen, and the steps made as passes
    // since it last changed: a disk that serves as it goes is not looked at further.
    const cellule* debut_vu = nullptr;
    const cellule* queue_vue = nullptr;
    size_t servis_vus = 0;
    int calme = 0;

    void poser(const etat_disque<T>& s, large tick, const disque_en_course<T>& e) {
        repere = s;
        h = tick;
        mouvements_piste = e.mouvements_piste;
        mouvements_secteur = e.mouvements_secteur;
        depuis = 0;
        pose = true;
        chemin_ferme = false;
    }
};

// The path's part in a carry of n periods: the segments of the period just made, repeated
// n times. The first time a period is found the path is closed there and nothing is
// carried: the next period, alike, is then segments of its own. False when the path cannot
// take the repetition (it then goes on pass by pass).
template <class T>
bool repeter_chemin(disque_en_course<T>& e, reperes_periode<T>& r, large n, large periode_ticks) {
    chemin_tete* ch = &e.chemin;
    if (!r.chemin_ferme) return false;
    const size_t motif = CH_SEGMENTSDEPUIS(ch, r.h);
    // Every move of the period must be in those segments (a thinned path may have passed
    // some on to its points already).
    int64_t mouvements = 0;
    for (size_t i = ch->segments.size() - motif; i < ch->segments.size(); ++i)
        mouvements += ch->segments[i].n;
    const int64_t faits =
        (e.mouvements_piste - r.mouvements_piste) + (e.mouvements_secteur - r.mouvements_secteur);
    if (mouvements != faits) return false;
    return motif == 0 || CH_REPETER(ch, motif, n, periode_ticks);
}

// Before a step made as a pass at tick h, with nothing arriving before fin: when the disk
// stands as at the mark, carries it over every whole period that ends by fin, its moves
// and path as the steps would leave them, and marks again.
template <class T>
void reporter(course_de<T>* c, disque_en_course<T>& e, reperes_periode<T>& r, large& h, large fin) {
    const liste* l = e.d->requetes;
    const size_t servis = e.d->ordre->entrees.size();
    if (l->debut != r.debut_vu || l->queue != r.queue_vue || servis != r.servis_vus) {
        r.debut_vu = l->debut;
        r.queue_vue = l->queue;
        r.servis_vus = servis;
        r.calme = 0;
        r.pose = false;
        return;
    }
    if (r.calme < 64) {
        ++r.calme;
        return;
    }
    const etat_disque<T> s = etat_de(e.d);
    if (!r.pose) {
        // Quiet for a while since the last request taken or served: look afresh.
        r.poser(s, h, e);
        r.distance = 1;
        return;
    }
    if (!(s == r.repere)) {
        if (++r.depuis >= r.distance) {
            r.poser(s, h, e);
            r.distance = produit_borne(r.distance, 2);
        }
        return;
    }
    const large periode_ticks = h - r.h;
    const large n = (fin - h) / periode_ticks;
    if (n > 0 && c->chemins && !repeter_chemin(e, r, n, periode_ticks)) {
        const bool fermer = !r.chemin_ferme;
        r.poser(s, h, e);
        if (fermer) {
            CH_FERMER(&e.chemin);
            r.chemin_ferme = true;
        }
        return;
    }
    if (n > 0) {
        e.mouvements_piste += n * (e.mouvements_piste - r.mouvements_piste);
        e.mouvements_secteur += n * (e.mouvements_secteur - r.mouvements_secteur);
        h += n * periode_ticks;
    }
    r.poser(s, h, e);
    // A repetition closes the path after it.
    r.chemin_ferme = c->chemins;
}

// Tells the run's progress display, if any, where a disk stands: every few thousand turns
// of a stepping loop (each a step or a stretch), or at once.
thread_local uint32_t tours_sans_nouvelles = 0;

template <class T>
void donner_nouvelles(course_de<T>* c, const disque_en_course<T>& e, large tick,
                      bool tout_de_suite = false) {
    if (!c->avancement) return;
    if (!tout_de_suite && ++tours_sans_nouvelles < 4096) return;
    tours_sans_nouvelles = 0;
    c->avancement(static_cast<size_t>(&e - c->disques.data()), tick);
}

// Steps a disk through ticks [h, fin), by stretches where it can.
template <class T> void avancer(course_de<T>* c, disque_en_course<T>& e, large& h, large fin) {
    reperes_periode<T> r;
    while (h < fin) {
        donner_nouvelles(c, e, h);
        const large k = parcourir(c, e, e.politique->troncon(e.d), h, fin - h);
        if (k > 0) {
            h += k;
            continue;
        }
        reporter(c, e, r, h, fin);
        if (h == fin) break;
        pas(c, e, static_cast<T>(h));
        ++h;
    }
    donner_nouvelles(c, e, h, true);
}

// With nothing left to arrive: steps a disk until the first step after which it is
// finished, and returns that step's tick (a finished disk stays so); fin when it is not
// finished by then.
template <class T>
large avancer_jusqua_fini_sans_nouvelles(course_de<T>* c, disque_en_course<T>& e, large& h,
                                         large fin) {
    reperes_periode<T> r;
    while (h < fin) {
        donner_nouvelles(c, e, h);
        const troncon t = e.politique->troncon(e.d);
        if (t.genre == genre_troncon::immobile) {
            // Idle, or PCTR waiting for good on requests out of its reach.
            if (e.politique->fini(e.d)) return h++;
            h = fin;
            return fin;
        }
        // A stretch never serves, so a disk with requests pending is not finished during
        // one; SCAN's sweep with nothing pending is, from its first step. A stretch toward
        // a fixed target (FIFO, PCTR and PCTP on the last request, which they have taken
        // off the list) never reaches it, and every end test wants the head on it.
        if (!L_ESTVIDE(e.d->requetes) || !t.suivre) {
            const large k = parcourir(c, e, t, h, fin - h);
            if (k > 0) {
                h += k;
                continue;
            }
        }
        // A period carried holds no step after which the disk was finished.
        reporter(c, e, r, h, fin);
        if (h == fin) return fin;
        pas(c, e, static_cast<T>(h));
        if (e.politique->fini(e.d)) return h++;
        ++h;
    }
    return fin;
}

// The same, telling the progress display that the disk is done up to fin when it returns.
template <class T>
large avancer_jusqua_fini(course_de<T>* c, disque_en_course<T>& e, large& h, large fin) {
    const large fini = avancer_jusqua_fini_sans_nouvelles(c, e, h, fin);
    donner_nouvelles(c, e, fin, true);
    return fini;
}

template <class T> large limite(const course_de<T>* c) {
    if constexpr (sizeof(T) == sizeof(int16_t))
        return passes_max;
    else
        return c->arret ? large{*c->arret} : INT64_MAX;
}

// The run without hooks, one disk at a time: the disks share nothing within a pass but
// its tick, so each goes its own way from one arrival tick to the next, by stretches
// where it can, and the result is the same, to the tick, as pass after pass.
template <class T> void courir_par_troncons(course_de<T>* c) {
    debuts(c);
    const large fin_max = limite(c);
    std::vector<large> h(c->disques.size());
    for (;;) {
        const large t = c->temps;
        arrivees(c);
        if (!O_ESTVIDE(c->entree)) {
            O_PREMIER(c->entree);
            const large prochaine = std::min<large>(O_LIRETEMPS(c->entree), fin_max);
            for (size_t i = 0; i < c->disques.size(); ++i) {
                h[i] = t;
                avancer(c, c->disques[i], h[i], prochaine);
            }
            c->temps = static_cast<T>(prochaine);
            if (prochaine == fin_max) {
                c->fin = fin_course::limite;
                return;
            }
            continue;
        }
        large derniere = t;
        for (size_t i = 0; i < c->disques.size(); ++i) {
            h[i] = t;
            derniere = std::max(derniere, avancer_jusqua_fini(c, c->disques[i], h[i], fin_max));
            D_ALLEGER(c->disques[i].d);
            if (c->disque_acheve) c->disque_acheve(i);
        }
        const large passes = derniere < fin_max ? derniere + 1 : fin_max;
        for (size_t i = 0; i < c->disques.size(); ++i)
            avancer(c, c->disques[i], h[i], passes);
        c->temps = static_cast<T>(passes);
        c->fin = derniere < fin_max ? fin_course::achevee : fin_course::limite;
        return;
    }
}

// What one disk of a threaded run reaches on its own: the tick its stepping stopped at,
// the tick after which it was finished once nothing was left to arrive (none when it
// stopped at the limit with arrivals still to come), and the arrivals it took in.
struct bout_de_disque {
    large h = 0;
    large fini = 0;
    bool limite_avant_fin = false;
    size_t arrivees = 0;
    bool rendu = false; // handed back through disque_fini already
};

// One disk through the whole run, as courir_par_troncons takes it through, each arrival
// joining its list at the same tick and in the same order.
template <class T>
void courir_un_disque(course_de<T>* c, disque_en_course<T>& e, const std::vector<large>& quand,
                      large debut, large fin_max, bout_de_disque& b) {
    const size_t n = quand.size();
    size_t k = 0;
    large t = debut;
    for (;;) {
        for (; k < n && quand[k] <= t; ++k)
            L_INSERERAPRES(e.d->requetes, &c->partagees[k]);
        if (k < n) {
            const large prochaine = std::min(quand[k], fin_max);
            b.h = t;
            avancer(c, e, b.h, prochaine);
            t = prochaine;
            if (prochaine == fin_max) {
                b.limite_avant_fin = true;
                b.h = fin_max;
                b.fini = t;
                b.arrivees = k;
                return;
            }
            continue;
        }
        b.h = t;
        b.fini = std::max(t, avancer_jusqua_fini(c, e, b.h, fin_max));
        b.arrivees = k;
        return;
    }
}

// Runs f(i) for every i below n on at most `fils` threads at once (0: one each), this
// one among them, each taking the next i when done with one; a thread that cannot be
// started leaves its share to the others.
template <class F> void sur_chaque_fil(size_t n, size_t fils, F f) {
    const size_t m = fils == 0 ? n : std::min(n, fils);
    std::atomic<size_t> suivant{0};
    auto prendre = [&] {
        for (size_t i = suivant.fetch_add(1); i < n; i = suivant.fetch_add(1))
            f(i);
    };
    std::vector<std::thread> autres;
    for (size_t k = 1; k < m; ++k) {
        try {
            autres.emplace_back(prendre);
        } catch (const std::system_error&) {
            break;
        }
    }
    prendre();
    for (std::thread& t : autres)
        t.join();
}

// The run is done with disk i: whoever records it may take it (and release it).
template <class T> void rendre_disque(course_de<T>* c, size_t i) {
    if (c->disque_fini) c->disque_fini(i);
}

// The same run with the disks on threads: the arrival list is read once into the shared
// records, each disk takes them in at their ticks on its own, and the run's end is the
// latest disk's, as in courir_par_troncons.
template <class T> void courir_en_parallele(course_de<T>* c) {
    debuts(c);
    const large fin_max = limite(c);
    const large debut = c->temps;
    std::vector<large> quand;
    // The arrival list is emptied while the disks run, so that it is not held twice; the
    // requests that never arrive go back into it at the end.
    for (O_PREMIER(c->entree); !O_ESTVIDE(c->entree); O_ENLEVER(c->entree)) {
        quand.push_back(O_LIRETEMPS(c->entree));
        c->partagees.push_back(O_LIREADRESSE(c->entree));
    }
    std::vector<bout_de_disque> bouts(c->disques.size());
    sur_chaque_fil(c->disques.size(), c->fils_max, [&](size_t i) {
        disque_en_course<T>& e = c->disques[i];
        courir_un_disque(c, e, quand, debut, fin_max, bouts[i]);
        // Stopped by the limit, before the last arrival or after it, the disk is as the
        // run leaves it (the run's end is the limit, and a disk stepped to it steps no
        // more); finished, it waits for the latest disk's end holding only what it has
        // served.
        if (bouts[i].limite_avant_fin || bouts[i].h >= fin_max) {
            bouts[i].rendu = true;
            rendre_disque(c, i);
        } else {
            D_ALLEGER(e.d);
            if (c->disque_acheve) c->disque_acheve(i);
        }
    });
    // Every disk saw the same arrivals and the same limit.
    const bout_de_disque& premier = bouts.front();
    large passes = fin_max;
    if (premier.limite_avant_fin) {
        c->fin = fin_course::limite;
    } else {
        large derniere = debut;
        for (const bout_de_disque& b : bouts)
            derniere = std::max(derniere, b.fini);
        passes = derniere < fin_max ? derniere + 1 : fin_max;
        sur_chaque_fil(c->disques.size(), c->fils_max, [&](size_t i) {
            if (bouts[i].rendu) return;
            avancer(c, c->disques[i], bouts[i].h, passes);
            rendre_disque(c, i);
        });
        c->fin = derniere < fin_max ? fin_course::achevee : fin_course::limite;
    }
    c->temps = static_cast<T>(passes);
    // The requests that never arrived are the arrival list again, and only those.
    const size_t arrivees_prises = premier.arrivees;
    for (size_t k = arrivees_prises; k < c->partagees.size(); ++k)
        O_AJOUTER(c->entree, static_cast<T>(quand[k]), c->partagees[k]);
    O_PREMIER(c->entree);
    while (c->partagees.size() > arrivees_prises)
        c->partagees.pop_back();
}

} // namespace

template <class T> void C_PASSE(course_de<T>* c) {
    debuts(c);
    arrivees(c);
    for (auto& e : c->disques)
        pas(c, e, c->temps);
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

template <class T> void C_ECHANGER(course_de<T>* a, course_de<T>* b) {
    std::swap(*a->entree, *b->entree);
    for (size_t i = 0; i < a->disques.size() && i < b->disques.size(); ++i) {
        disque_en_course<T>& x = a->disques[i];
        disque_en_course<T>& y = b->disques[i];
        std::swap(*x.d, *y.d);
        std::swap(x.mouvements_piste, y.mouvements_piste);
        std::swap(x.mouvements_secteur, y.mouvements_secteur);
        std::swap(x.pistes_au_dernier, y.pistes_au_dernier);
        std::swap(x.secteurs_au_dernier, y.secteurs_au_dernier);
        std::swap(x.chemin, y.chemin);
    }
    // A deque's exchange keeps its elements in place: the pending lists' cells still
    // point at their records.
    std::swap(a->partagees, b->partagees);
    std::swap(a->temps, b->temps);
    std::swap(a->chemins, b->chemins);
    std::swap(a->aminci, b->aminci);
    std::swap(a->arret, b->arret);
    std::swap(a->fils, b->fils);
    std::swap(a->fils_max, b->fils_max);
    std::swap(a->fin, b->fin);
}

template <class T> T C_COURIRPARPASSES(course_de<T>* c, const crochets_course<T>& crochets) {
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

template <class T> T C_COURIR(course_de<T>* c, const crochets_course<T>& crochets) {
    if (crochets.avant || crochets.apres) return C_COURIRPARPASSES(c, crochets);
    if (c->fils && c->disques.size() > 1 && c->partagees.empty() &&
        std::thread::hardware_concurrency() > 1)
        courir_en_parallele(c);
    else {
        courir_par_troncons(c);
        for (size_t i = 0; i < c->disques.size(); ++i)
            rendre_disque(c, i);
    }
    return c->temps;
}

template <class T>
std::vector<point_piste> C_TRAJET(const disque_en_course<T>& e, std::optional<int64_t> jusqua) {
    std::vector<point_piste> points;
    bool fini = false, premier = true;
    position_datee<int64_t> avant{};
    CH_POINTS(&e.chemin, [&](const position_datee<int64_t>& p) {
        if (fini || (jusqua && p.tick > *jusqua)) {
            fini = true;
            return;
        }
        if (points.empty() || p.piste != avant.piste) {
            if (!premier && avant.tick != points.back().tick)
                points.push_back({avant.tick, avant.piste});
            points.push_back({p.tick, p.piste});
        }
        avant = p;
        premier = false;
    });
    return points;
}

template <class T> std::vector<point_piste> C_SERVICES(const disque_en_course<T>& e) {
    std::vector<point_piste> services;
    output_de<T>* o = e.d->ordre;
    for (O_PREMIER(o); !O_FIN(o); O_SUIVANT(o))
        services.push_back({O_LIRETEMPS(o), O_LIREADRESSE(o).piste});
    return services;
}

template struct course_de<int16_t>;
template struct course_de<int64_t>;
template void C_PASSE<int16_t>(course_de<int16_t>*);
template void C_PASSE<int64_t>(course_de<int64_t>*);
template bool C_TERMINEE<int16_t>(course_de<int16_t>*);
template bool C_TERMINEE<int64_t>(course_de<int64_t>*);
template void C_ECHANGER<int16_t>(course_de<int16_t>*, course_de<int16_t>*);
template void C_ECHANGER<int64_t>(course_de<int64_t>*, course_de<int64_t>*);
template int16_t C_COURIR<int16_t>(course_de<int16_t>*, const crochets_course<int16_t>&);
template int16_t C_COURIRPARPASSES<int16_t>(course_de<int16_t>*, const crochets_course<int16_t>&);
template int64_t C_COURIRPARPASSES<int64_t>(course_de<int64_t>*, const crochets_course<int64_t>&);
template int64_t C_COURIR<int64_t>(course_de<int64_t>*, const crochets_course<int64_t>&);
template std::vector<point_piste> C_TRAJET<int16_t>(const disque_en_course<int16_t>&,
                                                    std::optional<int64_t>);
template std::vector<point_piste> C_TRAJET<int64_t>(const disque_en_course<int64_t>&,
                                                    std::optional<int64_t>);
template std::vector<point_piste> C_SERVICES<int16_t>(const disque_en_course<int16_t>&);
template std::vector<point_piste> C_SERVICES<int64_t>(const disque_en_course<int64_t>&);
