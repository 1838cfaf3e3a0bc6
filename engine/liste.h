// LISTE: the singly linked list with a built-in cursor that holds every sequence of
// the program. All traversal, insertion and removal goes through the cursor, and
// where the cursor stands after each operation is part of the contract.
#pragma once

#include <cstdint>

#include "engine/reserve.h"

struct cellule {
    void* val; // the item; the list never looks at it and never releases it
    cellule* suiv;
    cellule* ante; // the cell before; null for the first
};

struct liste {
    cellule* debut;
    cellule* prec;                 // the cell before the cursor; the last cell when past the end
    cellule* vue;                  // the cursor cell; null past the end
    cellule* queue;                // the last cell; null when empty
    reserve_de<cellule>* cellules; // where the cells come from, the list's own
};

liste* L_INIT();
void L_PREMIER(liste* l);
void L_SUIVANT(liste* l);
void L_DERNIER(liste* l);
int16_t L_FIN(liste* l);
int16_t L_ESTVIDE(liste* l);
void* L_LIRE(liste* l);
void L_INSERERAPRES(liste* l, void* x);
void L_INSERERAVANT(liste* l, void* x);
void L_OTER(liste* l);

// Removes cell c of l (found by an index beside the list, say) and leaves the cursor past
// the end, where the next L_INSERERAPRES appends. The cell is released, its item not.
void L_OTERCELLULE(liste* l, cellule* c);

// Releases the header and every cell (not the items), all at once. The program's lists
// live until it ends; this is for whatever owns them then.
void L_LIBERER(liste* l);
