// Code page 437, the PC's character set, against Unicode: the console stores code page
// 437, the program's sources and the dumps speak UTF-8.
#include "platform/interne.h"

namespace plat {

namespace {

// The upper half of code page 437 (128-255) as Unicode code points.
constexpr uint16_t haut_437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The symbols the PC draws for codes 1-31 (0 is blank) and for 127, the house.
constexpr uint16_t symboles_437[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr uint16_t maison_437 = 0x2302;

void ajouter_utf8(std::string& s, uint32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

uint32_t cp437_vers_unicode(uint8_t c) {
    if (c == 0) return 0;
    if (c < 0x20) return symboles_437[c];
    if (c == 0x7F) return maison_437;
    if (c < 0x80) return c;
    return haut_437[c - 0x80];
}

// ASCII, controls included, stands for itself; the symbols' code points give codes 1-31 and 127.
int unicode_vers_cp437(uint32_t code) {
    if (code < 0x80) return static_cast<int>(code);
    for (int i = 0; i < 128; ++i)
        if (haut_437[i] == code) return 0x80 + i;
    for (int i = 1; i < 32; ++i)
        if (symboles_437[i] == code) return i;
    if (code == maison_437) return 0x7F;
    return -1;
}

std::string utf8_vers_cp437(const std::string& utf8) {
    std::string sortie;
    size_t i = 0;
    while (i < utf8.size()) {
        auto o = static_cast<uint8_t>(utf8[i]);
        uint32_t code = o;
        size_t suite = 0;
        if (o >= 0xF0) {
            code = o & 0x07u;
            suite = 3;
        } else if (o >= 0xE0) {
            code = o & 0x0Fu;
            suite = 2;
        } else if (o >= 0xC0) {
            code = o & 0x1Fu;
            suite = 1;
        } else if (o >= 0x80) {
            ++i; // a stray continuation byte
            continue;
        }
        ++i;
        for (size_t k = 0; k < suite && i < utf8.size(); ++k, ++i)
            code = (code << 6) | (static_cast<uint8_t>(utf8[i]) & 0x3Fu);
        int c = unicode_vers_cp437(code);
        sortie += static_cast<char>(c < 0 ? '?' : c);
    }
    return sortie;
}

std::string cp437_vers_utf8(const std::string& cp437) {
    std::string s;
    for (char c : cp437)
        ajouter_utf8(s, cp437_vers_unicode(static_cast<uint8_t>(c)));
    return s;
}

} // namespace plat
