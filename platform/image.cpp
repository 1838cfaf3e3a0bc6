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
    dessiner_image(image, format, curseur, ecran_entier);
}

void dessiner_image(std::span<uint32_t, pixels_image> image, FormatPixel format, bool curseur,
                    Bande sources) {
    const int y_debut = ligne_image(std::clamp(sources.premiere, 0, vga::hauteur_px));
    const int y_fin = ligne_image(std::clamp(sources.fin, 0, vga::hauteur_px));
    if (y_debut >= y_fin) return;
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
    for (int y = y_debut; y < y_fin; ++y) {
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

Bande SuiviImage::changements(bool curseur) {
    const Machine& m = machine();
    const bool graphique = m.mode == 0x13;
    Bande b;
    auto ajouter = [&b](int premiere, int fin) {
        if (b.vide()) {
            b = {premiere, fin};
        } else {
            b.premiere = std::min(b.premiere, premiere);
            b.fin = std::max(b.fin, fin);
        }
    };
    if (!montre_ || m.mode != mode_ || m.dac != dac_) {
        b = ecran_entier;
    } else if (graphique) {
        for (int sy = 0; sy < vga::hauteur_px; ++sy) {
            const auto debut = static_cast<std::ptrdiff_t>(sy) * vga::largeur_px;
            if (!std::equal(m.ecran.begin() + debut, m.ecran.begin() + debut + vga::largeur_px,
                            ecran_.begin() + debut))
                ajouter(sy, sy + 1);
        }
    } else {
        for (int l = 0; l < 25; ++l) {
            const auto debut = static_cast<std::ptrdiff_t>(l) * 80;
            if (!std::equal(m.cellules.begin() + debut, m.cellules.begin() + debut + 80,
                            cellules_.begin() + debut))
                ajouter(l * 8, l * 8 + 8);
        }
        // The cursor takes its cell's two bottom rows: where it was and where it is now.
        if (curseur != curseur_ || m.curseur_col != curseur_col_ ||
            m.curseur_ligne != curseur_ligne_) {
            if (curseur_) ajouter(curseur_ligne_ * 8, curseur_ligne_ * 8 + 8);
            if (curseur) ajouter(m.curseur_ligne * 8, m.curseur_ligne * 8 + 8);
        }
    }
    montre_ = true;
    mode_ = m.mode;
    dac_ = m.dac;
    if (graphique) {
        ecran_ = m.ecran;
    } else {
        cellules_ = m.cellules;
    }
    curseur_ = curseur;
    curseur_col_ = m.curseur_col;
    curseur_ligne_ = m.curseur_ligne;
    return b;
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
