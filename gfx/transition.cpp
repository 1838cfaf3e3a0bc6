// The five ways the program ends a graphic screen: two palette fades, two wipes and a
// random-pixel dissolve.
#include <cstdint>

#include "gfx/gfx.h"
#include "platform/dos.h"

namespace {

uint8_t assombrir(uint8_t niveau) {
    return niveau <= 4 ? 0 : static_cast<uint8_t>(niveau - 3);
}

uint8_t eclaircir(uint8_t niveau) {
    return niveau + 4 > 63 ? 63 : static_cast<uint8_t>(niveau + 4);
}

// 20 steps one timer tick apart over registers 1 to 254; 0 and 255 keep their colour.
void fondu(uint8_t (*changer)(uint8_t)) {
    for (uint32_t etape = 0; etape < 20; ++etape) {
        for (int16_t reg = 1; reg <= 254; ++reg) {
            RGB_color c;
            GFX_LIRECOULEUR_REG(reg, &c);
            c.red = changer(c.red);
            c.green = changer(c.green);
            c.blue = changer(c.blue);
            GFX_ECRIRECOULEUR_REG(reg, &c);
        }
        TIME_DELAY(1);
    }
}

// Black lines close in from both ends of a side `longueur` pixels long, two at each end per
// retrace: the last and the first, then the one before the last and the second.
template <class Ligne> void rideau(int16_t longueur, Ligne ligne) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(longueur / 2); i += 2) {
        VERTICAL_RETRACE();
        const int16_t c = static_cast<int16_t>(i);
        ligne(static_cast<int16_t>(longueur - 1 - c));
        ligne(c);
        ligne(static_cast<int16_t>(longueur - 2 - c));
        ligne(static_cast<int16_t>(c + 1));
    }
}

// Black columns close in from both edges.
void rideau_vertical() {
    rideau(320, [](int16_t x) { GFX_LIGNEV(0, 199, x, 0); });
}

// Black rows close in from the top and the bottom.
void rideau_horizontal() {
    rideau(200, [](int16_t y) { GFX_LIGNEH(0, 319, y, 0); });
}

// 300001 black pixels at random places, row drawn before column, with no wait. Places
// repeat, so about 1 % of the picture survives.
void dissolution() {
    for (uint32_t n = 0; n <= 300000; ++n) {
        const int16_t y = static_cast<int16_t>(dos::rand() % 200);
        const int16_t x = static_cast<int16_t>(dos::rand() % 320);
        GFX_ECRITPIXEL(x, y, 0);
    }
}

} // namespace

void GFX_TRANSITION(int16_t effet) {
    switch (effet) {
    case 0:
        fondu(assombrir);
        break;
    case 1:
        fondu(eclaircir);
        break;
    case 2:
        rideau_vertical();
        break;
    case 3:
        rideau_horizontal();
        break;
    case 4:
        dissolution();
        break;
    default:
        break;
    }
}
