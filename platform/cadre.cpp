#include "platform/cadre.h"

#include <algorithm>

namespace plat {

Cadre cadre_image(int largeur_fenetre, int hauteur_fenetre) {
    constexpr int lw = 320, lh = 240;
    if (largeur_fenetre <= 0 || hauteur_fenetre <= 0) return {};
    int echelle = std::min(largeur_fenetre / lw, hauteur_fenetre / lh);
    int w = 0, h = 0;
    if (echelle >= 1) {
        w = lw * echelle;
        h = lh * echelle;
    } else if (largeur_fenetre * lh <= hauteur_fenetre * lw) {
        w = largeur_fenetre; // narrower than 4:3: full width
        h = largeur_fenetre * lh / lw;
    } else {
        h = hauteur_fenetre;
        w = hauteur_fenetre * lw / lh;
    }
    return {(largeur_fenetre - w) / 2, (hauteur_fenetre - h) / 2, w, h};
}

} // namespace plat
