// The PNG writer: each row unfiltered, the image data in stored (uncompressed)
// deflate blocks, so no compression library is needed.
#include "platform/interne.h"

#include <array>

namespace plat {

namespace {

const std::array<uint32_t, 256>& table_crc() {
    static const std::array<uint32_t, 256> t = [] {
        std::array<uint32_t, 256> n{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            n[i] = c;
        }
        return n;
    }();
    return t;
}

uint32_t crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = table_crc()[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void mettre32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(static_cast<uint8_t>(x >> s));
}

void bloc(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& donnees) {
    mettre32(png, static_cast<uint32_t>(donnees.size()));
    size_t debut = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), donnees.begin(), donnees.end());
    mettre32(png, crc32(png.data() + debut, png.size() - debut));
}

} // namespace

std::vector<uint8_t> encoder_png(int largeur, int hauteur, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> brut; // each row: filter byte 0, then its pixels
    const size_t ligne = static_cast<size_t>(largeur) * 3;
    brut.reserve((ligne + 1) * static_cast<size_t>(hauteur));
    for (int y = 0; y < hauteur; ++y) {
        brut.push_back(0);
        auto debut = rgb.begin() + static_cast<std::ptrdiff_t>(ligne * static_cast<size_t>(y));
        brut.insert(brut.end(), debut, debut + static_cast<std::ptrdiff_t>(ligne));
    }

    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = std::min<size_t>(65535, brut.size() - pos);
        bool dernier = pos + n == brut.size();
        z.push_back(dernier ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), brut.begin() + static_cast<std::ptrdiff_t>(pos),
                 brut.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < brut.size());
    uint32_t a = 1, b = 0; // Adler-32 of the raw data
    for (uint8_t o : brut) {
        a = (a + o) % 65521;
        b = (b + a) % 65521;
    }
    mettre32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    mettre32(ihdr, static_cast<uint32_t>(largeur));
    mettre32(ihdr, static_cast<uint32_t>(hauteur));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    bloc(png, "IHDR", ihdr);
    bloc(png, "IDAT", z);
    bloc(png, "IEND", {});
    return png;
}

} // namespace plat
