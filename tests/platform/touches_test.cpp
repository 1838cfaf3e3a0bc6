// The key table as a web page reaches it (KeyboardEvent.key), and the picture that every
// backend shows, with and without the text cursor.
#include "platform/dos.h"
#include "platform/image.h"
#include "platform/machine.h"
#include "platform/touches.h"
#include "platform/vga.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> codes(const plat::CodesTouche& c) {
    return {c.codes.begin(), c.codes.begin() + c.n};
}

TEST(ClavierPage, KeyboardEventKeysGiveTheProgramsCodes) {
    struct Cas {
        const char* cle;
        std::vector<int> attendus;
        const char* pourquoi;
    } cas[] = {
        {"2", {'2'}, "an AZERTY '2' (Shift held) is the digit the key types"},
        {"\xC3\xA9", {130}, "the same key without Shift types 'é', code page 437's 130"},
        {"q", {'q'}, "a letter"},
        {" ", {' '}, "space is the character, not a named key"},
        {"\xE2\x82\xAC", {'?'}, "a character code page 437 lacks is a '?', as in the window"},
        {"Enter", {13}, "Enter"},
        {"Backspace", {8}, "Backspace"},
        {"Escape", {27}, "Esc"},
        {"ArrowUp", {0, 72}, "an arrow is 0 then its scan code"},
        {"PageDown", {0, 81}, "Page Down"},
        {"F10", {0, 68}, "F10"},
        {"F11", {}, "F11 is not a key of the program"},
        {"Shift", {}, "a modifier alone"},
        {"Dead", {}, "a dead key waiting for its letter"},
        {"Unidentified", {}, "a key the browser cannot name"},
        {"ab", {}, "two characters are no single key"},
        {"", {}, "nothing"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(codes(plat::codes_page(c.cle)), c.attendus) << c.pourquoi;
}

TEST(ClavierPage, EveryNamedKeyIsTheSameKeyInTheScriptAndInThePage) {
    for (const plat::DescriptionTouche& d : plat::table_touches) {
        plat::Config config;
        config.script_touches = "<" + std::string(d.script) + ">#";
        plat::reset(config);
        std::vector<int> lus;
        for (int c = dos::getch(); c != '#'; c = dos::getch())
            lus.push_back(c);
        EXPECT_EQ(lus, codes(plat::codes_page(d.page))) << d.script << " / " << d.page;
    }
    plat::reset(plat::Config{});
}

TEST(ImageEcran, TheTextCursorUnderlinesItsCellsTwoBottomRows) {
    // Cell (3, 2) holds source rows 16 to 23; rows 22 and 23 are the picture's rows 53 to 57
    // (200 rows stretched to 480), columns 24 to 31. The cursor is light grey on black.
    plat::reset(plat::Config{});
    dos::gotoxy(4, 3);
    std::vector<uint32_t> image(plat::pixels_image);
    const std::span<uint32_t, plat::pixels_image> vue(image.data(), plat::pixels_image);
    auto pixel = [&](int x, int y) { return image[static_cast<size_t>(y * 640 + x)]; };
    const uint32_t gris = 0xFFAAAAAAu, noir = 0xFF000000u;

    plat::dessiner_image(vue, plat::format_argb, true);
    for (int y = 53; y <= 57; ++y)
        for (int x = 24; x <= 31; ++x)
            ASSERT_EQ(pixel(x, y), gris) << x << "," << y;
    for (int x : {23, 32})
        EXPECT_EQ(pixel(x, 55), noir) << x;
    for (int y : {52, 58})
        EXPECT_EQ(pixel(28, y), noir) << y;

    plat::dessiner_image(vue, plat::format_argb, false);
    EXPECT_EQ(pixel(28, 55), noir);
}

TEST(ImageEcran, TheCanvasFormatPutsRedInTheFirstByte) {
    // Colour register 4 is red (42, 0, 0): 170 in the red byte, which a canvas's ImageData
    // reads first, and in bits 16 to 23 of SDL's ARGB word.
    plat::reset(plat::Config{});
    vga::int10_mode(0x13);
    vga::video_buffer()[0] = 4;
    std::vector<uint32_t> image(plat::pixels_image);
    const std::span<uint32_t, plat::pixels_image> vue(image.data(), plat::pixels_image);
    plat::dessiner_image(vue, plat::format_rgba, false);
    const auto* octets = reinterpret_cast<const uint8_t*>(image.data());
    EXPECT_EQ((std::vector<int>{octets[0], octets[1], octets[2], octets[3]}),
              (std::vector<int>{170, 0, 0, 255}));
    plat::dessiner_image(vue, plat::format_argb, false);
    EXPECT_EQ(image[0], 0xFFAA0000u);
    EXPECT_EQ(image[641], 0xFFAA0000u); // the frame-buffer pixel is 2 wide and 2.4 high
    EXPECT_EQ(image[2], 0xFF000000u);
}

} // namespace
