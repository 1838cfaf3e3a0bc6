// The speed choice (text mode): the fast run shows nothing, the normal run shows the
// three disks live.
#include "interf/interf.h"
#include "platform/dos.h"

int16_t TEXT_CHOIXVITESSE() {
    int16_t choix = 0;
    int16_t fini = 0;
    touches_menu touches;
    while (!fini) {
        dos::clrscr();
        TEXT_TITRE(1);
        dos::printf("\n\n");
        dos::printf("\t\tChoix de la vitesse de simulation\n");
        dos::printf("\nLors des calculs, on affiche l'état courant de tous les disques.");
        dos::printf("\nAfin que le calcul soit plus rapide, on peu désactiver cet");
        dos::printf("\naffichage, mais ce faisant on perd tout détail de fonctionnement");
        dos::printf("\nen temps réel de tous les disques.\n\n");
        dos::printf("\t\t8 = Haut      2 = Bas       Espace = Choisir\n\n");
        if (choix == 0)
            dos::printf("\t\t=#>    VITESSE RAPIDE (AUCUN AFFICHAGE)    <#=\n");
        else
            dos::printf("\t\t       Vitesse rapide (aucun affichage)       \n");
        if (choix == 1)
            dos::printf("\t\t=#>   VITESSE NORMALE (DISQUES AFFICHES)   <#=\n");
        else
            dos::printf("\t\t      Vitesse normale (disques affichés)      \n");

        const auto c = static_cast<unsigned char>(TOUCHE_ATTENDRE(&touches));
        if (c == ' ') fini = 1;
        if (c == '2') choix++;
        if (c == '8') choix--;
        // The highlight stops at either end.
        if (choix < 0) choix = 0;
        if (choix > 1) choix = 1;
    }
    return choix;
}
