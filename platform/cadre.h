// Where the picture goes in a window of any size: a 320x240 logical screen (4:3, the
// pixels 1.2 times taller than wide), scaled by a whole number where it fits, else fitted
// keeping 4:3, and centred.
#pragma once

namespace plat {

struct Cadre {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Cadre&) const = default;
};

Cadre cadre_image(int largeur_fenetre, int hauteur_fenetre);

} // namespace plat
