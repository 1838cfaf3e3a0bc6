// The disk parameter form (text mode) and the title line it shares with the speed
// choice. The three disks always hold the same parameters: the form shows the first
// one's and writes any change into all three.
#include "interf/interf.h"
#include "platform/dos.h"

namespace {

// Times are typed in whole milliseconds and kept in ticks of 0.1 ms: only answers
// whose ten times fits 16 bits are taken.
constexpr int temps_ms_min = -3276;
constexpr int temps_ms_max = 3276;

void AFFICHER_PARAMETRES(const disque* d) {
    dos::printf("\n\n");
    dos::printf("  \tModification des paramètres du disque\n\n");
    dos::printf("Paramètres actuels\n\n");
    dos::printf("Nombre de pistes: %d", d->maxpiste);
    dos::printf("  Nombre de secteurs: %d", d->maxsecteur);
    dos::printf("\nPosition de départ de la tête de lecture: (%d,%d)", d->positiontete.piste,
                d->positiontete.secteur);
    dos::printf("\nOritentation des secteurs dans chaque piste:");
    dos::printf(d->dir_sect == -1 ? " de N à 1.\n" : " de 1 à N.\n");
    dos::printf("Direction de départ pour la stratégie SCAN:");
    dos::printf(d->direction == -1 ? " vers la première piste.\n" : " vers la dernière piste.\n");
    dos::printf("Temps pour passer d'une piste à l'autre: %d,%d millisecondes.\n",
                d->tempspiste / 10, d->tempspiste % 10);
    dos::printf("Temps pour passer d'un secteur à un autre: %d,%d millisecondes.\n",
                d->tempssect / 10, d->tempssect % 10);
    dos::printf("\n");
    dos::printf("Souhaitez-vous modifier ces paramètres (o/n) ?");
}

// A zero answer is refused silently: the same field is read again, with no new prompt.
int16_t LIRE_NON_NUL() {
    int16_t valeur = dos::scanf_d();
    while (valeur == 0)
        valeur = dos::scanf_d();
    return valeur;
}

int16_t LIRE_CODE() {
    return dos::scanf_d() < 0 ? int16_t{-1} : int16_t{1};
}

int16_t LIRE_TEMPS_TICKS() {
    const int16_t tmpint = dos::scanf_d(temps_ms_min, temps_ms_max);
    return static_cast<int16_t>(tmpint * 10);
}

void COPIER_PARAMETRES(const disque* source, disque* cible) {
    cible->maxpiste = source->maxpiste;
    cible->maxsecteur = source->maxsecteur;
    cible->tempspiste = source->tempspiste;
    cible->tempssect = source->tempssect;
    cible->dir_sect = source->dir_sect;
    cible->direction = source->direction;
    cible->positiontete = source->positiontete;
    cible->oov = source->oov;
}

} // namespace

void TEXT_TITRE(int16_t y) {
    dos::gotoxy(2, y);
    dos::printf("Simulateur de stratégies de gestion de disque - Quercelune");
}

void TEXT_DISKPARAM(disque* d1, disque* d2, disque* d3) {
    disque* d = d1;
    dos::clrscr();
    TEXT_TITRE(1);
    AFFICHER_PARAMETRES(d);

    const auto c = static_cast<unsigned char>(dos::getch());
    if (c != 'o' && c != 'O') return;

    dos::clrscr();
    dos::printf("Attention à ne pas rentrer de valeurs nulles.");
    dos::printf("\n");

    dos::printf("Entrez le nombre total de pistes dans le disque: ");
    d->maxpiste = LIRE_NON_NUL();
    dos::printf("          nombre de secteurs par piste: ");
    d->maxsecteur = LIRE_NON_NUL();
    dos::printf("Quel est la piste de départ de la tête de lecture ? ");
    d->positiontete.piste = LIRE_NON_NUL();
    dos::printf("         le secteur de départ de la tête de lecture ? ");
    d->positiontete.secteur = dos::scanf_d();

    dos::printf("Entrez le code d'orientation des secteurs: \n");
    dos::printf(" ( \"1\" = de 1 à N et \"-1\" = de N à 1 ) ");
    d->dir_sect = LIRE_CODE();
    dos::printf("Entrez le code de direction de départ pour SCAN: ");
    dos::printf("\n ( \"1\" = vers la dernière piste et \"-1\" = vers la première piste ");
    d->direction = LIRE_CODE();

    dos::printf("En millisecondes, quel est le temps de passage\nd'une piste à une autre ? ");
    d->tempspiste = LIRE_TEMPS_TICKS();
    dos::printf("Toujours en millisecondes, quel est le temps de passage\nd'un secteur à un "
                "autre ? ");
    d->tempssect = LIRE_TEMPS_TICKS();

    // The disk starts idle at its new position, as a new disk does.
    d->oov = d->positiontete;
    COPIER_PARAMETRES(d, d2);
    COPIER_PARAMETRES(d, d3);

    dos::printf("\n\n Les paramètres du disque ont été modifiés.");
    TOUCHE_QUELCONQUE();
}
