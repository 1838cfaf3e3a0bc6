// The live screen of a normal-speed run: the simulated time and one panel per disk,
// one of them in detail when the user picks it. The full redraw clears the screen;
// the partial one paints over the last picture, whose leftovers stay until the next
// full redraw.
#include <cstdio>
#include <cstring>

#include "gfx/gfx.h"
#include "interf/interf.h"
#include "interf/textes.h"

namespace {

constexpr int16_t textcolor = 2;
// A text row below 192 would pass the last screen row: long lists stop there.
constexpr int16_t derniere_ligne_y = 192;
// List items stand five to a row, 64 pixels apart, rows 10 pixels apart.
constexpr int16_t largeur_item_px = 64;
constexpr int16_t ecart_rangees_px = 10;

// The panels' texts are opaque, so that a text redrawn in place erases the old one.
// Rows are counted in int: a very long list must not wrap them back onto the screen.
void ECRIRE(int x, int y, const char* texte) {
    if (y > derniere_ligne_y) return;
    GFX_PRINTF(static_cast<int16_t>(x), static_cast<int16_t>(y), textcolor, texte, 0);
}

void ECRIRE_ENTETE(int16_t y, int16_t nbd, const char* nom) {
    char ligne[64];
    std::snprintf(ligne, sizeof ligne, TXT(texte::ecran_disque), nbd);
    ECRIRE(20, y, ligne);
    // The two rules frame the title at its mid-height.
    GFX_LIGNEH(2, 15, static_cast<int16_t>(y + 4), textcolor + 2);
    GFX_LIGNEH(85, 318, static_cast<int16_t>(y + 4), textcolor + 2);
    std::snprintf(ligne, sizeof ligne, TXT(texte::ecran_nom), nom);
    ECRIRE(1, y + 15, ligne);
}

// "Aucune." when the target shares the head's track or its sector: a disk at rest, or
// one already on its target's track and turning toward the sector.
void ECRIRE_SELECTION(int y, const disque* d) {
    if (d->oov.piste == d->positiontete.piste || d->oov.secteur == d->positiontete.secteur) {
        ECRIRE(1, y, TXT(texte::ecran_selection_aucune));
        return;
    }
    char ligne[64];
    std::snprintf(ligne, sizeof ligne, TXT(texte::ecran_selection), d->oov.piste, d->oov.secteur);
    ECRIRE(1, y, ligne);
}

void ECRIRE_TETE(int y, const disque* d) {
    char ligne[64];
    std::snprintf(ligne, sizeof ligne, TXT(texte::ecran_tete), d->positiontete.piste,
                  d->positiontete.secteur);
    ECRIRE(1, y, ligne);
}

// One list item at column i, row y + j; then steps i and, at the end of a row, j.
// An item below the screen is not even formatted: a request file can leave many
// thousands pending, and the panel is drawn at every tick.
void ECRIRE_ITEM(int y, int& i, int& j, adresse adr) {
    if (y + j <= derniere_ligne_y) {
        char ligne[64];
        std::snprintf(ligne, sizeof ligne, "(%d,%d)", adr.piste, adr.secteur);
        ECRIRE(i, y + j, ligne);
    }
    i += largeur_item_px;
    if (i == 320) {
        i = 0;
        j += ecart_rangees_px;
    }
}

void DESSINER_PANNEAUX(disque* d1, disque* d2, disque* d3, int16_t detail) {
    const char* nom_fifo = TXT(texte::ecran_nom_fifo);
    const char* nom_pctr = TXT(texte::ecran_nom_pctr);
    const char* nom_scan = TXT(texte::ecran_nom_scan);
    switch (detail) {
    case 1:
        GFX_DISQUE(10, 1, d1, nom_fifo);
        GFX_DISQUESIMPLE(105, 2, d2, nom_pctr);
        GFX_DISQUESIMPLE(150, 3, d3, nom_scan);
        return;
    case 2:
        GFX_DISQUESIMPLE(10, 1, d1, nom_fifo);
        GFX_DISQUE(55, 2, d2, nom_pctr);
        GFX_DISQUESIMPLE(150, 3, d3, nom_scan);
        return;
    case 3:
        GFX_DISQUESIMPLE(10, 1, d1, nom_fifo);
        GFX_DISQUESIMPLE(55, 2, d2, nom_pctr);
        GFX_DISQUE(100, 3, d3, nom_scan);
        return;
    default:
        GFX_DISQUESIMPLE(10, 1, d1, nom_fifo);
        GFX_DISQUESIMPLE(60, 2, d2, nom_pctr);
        GFX_DISQUESIMPLE(110, 3, d3, nom_scan);
        GFX_PRINTF(1, 180, 41, TXT(texte::ecran_aide1), 1);
        GFX_PRINTF(1, 190, 42, TXT(texte::ecran_aide2), 1);
        return;
    }
}

void DESSINER_ECRAN(disque* d1, disque* d2, disque* d3, int16_t temps, int16_t detail) {
    char ligne[64];
    std::snprintf(ligne, sizeof ligne, TXT(texte::ecran_temps), TXT_MS(temps).c_str());
    GFX_PRINTF(180, 0, 3, ligne, 0);
    DESSINER_PANNEAUX(d1, d2, d3, detail);
}

} // namespace

void GFX_MAKESCREEN(disque* d1, disque* d2, disque* d3, int16_t temps, int16_t detail) {
    VERTICAL_RETRACE();
    GFX_EFFACEECRAN(0);
    VERTICAL_RETRACE();
    DESSINER_ECRAN(d1, d2, d3, temps, detail);
}

void GFX_UPDATESCREEN(disque* d1, disque* d2, disque* d3, int16_t temps, int16_t detail) {
    VERTICAL_RETRACE();
    DESSINER_ECRAN(d1, d2, d3, temps, detail);
}

void GFX_VITESSE(int16_t cran, bool pause) {
    static constexpr const char* facteurs[] = {"1/4", "1/2", "1", "2", "4", "8", "16"};
    const int indice = cran < -2 ? 0 : cran > 4 ? 6 : cran + 2;
    char ligne[48];
    std::snprintf(ligne, sizeof ligne, TXT(texte::ecran_vitesse), facteurs[indice]);
    if (pause) {
        const size_t n = std::strlen(ligne);
        std::snprintf(ligne + n, sizeof ligne - n, "  %s", TXT(texte::ecran_pause));
    }
    // Padded so a shorter line covers a longer one drawn before it. With the blank cell
    // that an opaque text's end draws, 21 characters from x 1 end at x 176, short of the
    // time line at x 180, whose first letter 22 of them erased.
    constexpr size_t largeur = 21;
    const size_t n = std::strlen(ligne);
    if (n < largeur) {
        std::memset(ligne + n, ' ', largeur - n);
        ligne[largeur] = '\0';
    }
    GFX_PRINTF(1, 0, 3, ligne, 0);
}

void GFX_TOUCHES() {
    // Opaque and padded to the screen's width, so that they cover what the bottom lines
    // hold (the help lines, a detailed disk's list) until the next key redraws it.
    for (const auto& [y, t] :
         {std::pair{180, texte::ecran_touches1}, std::pair{190, texte::ecran_touches2}}) {
        char ligne[48];
        std::snprintf(ligne, sizeof ligne, "%-39.39s", TXT(t));
        GFX_PRINTF(1, static_cast<int16_t>(y), 3, ligne, 0);
    }
}

void GFX_DISQUESIMPLE(int16_t y, int16_t nbd, disque* d, const char* nom) {
    ECRIRE_ENTETE(y, nbd, nom);
    ECRIRE_SELECTION(y + 25, d);
    ECRIRE_TETE(y + 35, d);
}

void GFX_DISQUE(int16_t y, int16_t nbd, disque* d, const char* nom) {
    ECRIRE_ENTETE(y, nbd, nom);
    ECRIRE(1, y + 25, TXT(texte::ecran_en_attente));

    // Both walks leave their cursor past the last entry, so that an arrival or a
    // service after this still appends.
    int i = 0;
    int j = 0;
    L_PREMIER(d->requetes);
    while (!L_FIN(d->requetes)) {
        const auto* adr = static_cast<const adresse*>(L_LIRE(d->requetes));
        ECRIRE_ITEM(y + 35, i, j, *adr);
        L_SUIVANT(d->requetes);
    }

    ECRIRE_SELECTION(y + 45 + j, d);
    ECRIRE_TETE(y + 55 + j, d);
    ECRIRE(1, y + 65 + j, TXT(texte::ecran_traitees));

    i = 0;
    O_PREMIER(d->ordre);
    while (!O_FIN(d->ordre)) {
        ECRIRE_ITEM(y + 75, i, j, O_LIREADRESSE(d->ordre));
        O_SUIVANT(d->ordre);
    }
}
