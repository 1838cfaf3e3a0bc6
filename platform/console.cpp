// The DOS console and C library services: keys, the text screen, number input with its
// echo, the generator and image files.
#include "platform/dos.h"
#include "platform/hote.h"
#include "platform/interne.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

using plat::Machine;
using plat::machine;

constexpr uint16_t attribut_defaut = 0x07; // light grey on black
constexpr int couleur_echo = 15;           // the echo's colour on the graphic screen

bool graphique() {
    return machine().mode == 0x13;
}
int colonnes() {
    return graphique() ? vga::largeur_px / 8 : 80;
}

void defiler(Machine& m) {
    std::copy(m.cellules.begin() + 80, m.cellules.end(), m.cellules.begin());
    std::fill(m.cellules.end() - 80, m.cellules.end(), static_cast<uint16_t>(0x0720));
    ++m.defilements;
}

void nouvelle_ligne(Machine& m) {
    m.curseur_col = 0;
    if (m.curseur_ligne < 24) {
        ++m.curseur_ligne;
    } else if (!graphique()) {
        defiler(m);
    }
    // The graphic screen does not scroll: its last row is written again.
}

// Draws an 8x8 glyph at a console cell of the graphic screen, opaque, in the echo colour,
// a row at a time. A cell off the 40x25 grid has no place on the screen and is dropped.
void dessiner_cellule(Machine& m, int col, int ligne, uint8_t c) {
    if (col < 0 || col >= colonnes() || ligne < 0 || ligne >= 25) return;
    const uint8_t* glyphe = vga::police_cp437() + c * 8;
    const std::span<uint8_t> ecran(m.ecran);
    for (int y = 0; y < 8; ++y) {
        const auto debut = static_cast<size_t>((ligne * 8 + y) * vga::largeur_px + col * 8);
        const auto pixels = ecran.subspan(debut, 8);
        for (int x = 0; x < 8; ++x)
            pixels[static_cast<size_t>(x)] = (glyphe[y] & (0x80 >> x)) ? couleur_echo : 0;
    }
}

void poser_caractere(Machine& m, int col, int ligne, uint8_t c) {
    if (graphique()) {
        dessiner_cellule(m, col, ligne, c);
    } else {
        m.cellules[static_cast<size_t>(ligne * 80 + col)] =
            static_cast<uint16_t>(c | (attribut_defaut << 8));
    }
}

// Writes one character at the cursor and moves on, to the next line at the right edge.
void ecrire_caractere(Machine& m, uint8_t c) {
    poser_caractere(m, m.curseur_col, m.curseur_ligne, c);
    if (++m.curseur_col >= colonnes()) nouvelle_ligne(m);
}

// On the graphic screen each run of printed characters on one row is a text for the dump.
struct Segment {
    int x_px = -1, y_px = -1;
    std::string texte;
    void commencer(const Machine& m) {
        x_px = m.curseur_col * 8;
        y_px = m.curseur_ligne * 8;
        texte.clear();
    }
    void noter() {
        if (!texte.empty()) plat::noter_ou_retirer(x_px, y_px, couleur_echo, false, texte);
        texte.clear();
    }
};

// One typed line with Backspace editing, echoed at the cursor; Enter ends it and the
// cursor goes to the start of the next line.
std::string lire_ligne() {
    Machine& m = machine();
    const int col = m.curseur_col, rangee = m.curseur_ligne;
    const size_t place = static_cast<size_t>(std::max(0, colonnes() - 1 - m.curseur_col));
    const size_t maximum = std::min<size_t>(place, 126);
    std::string ligne;
    struct Saisie { // the text cursor shows while a line is typed, however the read ends
        Machine& m;
        explicit Saisie(Machine& mm) : m(mm) { m.saisie = true; }
        ~Saisie() { m.saisie = false; }
        Saisie(const Saisie&) = delete;
        Saisie& operator=(const Saisie&) = delete;
    } saisie(m);
    auto noter = [&] {
        if (graphique()) plat::noter_ou_retirer(col * 8, rangee * 8, couleur_echo, false, ligne);
    };
    for (;;) {
        int c = dos::getch();
        // An extended key comes as 0 then its scan code: both are ignored. Code 224 is a
        // typed character (alpha in code page 437), not a prefix: getch never gives one.
        if (c == 0) {
            dos::getch();
            continue;
        }
        if (c == 13) break;
        if (c == 8) {
            if (ligne.empty()) continue;
            ligne.pop_back();
            --m.curseur_col;
            poser_caractere(m, m.curseur_col, m.curseur_ligne, ' ');
            noter();
            continue;
        }
        if (c < 32 || c == 127 || ligne.size() >= maximum) continue;
        ligne += static_cast<char>(c);
        poser_caractere(m, m.curseur_col, m.curseur_ligne, static_cast<uint8_t>(c));
        ++m.curseur_col;
        noter();
    }
    m.echo_col = col;
    m.echo_ligne = rangee;
    m.echo_defilements = m.defilements;
    m.echo_longueur = ligne.size();
    nouvelle_ligne(m);
    return ligne + "\n";
}

// Takes a refused answer off the screen and puts the cursor back where it was typed.
void effacer_echo() {
    Machine& m = machine();
    int ligne = m.echo_ligne - (m.defilements - m.echo_defilements);
    if (ligne < 0) return;
    for (size_t i = 0; i < m.echo_longueur; ++i)
        poser_caractere(m, m.echo_col + static_cast<int>(i), ligne, graphique() ? 0 : ' ');
    if (graphique()) plat::noter_ou_retirer(m.echo_col * 8, ligne * 8, couleur_echo, false, "");
    m.curseur_col = m.echo_col;
    m.curseur_ligne = ligne;
}

} // namespace

namespace dos {

int kbhit() {
    return plat::sortie().touche_prete() ? 1 : 0;
}

int getch() {
    return plat::sortie().prendre_touche();
}

void clrscr() {
    Machine& m = machine();
    if (graphique()) {
        std::fill(m.ecran.begin(), m.ecran.end(), uint8_t{0});
        m.textes.clear();
    } else {
        m.cellules.fill(0x0720);
    }
    m.curseur_col = m.curseur_ligne = 0;
}

void gotoxy(int x, int y) {
    Machine& m = machine();
    // Kept on the screen: a cell outside it has nowhere to go.
    m.curseur_col = std::clamp(x - 1, 0, colonnes() - 1);
    m.curseur_ligne = std::clamp(y - 1, 0, 24);
}

int printf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list copie;
    va_copy(copie, args);
    int n = std::vsnprintf(nullptr, 0, format, copie);
    va_end(copie);
    if (n < 0) {
        va_end(args);
        return n;
    }
    std::vector<char> tampon(static_cast<size_t>(n) + 1);
    std::vsnprintf(tampon.data(), tampon.size(), format, args);
    va_end(args);

    Machine& m = machine();
    Segment seg;
    seg.commencer(m);
    for (char ch : plat::utf8_vers_cp437(tampon.data())) {
        auto c = static_cast<uint8_t>(ch);
        if (c == '\n' || c == '\r' || c == '\t') {
            seg.noter();
            if (c == '\n') {
                nouvelle_ligne(m);
            } else if (c == '\r') {
                m.curseur_col = 0;
            } else if ((m.curseur_col = (m.curseur_col / 8 + 1) * 8) >= colonnes()) {
                nouvelle_ligne(m);
            }
            seg.commencer(m);
            continue;
        }
        int ligne = m.curseur_ligne;
        if (graphique()) seg.texte += static_cast<char>(c);
        ecrire_caractere(m, c);
        if (m.curseur_ligne != ligne || m.curseur_col == 0) {
            seg.noter();
            seg.commencer(m);
        }
    }
    seg.noter();
    return n;
}

int16_t scanf_d(int lo, int hi) {
    Machine& m = machine();
    std::string& reste = m.reste_ligne;
    bool tape_ici = false; // whether the line being read was typed for this read
    for (;;) {
        size_t debut = reste.find_first_not_of(" \t\n");
        if (debut == std::string::npos) {
            reste = lire_ligne();
            tape_ici = true;
            continue;
        }
        reste.erase(0, debut);
        size_t i = 0;
        bool negatif = false;
        if (reste[i] == '+' || reste[i] == '-') negatif = reste[i++] == '-';
        long long valeur = 0;
        size_t chiffres = 0;
        while (i < reste.size() && reste[i] >= '0' && reste[i] <= '9') {
            if (valeur < 1'000'000'000) valeur = valeur * 10 + (reste[i] - '0');
            ++i, ++chiffres;
        }
        if (negatif) valeur = -valeur;
        if (chiffres > 0 && valeur >= lo && valeur <= hi) {
            reste.erase(0, i);
            return static_cast<int16_t>(valeur);
        }
        // Not a number, or out of range: the rest of the line goes with it.
        reste.clear();
        if (tape_ici) effacer_echo();
    }
}

int rand() {
    uint32_t& graine = machine().graine;
    graine = graine * 1103515245u + 12345u;
    return static_cast<int>((graine / 65536u) % 32768u);
}

namespace {

// A picture file that opens for reading; a folder of that name is no picture.
std::FILE* ouvrir_image(const std::filesystem::path& chemin) {
    std::error_code erreur;
    if (std::filesystem::is_directory(chemin, erreur)) return nullptr;
    return std::fopen(chemin.c_str(), "rb");
}

} // namespace

std::FILE* fopen_image(const char* nom) {
    const std::string n = nom ? nom : "";
    if (!n.empty() && n.find('/') == std::string::npos && n.find("..") == std::string::npos) {
        if (std::FILE* f = ouvrir_image(n)) return f;
        for (const std::filesystem::path& d : plat::dossiers_donnees())
            if (std::FILE* f = ouvrir_image(d / n)) return f;
    }
    // The screen goes on with a black picture; the missing file is named once a run.
    if (machine().images_absentes.insert(n).second)
        std::fprintf(stderr, "simdisque: cannot read the picture %s\n", n.c_str());
    return nullptr;
}

} // namespace dos
