// The PCX loader: a 256-colour 320x200 picture decoded straight into display memory,
// then its palette into the colour registers.
#include <cstdio>
#include <memory>

#include "gfx/gfx.h"
#include "gfx/pcx.h"
#include "platform/dos.h"
#include "platform/vga.h"

namespace {

constexpr int taille_entete = 128;
constexpr long taille_palette = 768;

// One byte of the stream; a stream that has ended (or failed) gives FFh, so a short
// file shows its missing pixels in colour 255 and its missing levels at full brightness.
uint8_t lire_octet(std::FILE* fichier) {
    const int octet = std::fgetc(fichier);
    return octet == EOF ? 0xFF : static_cast<uint8_t>(octet);
}

struct FermerFichier {
    void operator()(std::FILE* fichier) const { std::fclose(fichier); }
};

} // namespace

void PCX_DECODER(std::FILE* fichier, uint8_t* ecran, RGB_palette_ptr la_palette) {
    for (int i = 0; i < taille_entete; ++i)
        lire_octet(fichier);

    // Runs may cross line ends; a run that would pass the last pixel stops there.
    int pixel = 0;
    while (pixel < vga::taille_ecran) {
        const uint8_t b = lire_octet(fichier);
        if (b < 0xC0) {
            ecran[pixel++] = b;
            continue;
        }
        int nombre = b - 0xC0; // 0 to 63; a count of 0 still uses up its colour byte
        const uint8_t couleur = lire_octet(fichier);
        if (nombre > vga::taille_ecran - pixel) nombre = vga::taille_ecran - pixel;
        for (; nombre > 0; --nombre)
            ecran[pixel++] = couleur;
    }

    // The palette is the last 768 bytes, wherever the decoding stopped (the 0Ch
    // before it is not looked at). A stream shorter than that cannot seek there; it has
    // then always been read to its end by the decoding (64000 pixels take more bytes
    // than it holds), so every level reads FFh.
    std::fseek(fichier, -taille_palette, SEEK_END);
    for (int reg = 0; reg < 256; ++reg) {
        la_palette->colors[reg].red = static_cast<uint8_t>(lire_octet(fichier) >> 2);
        la_palette->colors[reg].green = static_cast<uint8_t>(lire_octet(fichier) >> 2);
        la_palette->colors[reg].blue = static_cast<uint8_t>(lire_octet(fichier) >> 2);
    }
    la_palette->start_reg = 0;
    la_palette->end_reg = 255;
}

void PCX_CHARGERPALETTE(RGB_palette_ptr la_palette) {
    for (int16_t reg = 0; reg <= 255; ++reg)
        GFX_ECRIRECOULEUR_REG(reg, &la_palette->colors[reg]);
}

int16_t PCX_BALANCEDIRECT(const char* nomfichier) {
    RGB_palette palette{};
    {
        std::unique_ptr<std::FILE, FermerFichier> fichier(dos::fopen_image(nomfichier));
        if (!fichier) return 0;
        // Straight into display memory: there is no image buffer.
        PCX_DECODER(fichier.get(), vga::video_buffer(), &palette);
    } // closed before the registers change, and on every way out
    // Only now does the picture change from the colours loaded before to its own.
    PCX_CHARGERPALETTE(&palette);
    return 1;
}
