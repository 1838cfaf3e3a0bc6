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

// Black columns close in from both edges, two a side per retrace.
void rideau_vertical() {
    for (uint32_t i = 0; i < 160; i += 2) {
        VERTICAL_RETRACE();
        const int16_t c = static_cast<int16_t>(i);
        GFX_LIGNEV(0, 199, static_cast<int16_t>(319 - c), 0);
        GFX_LIGNEV(0, 199, c, 0);
        GFX_LIGNEV(0, 199, static_cast<int16_t>(318 - c), 0);
        GFX_LIGNEV(0, 199, static_cast<int16_t>(c + 1), 0);
    }
}

// Black rows close in from the top and the bottom, two each per retrace.
void rideau_horizontal() {
    for (uint32_t i = 0; i < 100; i += 2) {
        VERTICAL_RETRACE();
        const int16_t r = static_cast<int16_t>(i);
        GFX_LIGNEH(0, 319, static_cast<int16_t>(199 - r), 0);
        GFX_LIGNEH(0, 319, r, 0);
        GFX_LIGNEH(0, 319, static_cast<int16_t>(198 - r), 0);
        GFX_LIGNEH(0, 319, static_cast<int16_t>(r + 1), 0);
    }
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
