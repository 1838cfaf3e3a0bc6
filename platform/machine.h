// The emulated machine behind vga.h and dos.h, and the two backends that show it.
//
// One machine per process. A test resets it to a known state with reset(); the
// program starts it from its environment with demarrer_depuis_environnement().
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// Window is the backend a person sees: the SDL window, or in the web build the page's canvas.
enum class Backend { Headless, Window };

struct Config {
    Backend backend = Backend::Headless;
    std::string script_touches;          // key script text (headless); empty: no keys
    std::filesystem::path dossier_dumps; // empty: no dumps
    int largeur_fenetre = 960;           // the window's first size (window)
    int hauteur_fenetre = 720;
};

// Puts the machine back to power-on state with this backend: mode 3, cleared screens,
// default palette, clock at 0, no keys, the generator unseeded, no dumps written yet.
void reset(const Config& config);

// What the program's own executable uses: SIMDISQUE_VIDEO (headless|window, default
// window), SIMDISQUE_KEYS (key script file) and SIMDISQUE_DUMP (dump folder).
void demarrer_depuis_environnement();

// Thrown by any platform call when the program must end at once: the window was
// closed (status 0), or a headless run waited for a key after its script (status 3).
struct ArretProgramme : std::runtime_error {
    int statut;
    explicit ArretProgramme(int s, const std::string& pourquoi)
        : std::runtime_error(pourquoi), statut(s) {}
};

// Called once when the program has ended normally: writes the last dump (headless),
// or keeps the last screen in the window until a key or the window's close.
void fin_programme();

// The texts drawn on the graphic screen, for the headless text dump: the graphics
// module reports each text it draws and each full clear of the screen.
void noter_texte(int x_px, int y_px, int couleur, bool transparent, const char* texte);
void noter_effacement();

// What the screen shows now, as the text dump writes it: "mode 13h" then one line per
// text ("X Y COLOUR o|t TEXT"), or "mode 3" then the 25 rows as UTF-8.
std::string texte_ecran();
// The screen as a person sees it: 640x480 RGB, 4:3, nearest neighbour.
std::vector<uint8_t> image_ecran_rgb();
constexpr int image_largeur = 640;
constexpr int image_hauteur = 480;

// How many retraces have shown the frame buffer since reset (a retrace that finds nothing
// but a fresh clear does not show it).
unsigned long images_montrees();

// Writes DIR/NNNN.png and DIR/NNNN.txt now (no-op without a dump folder).
void ecrire_dump();

// The virtual clock in milliseconds (headless); the real one since reset (window).
double horloge_ms();

// Keys typed in by a test (headless): same syntax as the key script.
void ajouter_touches(const std::string& script);

} // namespace plat
