// Reads back the PNG files that our writer makes (stored deflate blocks only), checking
// every CRC and the Adler-32 on the way, so that a test can hold pixels against pixels.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace essai {

struct ImagePng {
    int largeur = 0, hauteur = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* pixel(int x, int y) const {
        return &rgb[(size_t(y) * size_t(largeur) + size_t(x)) * 3];
    }
};

inline uint32_t crc_bit_a_bit(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline uint32_t lire32(const std::vector<uint8_t>& v, size_t i) {
    return uint32_t(v.at(i)) << 24 | uint32_t(v.at(i + 1)) << 16 | uint32_t(v.at(i + 2)) << 8 |
           v.at(i + 3);
}

inline ImagePng decoder_png(const std::vector<uint8_t>& f) {
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size() < 8 || !std::equal(signature, signature + 8, f.begin()))
        throw std::runtime_error("not a PNG");
    ImagePng img;
    std::vector<uint8_t> z;
    for (size_t i = 8; i < f.size();) {
        uint32_t n = lire32(f, i);
        std::string type(f.begin() + long(i) + 4, f.begin() + long(i) + 8);
        if (crc_bit_a_bit(&f[i + 4], n + 4) != lire32(f, i + 8 + n))
            throw std::runtime_error("bad CRC in " + type);
        if (type == "IHDR") {
            img.largeur = int(lire32(f, i + 8));
            img.hauteur = int(lire32(f, i + 12));
            if (f[i + 16] != 8 || f[i + 17] != 2) throw std::runtime_error("not 8-bit RGB");
        } else if (type == "IDAT") {
            z.insert(z.end(), f.begin() + long(i) + 8, f.begin() + long(i) + 8 + n);
        }
        i += 12 + n;
    }
    std::vector<uint8_t> brut;
    size_t p = 2;
    for (bool dernier = false; !dernier;) {
        dernier = z.at(p) & 1;
        if ((z.at(p) >> 1) != 0) throw std::runtime_error("not a stored block");
        size_t n = z.at(p + 1) | size_t(z.at(p + 2)) << 8;
        if ((n ^ 0xFFFF) != (z.at(p + 3) | size_t(z.at(p + 4)) << 8))
            throw std::runtime_error("bad LEN/NLEN");
        brut.insert(brut.end(), z.begin() + long(p) + 5, z.begin() + long(p + 5 + n));
        p += 5 + n;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t o : brut)
        a = (a + o) % 65521, b = (b + a) % 65521;
    if (lire32(z, p) != (b << 16 | a)) throw std::runtime_error("bad Adler-32");
    size_t ligne = size_t(img.largeur) * 3 + 1;
    if (brut.size() != ligne * size_t(img.hauteur)) throw std::runtime_error("wrong data size");
    for (int y = 0; y < img.hauteur; ++y) {
        if (brut[size_t(y) * ligne] != 0) throw std::runtime_error("filtered row");
        img.rgb.insert(img.rgb.end(), brut.begin() + long(size_t(y) * ligne + 1),
                       brut.begin() + long(size_t(y + 1) * ligne));
    }
    return img;
}

inline ImagePng lire_png(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    if (!f) throw std::runtime_error("cannot open " + chemin);
    return decoder_png(std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {}));
}

} // namespace essai
