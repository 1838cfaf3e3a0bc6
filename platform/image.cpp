// The 640x480 picture of the screen, shared by the backends.
#include "platform/image.h"

#include "platform/interne.h"

#include <algorithm>
#include <array>

namespace plat {

namespace {

uint32_t mot(FormatPixel f, uint8_t r, uint8_t g, uint8_t b) {
    return f.opaque | uint32_t{r} << f.decalage_rouge | uint32_t{g} << f.decalage_vert |
           uint32_t{b} << f.decalage_bleu;
}

using Ligne = std::array<uint32_t, image_largeur>;

// One row of the 320x200 frame buffer, each pixel twice.
void ligne_graphique(const Machine& m, const std::array<uint32_t, 256>& couleurs, int sy,
                     Ligne& ligne) {
    const uint8_t* src = m.ecran.data() + static_cast<std::size_t>(sy) * vga::largeur_px;
    for (std::size_t x = 0; x < vga::largeur_px; ++x)
        ligne[2 * x] = ligne[2 * x + 1] = couleurs[src[x]];
}

// One pixel row of the 80x25 text screen: row sy % 8 of the glyphs of cell row sy / 8.
void ligne_texte(const Machine& m, const std::array<uint32_t, 16>& couleurs, bool curseur, int sy,
                 Ligne& ligne) {
    const uint8_t* police = vga::police_cp437();
    const int l = sy / 8, y = sy % 8;
    for (int c = 0; c < 80; ++c) {
        const uint16_t cellule = m.cellules[static_cast<std::size_t>(l * 80 + c)];
        const uint8_t bits = police[(cellule & 0xFF) * 8 + y];
        const uint32_t avant = couleurs[(cellule >> 8) & 0x0F];
        const uint32_t fond = couleurs[(cellule >> 12) & 0x07]; // bit 7 is blink, not shown
        // The cursor: the cell's two bottom rows in its foreground colour.
        const bool souligne = curseur && l == m.curseur_ligne && c == m.curseur_col && y >= 6;
        for (int x = 0; x < 8; ++x)
            ligne[static_cast<std::size_t>(c * 8 + x)] =
                souligne || (bits & (0x80 >> x)) ? avant : fond;
    }
}

} // namespace

void dessiner_image(std::span<uint32_t, pixels_image> image, FormatPixel format, bool curseur) {
    const Machine& m = machine();
    const bool graphique = m.mode == 0x13;
    std::array<uint32_t, 256> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = mot(format, niveau_8bits(m.dac[i][0]), niveau_8bits(m.dac[i][1]),
                         niveau_8bits(m.dac[i][2]));
    std::array<uint32_t, 16> texte{};
    const auto couleurs = couleurs_texte();
    for (std::size_t i = 0; i < texte.size(); ++i)
        texte[i] = mot(format, couleurs[i][0], couleurs[i][1], couleurs[i][2]);

    Ligne ligne{};
    int derniere = -1;
    for (int y = 0; y < image_hauteur; ++y) {
        const int sy = y * vga::hauteur_px / image_hauteur;
        if (sy != derniere) {
            if (graphique)
                ligne_graphique(m, palette, sy, ligne);
            else
                ligne_texte(m, texte, curseur, sy, ligne);
            derniere = sy;
        }
        std::copy(ligne.begin(), ligne.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(y) * image_largeur);
    }
}

std::vector<uint8_t> image_ecran_rgb() {
    std::vector<uint32_t> mots(pixels_image);
    dessiner_image(std::span<uint32_t, pixels_image>(mots.data(), pixels_image), format_rgba,
                   false);
    std::vector<uint8_t> rgb(pixels_image * 3);
    for (std::size_t i = 0; i < pixels_image; ++i) {
        rgb[i * 3] = static_cast<uint8_t>(mots[i] >> format_rgba.decalage_rouge);
        rgb[i * 3 + 1] = static_cast<uint8_t>(mots[i] >> format_rgba.decalage_vert);
        rgb[i * 3 + 2] = static_cast<uint8_t>(mots[i] >> format_rgba.decalage_bleu);
    }
    return rgb;
}

} // namespace plat
