// The key table as a web page reaches it (KeyboardEvent.key), and the picture that every
// backend shows, with and without the text cursor.
#include "platform/dos.h"
#include "platform/image.h"
#include "platform/machine.h"
#include "platform/touches.h"
#include "platform/vga.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<int> codes(const plat::CodesTouche& c) {
    return {c.codes.begin(), c.codes.begin() + c.n};
}

TEST(clavier_page, keyboard_event_keys_give_the_programs_codes) {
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

TEST(clavier_page, every_named_key_is_the_same_key_in_the_script_and_in_the_page) {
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

TEST(image_ecran, the_text_cursor_underlines_its_cells_two_bottom_rows) {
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

TEST(image_ecran, the_canvas_format_puts_red_in_the_first_byte) {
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

TEST(image_ecran, a_band_redraws_only_the_picture_rows_its_screen_rows_make) {
    // 200 rows stretched to 480: screen row 1 starts at picture row 3, row 57 makes rows 137
    // to 139, the last row makes 478 and 479.
    EXPECT_EQ(plat::ligne_image(0), 0);
    EXPECT_EQ(plat::ligne_image(1), 3);
    EXPECT_EQ(plat::ligne_image(57), 137);
    EXPECT_EQ(plat::ligne_image(58), 140);
    EXPECT_EQ(plat::ligne_image(199), 478);
    EXPECT_EQ(plat::ligne_image(200), 480);

    struct Cas {
        uint8_t mode;
        plat::Bande bande;
        int y_debut, y_fin; // the picture rows drawn
    } cas[] = {
        {0x13, {57, 58}, 137, 140}, {0x13, {199, 200}, 478, 480}, {0x13, {-5, 3}, 0, 8},
        {0x13, {10, 10}, 0, 0},     {0x13, {0, 200}, 0, 480},     {0x03, {16, 24}, 39, 58},
    };
    constexpr uint32_t temoin = 0x12345678u;
    for (const Cas& c : cas) {
        plat::reset(plat::Config{});
        vga::int10_mode(c.mode);
        for (int i = 0; i < vga::taille_ecran; ++i)
            vga::video_buffer()[i] = static_cast<uint8_t>(i % 251);
        dos::printf("%s", "Disque 1 Disque 2 Disque 3\n");
        std::vector<uint32_t> entiere(plat::pixels_image), bande(plat::pixels_image, temoin);
        plat::dessiner_image(std::span<uint32_t, plat::pixels_image>(entiere), plat::format_rgba,
                             false);
        plat::dessiner_image(std::span<uint32_t, plat::pixels_image>(bande), plat::format_rgba,
                             false, c.bande);
        for (int y = 0; y < plat::image_hauteur; ++y) {
            const bool dessinee = y >= c.y_debut && y < c.y_fin;
            for (int x = 0; x < plat::image_largeur; x += 7) {
                const auto i = static_cast<size_t>(y * plat::image_largeur + x);
                ASSERT_EQ(bande[i], dessinee ? entiere[i] : temoin)
                    << "band " << c.bande.premiere << "-" << c.bande.fin << " at " << x << "," << y;
            }
        }
    }
}

TEST(image_ecran, the_tracker_reports_the_screen_rows_changed_since_the_last_picture) {
    plat::reset(plat::Config{});
    vga::int10_mode(0x13);
    plat::SuiviImage suivi;
    auto poser = [](int x, int y, uint8_t c) { vga::video_buffer()[y * 320 + x] = c; };
    struct Etape {
        const char* quoi;
        std::function<void()> faire;
        bool curseur;
        plat::Bande attendue;
    } etapes[] = {
        {"the first picture is the whole screen", [] {}, false, plat::ecran_entier},
        {"nothing changed", [] {}, false, {}},
        {"one pixel", [&] { poser(5, 57, 9); }, false, {57, 58}},
        {"a pixel set to what it was", [&] { poser(5, 57, 9); }, false, {}},
        {"two rows far apart: the band between them",
         [&] { poser(0, 3, 1), poser(319, 150, 1); },
         false,
         {3, 151}},
        {"a colour register changed",
         [] {
             vga::outp(vga::port_dac_ecriture, 7);
             for (int k = 0; k < 3; ++k)
                 vga::outp(vga::port_dac_donnee, 1);
         },
         false, plat::ecran_entier},
        {"the cursor does not show in mode 13h", [] {}, false, {}},
        {"a mode switch", [] { vga::int10_mode(0x03); }, false, plat::ecran_entier},
        {"a character in the fifth text row",
         [] { dos::gotoxy(1, 5), dos::printf("x"); },
         false,
         {32, 40}},
        {"the cursor comes on in its cell", [] {}, true, {32, 40}},
        {"the cursor moves two rows down", [] { dos::gotoxy(2, 7); }, true, {32, 56}},
        {"the cursor goes off", [] {}, false, {48, 56}},
    };
    for (const Etape& e : etapes) {
        e.faire();
        EXPECT_EQ(suivi.changements(e.curseur), e.attendue) << e.quoi;
    }
    plat::reset(plat::Config{});
}

} // namespace
