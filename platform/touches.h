// The keys the program reads, each named once: what getch gives for it (a character, or 0
// then the PC scan code), its name in the key script and its name in a web page's
// KeyboardEvent.key. The window, the page and the key script all translate through this
// table; printable characters come as typed text in the user's keyboard layout.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace plat {

enum class Touche {
    Espace,
    Entree,
    Echap,
    Retour,
    Tab,
    Haut,
    Bas,
    Gauche,
    Droite,
    PageHaut,
    PageBas,
    Debut,
    Fin,
    Inser,
    Suppr,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
};

struct DescriptionTouche {
    Touche touche;
    std::string_view script; // <name> in the key script
    std::string_view page;   // KeyboardEvent.key
    int code;                // what getch gives first
    int scan;                // an extended key: the PC scan code getch gives after its 0
};

// An extended key has code 0 and a scan code; the others have no scan code.
constexpr int sans_scan = -1;

inline constexpr std::array<DescriptionTouche, 25> table_touches{{
    {Touche::Espace, "space", " ", ' ', sans_scan},
    {Touche::Entree, "enter", "Enter", 13, sans_scan},
    {Touche::Echap, "esc", "Escape", 27, sans_scan},
    {Touche::Retour, "bs", "Backspace", 8, sans_scan},
    {Touche::Tab, "tab", "Tab", 9, sans_scan},
    {Touche::Haut, "up", "ArrowUp", 0, 72},
    {Touche::Bas, "down", "ArrowDown", 0, 80},
    {Touche::Gauche, "left", "ArrowLeft", 0, 75},
    {Touche::Droite, "right", "ArrowRight", 0, 77},
    {Touche::PageHaut, "pgup", "PageUp", 0, 73},
    {Touche::PageBas, "pgdn", "PageDown", 0, 81},
    {Touche::Debut, "home", "Home", 0, 71},
    {Touche::Fin, "end", "End", 0, 79},
    {Touche::Inser, "ins", "Insert", 0, 82},
    {Touche::Suppr, "del", "Delete", 0, 83},
    {Touche::F1, "f1", "F1", 0, 59},
    {Touche::F2, "f2", "F2", 0, 60},
    {Touche::F3, "f3", "F3", 0, 61},
    {Touche::F4, "f4", "F4", 0, 62},
    {Touche::F5, "f5", "F5", 0, 63},
    {Touche::F6, "f6", "F6", 0, 64},
    {Touche::F7, "f7", "F7", 0, 65},
    {Touche::F8, "f8", "F8", 0, 66},
    {Touche::F9, "f9", "F9", 0, 67},
    {Touche::F10, "f10", "F10", 0, 68},
}};

// What getch gives for one key press: one code, or two for an extended key.
struct CodesTouche {
    int n = 0;
    std::array<int, 2> codes{};
    bool operator==(const CodesTouche&) const = default;
};

CodesTouche codes_touche(Touche t);
CodesTouche codes_caractere(unsigned char cp437);
std::optional<Touche> touche_script(std::string_view nom);

// A key pressed in a web page, by its KeyboardEvent.key: a single character gives its code
// page 437 code ('?' when code page 437 has no such character), a named key of the table
// its codes, anything else (Shift, a dead key, F11) nothing.
CodesTouche codes_page(std::string_view cle);

// The keys typed ahead, drained by kbhit and getch.
class Anneau {
  public:
    // A key goes in whole or not at all: when full it is lost, as in the BIOS buffer, which
    // keeps an extended key as one entry, so that its 0 never comes without its scan code.
    void mettre(const CodesTouche& t);
    bool vide() const { return taille_ == 0; }
    int prendre();
    void vider() { taille_ = 0; }

  private:
    std::array<int, 64> codes_{};
    std::size_t debut_ = 0;
    std::size_t taille_ = 0;
};

} // namespace plat
