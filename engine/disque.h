// DISQUE: disk addresses, timed address lists, the disk record and its three
// scheduling strategies (FIFO, PCTR, SCAN).
#pragma once

#include <cstdint>

#include "engine/liste.h"

struct adresse {
    int16_t piste;
    int16_t secteur;
};

// A timed address list: two cursor lists moved in step, times (int16_t records, ticks
// of 0.1 ms) and addresses. It owns the records of its entries.
struct output {
    liste* temps;
    liste* adresses;
};

int16_t A_COMPARE(adresse a, adresse b);
void A_EGAL(adresse* adr, int16_t piste, int16_t secteur);

output* O_INIT();
int16_t O_ESTVIDE(output* o);
int16_t O_FIN(output* o);
void O_PREMIER(output* o);
void O_SUIVANT(output* o);
void O_AJOUTER(output* o, int16_t tmp, adresse adr);
void O_AJOUTERAVANT(output* o, int16_t tmp, adresse adr);
void O_ENLEVER(output* o);
int16_t O_LIRETEMPS(output* o);
adresse O_LIREADRESSE(output* o);
void O_TRI(output* o);
// Releases the list, its entries' records and its two headers (for the owner at exit).
void O_LIBERER(output* o);

struct disque {
    liste* requetes; // pending requests; cells refer to the driver's shared records
    adresse positiontete;
    adresse oov;       // the target (FIFO, PCTR); the last travelling position (SCAN)
    int16_t direction; // SCAN's sweep: 1 toward maxpiste, -1 toward track 1
    int16_t dir_sect;  // added to the sector at each sector move
    output* ordre;     // the completion log
    int16_t compteur;
    int16_t tempsdernier;
    int16_t maxsecteur;
    int16_t maxpiste;
    int16_t tempspiste;
    int16_t tempssect;
};

disque* D_INIT();
int16_t D_FIFO(disque* d, int16_t temps);
int16_t D_PCTR(disque* d, int16_t temps);
int16_t D_SCAN(disque* d, int16_t temps);
int16_t D_FINI(disque* d);
// Releases the record, its pending list and its completion log (for the owner at exit).
void D_LIBERER(disque* d);
