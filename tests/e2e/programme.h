// Runs the real simdisque program, headless with a key script or in a window, and reads
// what it left: its exit status and its screen dumps.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// A folder of its own for one run, removed at the end.
struct dossier {
    std::filesystem::path chemin;
    dossier();
    ~dossier();
    dossier(const dossier&) = delete;
    dossier& operator=(const dossier&) = delete;
};

struct execution {
    int statut = -1;
    std::filesystem::path dumps;
    std::string erreurs; // what the program wrote on stderr
    std::string sortie;  // and on stdout
    // The dumps it wrote: NNNN.txt, in order.
    std::vector<std::filesystem::path> textes() const;
    std::string texte(int numero) const;
};

// Runs the program headless from an empty current directory with the key script file
// (under tests/e2e/scripts), writing its dumps into `ici`; arguments go on its command
// line.
execution lancer(const std::string& script, const dossier& ici,
                 const std::map<std::string, std::string>& environnement = {},
                 const std::vector<std::string>& arguments = {});

std::string lire(const std::filesystem::path& fichier);
std::filesystem::path attendus();
std::filesystem::path scripts();
std::filesystem::path programme();

// A PNG written by the platform: width, height and RGB bytes.
struct image {
    int largeur = 0, hauteur = 0;
    std::vector<uint8_t> rgb;
    bool valide() const { return largeur > 0; }
    std::array<uint8_t, 3> pixel(int x, int y) const;
};
image lire_png(const std::filesystem::path& fichier);

} // namespace e2e
