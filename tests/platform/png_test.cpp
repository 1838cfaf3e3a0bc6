// The PNG writer, read back through libpng: each kind of pixels keeps its colours, the rows
// are compressed, and a size or colour that does not fit is refused before anything is
// written.
#include "platform/png.h"
#include "tests/platform/png_lecture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A 7x5 picture whose every pixel differs from its neighbours, so that a row shifted,
// swapped or filtered wrongly shows.
uint8_t niveau(int x, int y, int canal) {
    return static_cast<uint8_t>(x * 37 + y * 91 + canal * 53);
}

struct CasImage {
    const char* nom;
    std::function<std::vector<uint8_t>()> encoder;
    std::function<std::vector<uint8_t>(int x, int y)> attendu; // RGB of each pixel
};

TEST(png, each_kind_of_pixels_reads_back_the_same) {
    constexpr int l = 7, h = 5;
    std::vector<uint8_t> rgb, rgba, indices, palette;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            for (int c = 0; c < 3; ++c)
                rgb.push_back(niveau(x, y, c));
            for (int c = 0; c < 4; ++c)
                rgba.push_back(c == 3 ? 255 : niveau(x, y, c));
            indices.push_back(static_cast<uint8_t>((x + 3 * y) % 11));
        }
    for (int i = 0; i < 11; ++i)
        palette.insert(palette.end(), {niveau(i, 0, 0), niveau(i, 1, 1), niveau(i, 2, 2)});
    const CasImage cas[] = {
        {"rgb", [&] { return plat::encoder_png(l, h, rgb); },
         [&](int x, int y) {
             return std::vector<uint8_t>{niveau(x, y, 0), niveau(x, y, 1), niveau(x, y, 2)};
         }},
        {"rgba opaque", [&] { return plat::encoder_png_rgba(l, h, rgba); },
         [&](int x, int y) {
             return std::vector<uint8_t>{niveau(x, y, 0), niveau(x, y, 1), niveau(x, y, 2)};
         }},
        {"palette of 11", [&] { return plat::encoder_png_palette(l, h, indices, palette); },
         [&](int x, int y) {
             const size_t i = static_cast<size_t>((x + 3 * y) % 11) * 3;
             return std::vector<uint8_t>{palette[i], palette[i + 1], palette[i + 2]};
         }},
    };
    for (const CasImage& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::vector<uint8_t> png = c.encoder();
        EXPECT_EQ(png, c.encoder()) << "the same pixels give the same bytes";
        const essai::ImagePng lue = essai::decoder_png(png);
        ASSERT_EQ(lue.largeur, l);
        ASSERT_EQ(lue.hauteur, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < l; ++x) {
                const uint8_t* p = lue.pixel(x, y);
                EXPECT_EQ(std::vector<uint8_t>(p, p + 3), c.attendu(x, y)) << x << "," << y;
            }
    }
}

TEST(png, a_screen_of_one_colour_is_compressed) {
    const std::vector<uint8_t> bleu(640 * 480 * 3, 170);
    const std::vector<uint8_t> png = plat::encoder_png(640, 480, bleu);
    EXPECT_LT(png.size(), 640u * 480 * 3 / 100);
    EXPECT_EQ(essai::decoder_png(png).rgb, bleu);
}

TEST(png, pixels_that_do_not_fit_the_size_are_refused) {
    const std::vector<uint8_t> six(6, 0), deux_couleurs = {0, 0, 0, 255, 255, 255};
    const std::vector<uint8_t> index_2 = {0, 1, 2, 1, 0, 1};
    const struct {
        const char* nom;
        std::function<void()> encoder;
    } cas[] = {
        {"rgb: one pixel short",
         [&] {
             plat::encoder_png(3, 1, {0, 0, 0, 0, 0, 0});
         }},
        {"rgb: no pixel at all", [&] { plat::encoder_png(0, 0, {}); }},
        {"rgb: negative width", [&] { plat::encoder_png(-2, -1, six); }},
        {"rgba: pixels given as rgb", [&] { plat::encoder_png_rgba(2, 1, six); }},
        {"palette: index past its end",
         [&] { plat::encoder_png_palette(3, 2, index_2, deux_couleurs); }},
        {"palette: empty", [&] { plat::encoder_png_palette(3, 2, six, {}); }},
        {"palette: a colour cut short",
         [&] {
             plat::encoder_png_palette(3, 2, six, {1, 2, 3, 4});
         }},
        {"palette: 257 colours",
         [&] { plat::encoder_png_palette(3, 2, six, std::vector<uint8_t>(257 * 3)); }},
    };
    for (const auto& c : cas)
        EXPECT_THROW(c.encoder(), std::invalid_argument) << c.nom;
}

} // namespace
