#include "tools/art/preview.h"

#include <string_view>

namespace art {

namespace {

struct Line {
    int x, y, colour;
    std::string_view s;
};

Picture with_texts(const Picture& base, const char* name, bool on_black,
                   std::initializer_list<Line> lines, const uint8_t* font) {
    Picture p{name, base.canvas};
    if (on_black) p.canvas.pixels.fill(0);
    for (const Line& l : lines)
        text(p.canvas, font, l.x, l.y, l.s, l.colour);
    return p;
}

const Picture* find(const std::vector<Picture>& pictures, std::string_view name) {
    for (const Picture& p : pictures)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace

std::vector<Picture> make_previews(const std::vector<Picture>& pictures, const uint8_t* font) {
    std::vector<Picture> out;
    if (const Picture* fin = find(pictures, "fin.pcx")) {
        out.push_back(with_texts(*fin, "fin-menu.png", false,
                                 {{30, 30, ink::results_title, "Temps de traitement des requetes:"},
                                  {55, 45, ink::times, "FIFO = 2343,7 millisecondes."},
                                  {55, 55, ink::times, "PCTR = 1114,0 millisecondes."},
                                  {55, 65, ink::times, "SCAN = 1193,5 millisecondes."},
                                  {8, 76, ink::times, "Non servies: FIFO 0 PCTR 0 SCAN 1"},
                                  {20, 90, ink::log_line, "Afficher des details sur la methode:"},
                                  {145, 110, ink::highlight, "FIFO"},
                                  {145, 120, ink::choice, "PCTR"},
                                  {145, 130, ink::choice, "SCAN"},
                                  {76, 140, ink::quit, "Quitter le programme"}},
                                 font));
        out.push_back(
            with_texts(*fin, "fin-log.png", true,
                       {{10, 0, ink::log_line, "(85,2) traitee a 160,0 ms."},
                        {10, 9, ink::log_line, "(145,7) traitee a 402,5 ms."},
                        {10, 18, ink::log_line, "(90,10) traitee a 623,0 ms."},
                        {10, 190, ink::log_prompt, "Appuyez sur une touche pour quitter."}},
                       font));
    }
    if (const Picture* req = find(pictures, "debreq.pcx")) {
        out.push_back(
            with_texts(*req, "debreq-saisie.png", true,
                       {{20, 0, ink::entry_title, "Entree des requetes"},
                        {10, 20, ink::entry_heading, "Requetes deja presentes:"},
                        {10, 30, ink::entry_title, "Au temps 12 ms arrivera (50,3)."},
                        {10, 39, ink::entry_title, "Au temps 20 ms arrivera (120,9)."},
                        {10, 52, ink::entry_none, "Aucune."},
                        {0, 72, ink::echo, "125"},
                        {0, 100, ink::notice1, "On utilisera des valeurs par defaut"},
                        {0, 110, ink::notice2, "pour les valeurs non modifiees."},
                        {0, 130, ink::notice3, "Appuyez sur une touche pour continuer..."},
                        {1, 180, ink::entry_insert, "(I)nserer une requete."},
                        {1, 190, ink::entry_back, "(R)etourner au menu principal."}},
                       font));
    }
    return out;
}

} // namespace art
