// What the graphics tests share: a fresh headless machine in mode 13h, and ways to look
// at its frame buffer and colour registers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "platform/machine.h"
#include "platform/vga.h"

class MachineGfx : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::reset(plat::Config{});
        GFX_MODE(0x13);
    }
};

inline uint8_t* ecran() {
    return vga::video_buffer();
}

inline uint8_t pixel(int x, int y) {
    return vga::video_buffer()[y * 320 + x];
}

inline std::vector<uint8_t> copie_ecran() {
    return std::vector<uint8_t>(vga::video_buffer(), vga::video_buffer() + vga::taille_ecran);
}

inline long compter(uint8_t couleur) {
    return std::count(vga::video_buffer(), vga::video_buffer() + vga::taille_ecran, couleur);
}

// The 256 registers as three levels each, read through the ports.
inline std::array<uint8_t, 768> copie_registres() {
    std::array<uint8_t, 768> r{};
    for (int reg = 0; reg < 256; ++reg) {
        vga::outp(vga::port_dac_lecture, static_cast<uint8_t>(reg));
        for (int k = 0; k < 3; ++k)
            r[reg * 3 + k] = vga::inp(vga::port_dac_donnee);
    }
    return r;
}

inline void ecrire_registre(int reg, uint8_t r, uint8_t g, uint8_t b) {
    RGB_color c{r, g, b};
    GFX_ECRIRECOULEUR_REG(static_cast<int16_t>(reg), &c);
}

inline RGB_color lire_registre(int reg) {
    RGB_color c{};
    GFX_LIRECOULEUR_REG(static_cast<int16_t>(reg), &c);
    return c;
}

inline bool operator==(const RGB_color& a, const RGB_color& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
