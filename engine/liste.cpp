// LISTE: the cursor list. Every operation takes constant time: prec makes insertion
// before the cursor and removal of the cursor cell work without a walk, the last cell
// kept in the header makes L_DERNIER a jump, and each cell's back link lets a cell be
// removed wherever it stands.
#include "engine/liste.h"

liste* L_INIT() {
    return new liste{nullptr, nullptr, nullptr, nullptr, new reserve_de<cellule>};
}

namespace {

cellule* nouvelle(liste* l, void* x, cellule* suiv, cellule* ante) {
    cellule* c = l->cellules->prendre();
    *c = cellule{x, suiv, ante};
    return c;
}

} // namespace

void L_PREMIER(liste* l) {
    l->vue = l->debut;
    l->prec = nullptr;
}

void L_SUIVANT(liste* l) {
    if (!l->vue) return;
    l->prec = l->vue;
    l->vue = l->vue->suiv;
}

void L_DERNIER(liste* l) {
    if (!l->vue || !l->vue->suiv) return;
    l->vue = l->queue;
    l->prec = l->queue->ante;
}

int16_t L_FIN(liste* l) {
    return l->vue == nullptr ? 1 : 0;
}

int16_t L_ESTVIDE(liste* l) {
    return l->debut == nullptr ? 1 : 0;
}

void* L_LIRE(liste* l) {
    return l->vue ? l->vue->val : nullptr;
}

void L_INSERERAPRES(liste* l, void* x) {
    cellule* c = nouvelle(l, x, nullptr, nullptr);
    if (!l->debut) {
        l->debut = c;
        l->vue = c;
        l->queue = c;
        return;
    }
    if (!l->vue) {
        // Past the end, prec is the last cell: the item is appended.
        l->prec->suiv = c;
        c->ante = l->prec;
        l->vue = c;
        l->queue = c;
        return;
    }
    c->suiv = l->vue->suiv;
    c->ante = l->vue;
    if (c->suiv)
        c->suiv->ante = c;
    else
        l->queue = c;
    l->vue->suiv = c;
    l->prec = l->vue;
    l->vue = c;
}

void L_INSERERAVANT(liste* l, void* x) {
    if (!l->debut || !l->vue) {
        // An empty list, or past the end: the same as an insertion after.
        L_INSERERAPRES(l, x);
        return;
    }
    cellule* c = nouvelle(l, x, l->vue, l->prec);
    if (!l->prec)
        l->debut = c;
    else
        l->prec->suiv = c;
    l->vue->ante = c;
    l->vue = c;
}

void L_OTER(liste* l) {
    cellule* c = l->vue;
    if (!c) return;
    l->vue = c->suiv;
    if (!l->prec)
        l->debut = c->suiv;
    else
        l->prec->suiv = c->suiv;
    if (c->suiv)
        c->suiv->ante = l->prec;
    else
        l->queue = l->prec;
    l->cellules->rendre(c);
}

void L_OTERCELLULE(liste* l, cellule* c) {
    l->vue = c;
    l->prec = c->ante;
    L_OTER(l);
    l->vue = nullptr;
    l->prec = l->queue;
}

void L_LIBERER(liste* l) {
    if (!l) return;
    // Every cell goes with the store's blocks.
    delete l->cellules;
    delete l;
}
