// Fuzzes the PCX decoder with any bytes at all, fed through a memory stream. It decodes
// into a heap block of exactly 64000 bytes, so that AddressSanitizer catches a pixel
// stored past either end. Each input is also decoded by a plain reference reading of
// its bytes, and the pixels and the colour registers must agree with it.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/pcx.h"
#include "platform/machine.h"
#include "platform/vga.h"

namespace {

// A byte of the input, FFh past its end.
__attribute__((no_sanitize("coverage"))) uint8_t octet(const uint8_t* data, std::size_t size,
                                                       std::size_t i) {
    return i < size ? data[i] : 0xFF;
}

// Not instrumented: its comparisons would only slow the fuzzer, which steers by the
// decoder's.
__attribute__((no_sanitize("coverage"))) void reference(const uint8_t* data, std::size_t size,
                                                        std::vector<uint8_t>& image,
                                                        std::array<uint8_t, 768>& palette) {
    std::size_t i = 128;
    std::size_t pixel = 0;
    while (pixel < image.size()) {
        const uint8_t b = octet(data, size, i++);
        if (b < 0xC0) {
            image[pixel++] = b;
            continue;
        }
        const uint8_t couleur = octet(data, size, i++);
        for (int n = b - 0xC0; n > 0 && pixel < image.size(); --n)
            image[pixel++] = couleur;
    }
    // Shorter than its palette, the input has been read to its end by then.
    const std::size_t debut = size >= 768 ? size - 768 : size;
    for (std::size_t k = 0; k < 768; ++k)
        palette[k] = static_cast<uint8_t>(octet(data, size, debut + k) >> 2);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    plat::reset(plat::Config{});
    GFX_MODE(0x13);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> octets(data, data + size);
    std::FILE* flux = fmemopen(octets.data(), octets.size(), "r");
    if (!flux) return 0;
    std::vector<uint8_t> ecran(vga::taille_ecran);
    RGB_palette lue{};
    PCX_DECODER(flux, ecran.data(), &lue);
    std::fclose(flux);
    PCX_CHARGERPALETTE(&lue);

    std::vector<uint8_t> image(vga::taille_ecran);
    std::array<uint8_t, 768> palette{};
    reference(data, size, image, palette);
    if (image != ecran) std::abort();
    for (int reg = 0; reg < 256; ++reg) {
        RGB_color c{};
        GFX_LIRECOULEUR_REG(static_cast<int16_t>(reg), &c);
        if (c.red != palette[reg * 3] || c.green != palette[reg * 3 + 1] ||
            c.blue != palette[reg * 3 + 2])
            std::abort();
    }
    return 0;
}
