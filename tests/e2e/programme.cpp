#include "tests/e2e/programme.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

dossier::dossier() {
    std::string modele = (std::filesystem::temp_directory_path() / "simdisque-e2e-XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    chemin = modele;
}

dossier::~dossier() {
    std::error_code ignore;
    std::filesystem::remove_all(chemin, ignore);
}

std::filesystem::path attendus() {
    return SIMDISQUE_E2E_DIR "/expected";
}

std::filesystem::path scripts() {
    return SIMDISQUE_E2E_DIR "/scripts";
}

std::filesystem::path programme() {
    return SIMDISQUE_PROGRAMME;
}

std::string lire(const std::filesystem::path& fichier) {
    std::ifstream entree(fichier, std::ios::binary);
    std::ostringstream contenu;
    contenu << entree.rdbuf();
    return contenu.str();
}

std::vector<std::filesystem::path> execution::textes() const {
    std::vector<std::filesystem::path> liste;
    for (const auto& f : std::filesystem::directory_iterator(dumps)) {
        if (f.path().extension() == ".txt") liste.push_back(f.path());
    }
    std::sort(liste.begin(), liste.end());
    return liste;
}

std::string execution::texte(int numero) const {
    char nom[16];
    std::snprintf(nom, sizeof nom, "%04d.txt", numero);
    return lire(dumps / nom);
}

namespace {

std::string entre_guillemets(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'')
            r += "'\\''";
        else
            r += c;
    }
    return r + "'";
}

} // namespace

execution lancer(const std::string& script, const dossier& ici,
                 const std::map<std::string, std::string>& environnement,
                 const std::vector<std::string>& arguments) {
    execution e;
    e.dumps = ici.chemin / "dumps";
    std::filesystem::create_directories(e.dumps);
    const std::filesystem::path vide = ici.chemin / "cwd";
    std::filesystem::create_directories(vide);

    std::string commande = "cd " + entre_guillemets(vide.string()) + " && env";
    std::map<std::string, std::string> env = {
        {"SIMDISQUE_VIDEO", "headless"},
        {"SIMDISQUE_KEYS", (scripts() / script).string()},
        {"SIMDISQUE_DUMP", e.dumps.string()},
    };
    for (const auto& [nom, valeur] : environnement)
        env[nom] = valeur;
    for (const auto& [nom, valeur] : env)
        commande += " " + nom + "=" + entre_guillemets(valeur);
    const std::filesystem::path erreurs = ici.chemin / "stderr.txt";
    const std::filesystem::path sortie = ici.chemin / "stdout.txt";
    commande += " " + entre_guillemets(programme().string());
    for (const std::string& a : arguments)
        commande += " " + entre_guillemets(a);
    commande +=
        " >" + entre_guillemets(sortie.string()) + " 2>" + entre_guillemets(erreurs.string());
    const int brut = std::system(commande.c_str());
    e.statut = WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
    e.erreurs = lire(erreurs);
    e.sortie = lire(sortie);
    return e;
}

std::array<uint8_t, 3> image::pixel(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * largeur + x);
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

namespace {

uint32_t grand_boutien(const std::string& s, std::size_t i) {
    return (uint32_t{static_cast<uint8_t>(s[i])} << 24) |
           (uint32_t{static_cast<uint8_t>(s[i + 1])} << 16) |
           (uint32_t{static_cast<uint8_t>(s[i + 2])} << 8) |
           uint32_t{static_cast<uint8_t>(s[i + 3])};
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

} // namespace

// Our PNG writer stores its deflate blocks uncompressed: that is all this reads.
image lire_png(const std::filesystem::path& fichier) {
    image img;
    const std::string s = lire(fichier);
    if (s.size() < 8 || s.compare(1, 3, "PNG") != 0) return img;
    std::string zlib;
    int largeur = 0, hauteur = 0;
    for (std::size_t i = 8; i + 8 <= s.size();) {
        const uint32_t longueur = grand_boutien(s, i);
        const std::string type = s.substr(i + 4, 4);
        if (i + 12 + longueur > s.size()) return img;
        if (type == "IHDR") {
            largeur = static_cast<int>(grand_boutien(s, i + 8));
            hauteur = static_cast<int>(grand_boutien(s, i + 12));
            if (s[i + 16] != 8 || s[i + 17] != 2) return img; // not 8-bit RGB
        }
        if (type == "IDAT") zlib += s.substr(i + 8, longueur);
        i += 12 + longueur;
    }
    std::string brut;
    for (std::size_t i = 2; i + 5 <= zlib.size();) {
        const auto entete = static_cast<uint8_t>(zlib[i]);
        if ((entete & 0x06) != 0) return img; // a compressed block
        const std::size_t n = static_cast<uint8_t>(zlib[i + 1]) |
                              (static_cast<std::size_t>(static_cast<uint8_t>(zlib[i + 2])) << 8);
        brut += zlib.substr(i + 5, n);
        i += 5 + n;
        if (entete & 1) break;
    }
    const std::size_t ligne = 3 * static_cast<std::size_t>(largeur);
    if (brut.size() < (ligne + 1) * hauteur) return img;
    img.rgb.assign(ligne * hauteur, 0);
    for (int y = 0; y < hauteur; y++) {
        const auto filtre = static_cast<uint8_t>(brut[y * (ligne + 1)]);
        for (std::size_t x = 0; x < ligne; x++) {
            const int v = static_cast<uint8_t>(brut[y * (ligne + 1) + 1 + x]);
            const int a = x >= 3 ? img.rgb[y * ligne + x - 3] : 0;
            const int b = y > 0 ? img.rgb[(y - 1) * ligne + x] : 0;
            const int c = x >= 3 && y > 0 ? img.rgb[(y - 1) * ligne + x - 3] : 0;
            int p = 0;
            switch (filtre) {
            case 0:
                p = 0;
                break;
            case 1:
                p = a;
                break;
            case 2:
                p = b;
                break;
            case 3:
                p = (a + b) / 2;
                break;
            case 4:
                p = paeth(a, b, c);
                break;
            default:
                return image{};
            }
            img.rgb[y * ligne + x] = static_cast<uint8_t>(v + p);
        }
    }
    img.largeur = largeur;
    img.hauteur = hauteur;
    return img;
}

} // namespace e2e
