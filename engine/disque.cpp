// DISQUE: addresses, timed address lists, the disk and its three strategies.
//
// Every field is a 16-bit value; sums and differences that can leave 16 bits (a head
// on track 32767 moving up, a track distance between far-off tracks, maxsecteur - 1
// with maxsecteur at -32768) are worked out in int and narrowed on purpose, so that
// no parameter or address gives undefined behaviour.
#include "engine/disque.h"

#include <cstdlib>

namespace {

int16_t etroit(int v) {
    return static_cast<int16_t>(v);
}

// ---- head mechanics ----

// The sector that comes under the head after one sector move from sector h.
int secteur_suivant(int h, int dir_sect, int maxsecteur) {
    int s = h + dir_sect;
    if (s < 0) s = maxsecteur - 1;
    if (s > maxsecteur - 1) s = 0;
    return s;
}

// The disk turns one sector in the step in which the count reaches tempssect, so
// sector moves are tempssect + 1 ticks apart.
void phase_secteur(disque* d) {
    if (d->compteur >= d->tempssect) {
        d->compteur = 0;
        d->positiontete.secteur =
            etroit(secteur_suivant(d->positiontete.secteur, d->dir_sect, d->maxsecteur));
        return;
    }
    d->compteur = etroit(d->compteur + 1);
}

// Returns 1 when the count has reached tempspiste: the caller then moves the head one
// track by its own rule of direction and bounds.
int16_t phase_piste(disque* d) {
    if (d->compteur >= d->tempspiste) {
        d->compteur = 0;
        return 1;
    }
    d->compteur = etroit(d->compteur + 1);
    return 0;
}

// FIFO lets the head onto track 0 and wraps it between 0 and maxpiste.
void deplacement_fifo(disque* d) {
    if (!phase_piste(d)) return;
    int p = d->oov.piste > d->positiontete.piste ? d->positiontete.piste + 1
                                                 : d->positiontete.piste - 1;
    if (p < 0) p = d->maxpiste;
    if (p > d->maxpiste) p = 0;
    d->positiontete.piste = etroit(p);
}

// PCTR keeps the head between track 1 and maxpiste.
void deplacement_pctr(disque* d) {
    if (!phase_piste(d)) return;
    int p = d->oov.piste > d->positiontete.piste ? d->positiontete.piste + 1
                                                 : d->positiontete.piste - 1;
    if (p < 1) p = 1;
    if (p > d->maxpiste) p = d->maxpiste;
    d->positiontete.piste = etroit(p);
}

// SCAN sweeps to an end track, reversing on the move that reaches it.
void deplacement_scan(disque* d) {
    if (!phase_piste(d)) return;
    int p = d->positiontete.piste + d->direction;
    if (p + d->direction < 1) {
        d->direction = 1;
        p = 1;
    }
    if (p + d->direction > d->maxpiste) {
        p = d->maxpiste;
        d->direction = -1;
    }
    d->positiontete.piste = etroit(p);
}

int16_t service(disque* d, int16_t temps) {
    if (!A_COMPARE(d->positiontete, d->oov)) return 2;
    O_AJOUTER(d->ordre, temps, d->positiontete);
    d->tempsdernier = temps;
    return 1;
}

// Sector moves, in the direction of rotation, until sector s comes under a head now on
// sector h; -1 when it never does (s off the disk, or no sectors at all).
int mouvements_secteur(const disque* d, int h, int s) {
    const int m = d->maxsecteur;
    if (m <= 0 || s < 0 || s > m - 1) return -1;
    if (h == s) return 0;
    if (d->dir_sect == 1 || d->dir_sect == -1) {
        int n = 0;
        if (h < 0 || h > m - 1) {
            // An off-disk head sector: the first move brings it onto the disk.
            h = secteur_suivant(h, d->dir_sect, m);
            n = 1;
            if (h == s) return n;
        }
        const int ecart = d->dir_sect == 1 ? s - h : h - s;
        return n + ((ecart % m) + m) % m;
    }
    // Any other rotation step: follow the moves themselves; once on the disk the
    // sequence repeats within maxsecteur moves.
    for (int n = 1; n <= m + 1; ++n) {
        h = secteur_suivant(h, d->dir_sect, m);
        if (h == s) return n;
    }
    return -1;
}

// True when a sector reached after n1 moves (-1: never) comes before one after n2.
bool avant(int n1, int n2) {
    if (n1 < 0) return false;
    return n2 < 0 || n1 < n2;
}

} // namespace

// ---- addresses ----

int16_t A_COMPARE(adresse a, adresse b) {
    return a.piste == b.piste && a.secteur == b.secteur ? 1 : 0;
}

void A_EGAL(adresse* adr, int16_t piste, int16_t secteur) {
    adr->piste = piste;
    adr->secteur = secteur;
}

// ---- timed address lists ----

output* O_INIT() {
    liste* temps = L_INIT();
    liste* adresses = L_INIT();
    return new output{temps, adresses};
}

int16_t O_ESTVIDE(output* o) {
    return L_ESTVIDE(o->temps);
}

int16_t O_FIN(output* o) {
    return L_FIN(o->temps);
}

void O_PREMIER(output* o) {
    L_PREMIER(o->temps);
    L_PREMIER(o->adresses);
}

void O_SUIVANT(output* o) {
    L_SUIVANT(o->temps);
    L_SUIVANT(o->adresses);
}

void O_AJOUTER(output* o, int16_t tmp, adresse adr) {
    L_INSERERAPRES(o->temps, new int16_t(tmp));
    L_INSERERAPRES(o->adresses, new adresse(adr));
}

void O_AJOUTERAVANT(output* o, int16_t tmp, adresse adr) {
    L_INSERERAVANT(o->temps, new int16_t(tmp));
    L_INSERERAVANT(o->adresses, new adresse(adr));
}

void O_ENLEVER(output* o) {
    if (L_FIN(o->temps)) return;
    auto* adr = static_cast<adresse*>(L_LIRE(o->adresses));
    auto* tmp = static_cast<int16_t*>(L_LIRE(o->temps));
    L_OTER(o->temps);
    L_OTER(o->adresses);
    delete adr;
    delete tmp;
}

int16_t O_LIRETEMPS(output* o) {
    auto* tmp = static_cast<int16_t*>(L_LIRE(o->temps));
    return tmp ? *tmp : 0;
}

adresse O_LIREADRESSE(output* o) {
    auto* adr = static_cast<adresse*>(L_LIRE(o->adresses));
    return adr ? *adr : adresse{0, 0};
}

// Insertion sort through a temporary list: each entry goes before the first placed
// entry whose time is greater or equal, so equal times come out reversed.
void O_TRI(output* o) {
    output* tmp = O_INIT();
    while (!O_ESTVIDE(o)) {
        O_PREMIER(o);
        const int16_t valeur = O_LIRETEMPS(o);
        const adresse adr = O_LIREADRESSE(o);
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

void O_LIBERER(output* o) {
    if (!o) return;
    O_PREMIER(o);
    while (!O_ESTVIDE(o))
        O_ENLEVER(o);
    L_LIBERER(o->temps);
    L_LIBERER(o->adresses);
    delete o;
}

// ---- the disk ----

disque* D_INIT() {
    disque* d = new disque{};
    d->requetes = L_INIT();
    d->positiontete = {125, 4};
    d->oov = {125, 4};
    d->direction = 1;
    d->dir_sect = 1;
    d->ordre = O_INIT();
    d->compteur = 0;
    d->tempsdernier = 0;
    d->maxsecteur = 16;
    d->maxpiste = 200;
    d->tempspiste = 40;
    d->tempssect = 10;
    return d;
}

int16_t D_FINI(disque* d) {
    return L_ESTVIDE(d->requetes) && A_COMPARE(d->oov, d->positiontete) ? 1 : 0;
}

void D_LIBERER(disque* d) {
    if (!d) return;
    L_LIBERER(d->requetes);
    O_LIBERER(d->ordre);
    delete d;
}

int16_t D_FIFO(disque* d, int16_t temps) {
    if (A_COMPARE(d->oov, d->positiontete)) {
        if (L_ESTVIDE(d->requetes)) return 0;
        L_PREMIER(d->requetes);
        d->oov = *static_cast<adresse*>(L_LIRE(d->requetes));
        L_OTER(d->requetes);
        L_DERNIER(d->requetes);
    }
    if (d->oov.piste == d->positiontete.piste)
        phase_secteur(d);
    else
        deplacement_fifo(d);
    return service(d, temps);
}

int16_t D_PCTR(disque* d, int16_t temps) {
    if (A_COMPARE(d->oov, d->positiontete)) {
        if (L_ESTVIDE(d->requetes)) return 0;
        // The nearest track wins; at the same distance, the sector that comes under the
        // head first; then the earliest arrival. A request more than maxpiste tracks
        // away is never chosen.
        int diffpiste = d->maxpiste;
        int rang = -1;
        const adresse* choisie = nullptr;
        for (L_PREMIER(d->requetes); !L_FIN(d->requetes); L_SUIVANT(d->requetes)) {
            const auto* a = static_cast<const adresse*>(L_LIRE(d->requetes));
            const int subp = std::abs(d->positiontete.piste - a->piste);
            if (subp > diffpiste) continue;
            const int n = mouvements_secteur(d, d->positiontete.secteur, a->secteur);
            if (choisie && subp == diffpiste && !avant(n, rang)) continue;
            diffpiste = subp;
            rang = n;
            choisie = a;
        }
        // Only off-disk requests pend: no target, the disk waits without moving.
        if (!choisie) return 2;
        d->oov = *choisie;
        for (L_PREMIER(d->requetes); !L_FIN(d->requetes); L_SUIVANT(d->requetes)) {
            if (A_COMPARE(*static_cast<const adresse*>(L_LIRE(d->requetes)), d->oov)) {
                L_OTER(d->requetes);
                break;
            }
        }
        L_DERNIER(d->requetes);
    }
    if (d->oov.piste == d->positiontete.piste)
        phase_secteur(d);
    else
        deplacement_pctr(d);
    return service(d, temps);
}

int16_t D_SCAN(disque* d, int16_t temps) {
    L_PREMIER(d->requetes);
    while (!L_FIN(d->requetes)) {
        const adresse a = *static_cast<const adresse*>(L_LIRE(d->requetes));
        if (A_COMPARE(a, d->positiontete)) {
            O_AJOUTER(d->ordre, temps, d->positiontete);
            L_OTER(d->requetes);
            L_DERNIER(d->requetes);
            d->tempsdernier = temps;
            return 1;
        }
        if (a.piste == d->positiontete.piste) {
            phase_secteur(d);
            L_DERNIER(d->requetes);
            return 2;
        }
        L_SUIVANT(d->requetes);
    }
    deplacement_scan(d);
    d->oov = d->positiontete;
    return 2;
}
