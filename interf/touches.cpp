// The keys of the menus and of the run's detail choice, with the arrows of the keypad.
#include "interf/interf.h"
#include "platform/dos.h"
#include "platform/touches.h"

namespace {

// On a PC keypad 8 and 2 are the Up and Down arrows: an arrow acts as its digit. An
// extended key's scan code is always waiting behind its 0; any other one is kept for
// the next read, so that key still reaches the screen as 0 and then its scan code.
int TRADUIRE(touches_menu* t, int c) {
    if (c != 0 || !dos::kbhit()) return c;
    const int scan = dos::getch();
    if (scan == plat::codes_touche(plat::Touche::Haut).codes[1]) return '8';
    if (scan == plat::codes_touche(plat::Touche::Bas).codes[1]) return '2';
    t->suivante = scan;
    return 0;
}

int PRENDRE_SUIVANTE(touches_menu* t) {
    const int c = t->suivante;
    t->suivante = -1;
    return c;
}

} // namespace

int TOUCHE_ATTENDRE(touches_menu* t) {
    if (t->suivante >= 0) return PRENDRE_SUIVANTE(t);
    return TRADUIRE(t, dos::getch());
}

int TOUCHE_LIRE(touches_menu* t) {
    if (t->suivante >= 0) return PRENDRE_SUIVANTE(t);
    if (!dos::kbhit()) return -1;
    return TRADUIRE(t, dos::getch());
}

void TOUCHE_QUELCONQUE() {
    if (dos::getch() == 0 && dos::kbhit()) dos::getch();
}
