#include "platform/cadre.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "platform/vga.h"
#include "tests/platform/png_lecture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Machine : public ::testing::Test {
  protected:
    void SetUp() override { plat::reset(plat::Config{}); }
};

std::string glyphe(uint8_t c) {
    std::string s;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            s += (vga::police_cp437()[c * 8 + y] & (0x80 >> x)) ? '#' : '.';
        s += '\n';
    }
    return s;
}

std::array<int, 3> registre(uint8_t i) {
    vga::outp(vga::port_dac_lecture, i);
    std::array<int, 3> c{};
    for (int& v : c)
        v = vga::inp(vga::port_dac_donnee);
    return c;
}

// The graphics module's wait for the start of the next retrace, as the program wrote it.
int retrace_comme_le_programme() {
    int lectures = 0;
    while (++lectures, vga::inp(vga::port_etat) & vga::bit_retrace) {
    }
    while (++lectures, !(vga::inp(vga::port_etat) & vga::bit_retrace)) {
    }
    return lectures;
}

TEST_F(Machine, colour_registers_keep_six_bits_and_the_index_moves_on_after_three_accesses) {
    vga::outp(vga::port_dac_ecriture, 10);
    for (uint8_t v : std::initializer_list<uint8_t>{1, 2, 3, 0xFF, 0x40, 63})
        vga::outp(vga::port_dac_donnee, v);
    vga::outp(vga::port_dac_lecture, 10);
    std::vector<int> lus;
    for (int i = 0; i < 6; ++i)
        lus.push_back(vga::inp(vga::port_dac_donnee));
    EXPECT_EQ(lus, (std::vector<int>{1, 2, 3, 63, 0, 63}));
}

TEST_F(Machine, palette_saved_and_restored_through_the_ports_comes_back_whole) {
    vga::int10_mode(0x13);
    std::vector<uint8_t> sauve(768);
    vga::outp(vga::port_dac_lecture, 0);
    for (uint8_t& v : sauve)
        v = vga::inp(vga::port_dac_donnee);
    vga::outp(vga::port_dac_ecriture, 0);
    for (int i = 0; i < 768; ++i)
        vga::outp(vga::port_dac_donnee, 0);
    EXPECT_EQ(registre(15), (std::array<int, 3>{0, 0, 0}));
    vga::outp(vga::port_dac_ecriture, 0); // the index wraps from 255 to 0
    for (uint8_t v : sauve)
        vga::outp(vga::port_dac_donnee, v);
    std::vector<uint8_t> relu(768);
    vga::outp(vga::port_dac_lecture, 0);
    for (uint8_t& v : relu)
        v = vga::inp(vga::port_dac_donnee);
    EXPECT_EQ(relu, sauve);
}

TEST_F(Machine, mode_13h_loads_the_bios_default_palette) {
    vga::outp(vga::port_dac_ecriture, 40);
    for (int i = 0; i < 3; ++i)
        vga::outp(vga::port_dac_donnee, 1);
    vga::int10_mode(0x13);
    struct Cas {
        uint8_t index;
        std::array<int, 3> rgb;
    } cas[] = {
        {0, {0, 0, 0}},      {1, {0, 0, 42}},     {6, {42, 21, 0}},   {7, {42, 42, 42}},
        {8, {21, 21, 21}},   {14, {63, 63, 21}},  {15, {63, 63, 63}}, {16, {0, 0, 0}},
        {23, {24, 24, 24}},  {31, {63, 63, 63}},  {32, {0, 0, 63}},   {36, {63, 0, 63}},
        {40, {63, 0, 0}},    {44, {63, 63, 0}},   {48, {0, 63, 0}},   {52, {0, 63, 63}},
        {34, {31, 0, 63}},   {56, {31, 31, 63}},  {80, {45, 45, 63}}, {104, {0, 0, 28}},
        {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}},  {200, {8, 8, 16}},
        {224, {11, 11, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(registre(c.index), c.rgb) << "register " << int(c.index);
}

TEST_F(Machine, every_six_bit_level_shows_as_its_eight_bit_value) {
    vga::int10_mode(0x13);
    vga::video_buffer()[0] = 0;
    for (int v = 0; v < 64; ++v) {
        vga::outp(vga::port_dac_ecriture, 0);
        for (int k = 0; k < 3; ++k)
            vga::outp(vga::port_dac_donnee, uint8_t(v));
        auto image = plat::image_ecran_rgb();
        EXPECT_EQ(image[0], (v << 2) | (v >> 4)) << "level " << v;
    }
    vga::outp(vga::port_dac_ecriture, 0);
    for (uint8_t v : std::initializer_list<uint8_t>{63, 42, 0})
        vga::outp(vga::port_dac_donnee, v);
    auto image = plat::image_ecran_rgb();
    EXPECT_EQ((std::vector<int>{image[0], image[1], image[2]}), (std::vector<int>{255, 170, 0}));
}

TEST_F(Machine, mode_switch_clears_the_screen_and_the_frame_buffer_never_moves) {
    uint8_t* avant = vga::video_buffer();
    vga::int10_mode(0x13);
    avant[1234] = 7;
    plat::noter_texte(0, 0, 1, false, "x");
    vga::int10_mode(0x13);
    EXPECT_EQ(avant[1234], 0);
    EXPECT_EQ(plat::texte_ecran(), "mode 13h\n");
    plat::reset(plat::Config{});
    EXPECT_EQ(vga::video_buffer(), avant);
    EXPECT_EQ(vga::mode_courant(), 3);
}

TEST_F(Machine, retrace_wait_begun_during_a_retrace_ends_at_the_start_of_the_next_one) {
    // At time 0 the first retrace is under way.
    EXPECT_TRUE(vga::inp(vga::port_etat) & vga::bit_retrace);
    int lectures = retrace_comme_le_programme();
    EXPECT_NEAR(plat::horloge_ms(), 1000.0 / 70, 0.001);
    EXPECT_LE(lectures, 4); // no spinning: at most two reads for each change of the bit
    retrace_comme_le_programme();
    EXPECT_NEAR(plat::horloge_ms(), 2000.0 / 70, 0.001);
    // Begun between two retraces, it ends at the next one.
    plat::reset(plat::Config{});
    while (vga::inp(vga::port_etat) & vga::bit_retrace) {
    }
    EXPECT_NEAR(plat::horloge_ms(), 1000.0 / 980, 0.002); // a retrace lasts 1/14 of a frame
    retrace_comme_le_programme();
    EXPECT_NEAR(plat::horloge_ms(), 1000.0 / 70, 0.001);
}

TEST_F(Machine, a_retrace_that_finds_only_a_fresh_clear_does_not_show_it) {
    // The live screen's full redraw: retrace, clear, retrace, draw, then the next pass's
    // retrace. The cleared frame is never shown, so the window does not flash black.
    vga::int10_mode(0x13);
    uint8_t* ecran = vga::video_buffer();
    ecran[100] = 7;
    retrace_comme_le_programme();
    const unsigned long avant = plat::images_montrees();
    std::fill(ecran, ecran + vga::taille_ecran, uint8_t{0});
    plat::noter_effacement();
    retrace_comme_le_programme();
    EXPECT_EQ(plat::images_montrees(), avant);
    ecran[100] = 7;
    retrace_comme_le_programme();
    EXPECT_EQ(plat::images_montrees(), avant + 1);
    // A clear that something was drawn on is shown at its retrace, and a screen left black
    // is shown from the next retrace on.
    std::fill(ecran, ecran + vga::taille_ecran, uint8_t{0});
    plat::noter_effacement();
    ecran[5] = 9;
    retrace_comme_le_programme();
    EXPECT_EQ(plat::images_montrees(), avant + 2);
    std::fill(ecran, ecran + vga::taille_ecran, uint8_t{0});
    plat::noter_effacement();
    retrace_comme_le_programme();
    retrace_comme_le_programme();
    EXPECT_EQ(plat::images_montrees(), avant + 3);
}

TEST_F(Machine, tick_wait_lasts_its_count_of_bios_ticks) {
    // The program's delay: read the count once, then until it has moved by `clicks`.
    for (int clicks : {1, 5, 18}) {
        plat::reset(plat::Config{});
        uint32_t debut = vga::bios_ticks();
        int lectures = 0;
        for (;;) {
            auto d = int16_t(uint16_t(vga::bios_ticks() - debut));
            ++lectures;
            if (std::abs(d) >= clicks) break;
        }
        EXPECT_LE(lectures, 2 * clicks); // no spinning
        EXPECT_NEAR(plat::horloge_ms(), clicks * 65536000.0 / 1193182, 0.001) << clicks;
    }
}

TEST_F(Machine, the_clocks_keep_counting_after_the_longest_waits_a_script_can_hold) {
    // Eight of the longest waits put the clock at 7999999992000 us, where the timer's
    // 1193182 Hz times the time no longer fits in 64 bits.
    std::string script;
    for (int i = 0; i < 8; ++i)
        script += "<wait:999999999> ";
    plat::ajouter_touches(script + "x");
    EXPECT_EQ(dos::getch(), 'x');
    EXPECT_DOUBLE_EQ(plat::horloge_ms(), 7999999992.0);
    EXPECT_EQ(vga::bios_ticks(), 145652099u);
    // A one-tick wait ends at tick 145652100, 8000000021456 us; a retrace wait at the start
    // of frame 560000000, 8000000000000 us.
    const uint32_t debut = vga::bios_ticks();
    while (vga::bios_ticks() == debut) {
    }
    EXPECT_DOUBLE_EQ(plat::horloge_ms(), 8000000021.456);
    EXPECT_EQ(vga::bios_ticks(), 145652100u);
    plat::reset(plat::Config{});
    plat::ajouter_touches(script + "x");
    dos::getch();
    EXPECT_FALSE(vga::inp(vga::port_etat) & vga::bit_retrace);
    retrace_comme_le_programme();
    EXPECT_DOUBLE_EQ(plat::horloge_ms(), 8000000000.0);
}

TEST_F(Machine, font_has_glyphs_for_symbols_and_text_and_glyph_zero_is_empty) {
    std::string vide;
    for (int y = 0; y < 8; ++y)
        vide += "........\n";
    EXPECT_EQ(glyphe(0), vide);
    EXPECT_EQ(glyphe('A'), "..##....\n"
                           ".####...\n"
                           "##..##..\n"
                           "##..##..\n"
                           "######..\n"
                           "##..##..\n"
                           "##..##..\n"
                           "........\n");
    EXPECT_EQ(glyphe(0x82), "....##..\n" // é: e with an acute accent above
                            "...##...\n"
                            ".####...\n"
                            "##..##..\n"
                            "######..\n"
                            "##......\n"
                            ".####...\n"
                            "........\n");
    EXPECT_EQ(vga::rom_char_set(), vga::police_cp437());
    // Every symbol, printable character and accented letter has a glyph, in 7 columns but
    // for the faces, the inverse bullet and circle and the underscore; the ROM's glyphs differ.
    std::vector<int> codes;
    for (int c = 1; c < 128; ++c)
        if (c != ' ') codes.push_back(c);
    for (int c : {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x87, 0x88, 0x89, 0x8A,
                  0x8B, 0x8C, 0x90, 0x93, 0x96, 0x97, 0x98, 0xAE, 0xAF, 0xF8})
        codes.push_back(c);
    for (int c : codes) {
        std::string g = glyphe(uint8_t(c));
        EXPECT_NE(g.find('#'), std::string::npos) << "code " << c;
        if (c == '_' || c == 1 || c == 2 || c == 8 || c == 10) continue;
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(g[size_t(y) * 9 + 7], '.') << "code " << c;
    }
    for (int a = 1; a < 128; ++a)
        for (int b = a + 1; b < 128; ++b)
            EXPECT_NE(glyphe(uint8_t(a)), glyphe(uint8_t(b))) << a << " " << b;
}

TEST_F(Machine, texts_on_the_graphic_screen_replace_their_place_and_a_clear_empties_them) {
    vga::int10_mode(0x13);
    plat::noter_texte(10, 20, 5, true, "abc");
    plat::noter_texte(0, 0, 1, false, "x");
    plat::noter_texte(10, 20, 7, false, "de");
    EXPECT_EQ(plat::texte_ecran(), "mode 13h\n10 20 7 o de\n0 0 1 o x\n");
    plat::noter_effacement();
    plat::noter_texte(1, 2, 3, true, "y");
    EXPECT_EQ(plat::texte_ecran(), "mode 13h\n1 2 3 t y\n");
}

TEST_F(Machine, png_holds_the_screen_as_a_person_sees_it) {
    vga::int10_mode(0x13);
    vga::video_buffer()[0] = 4;               // red, top-left pixel
    vga::video_buffer()[199 * 320 + 319] = 1; // blue, bottom-right pixel
    auto img = essai::decoder_png(plat::encoder_png(640, 480, plat::image_ecran_rgb()));
    ASSERT_EQ(img.largeur, 640);
    ASSERT_EQ(img.hauteur, 480);
    auto couleur = [&](int x, int y) {
        const uint8_t* p = img.pixel(x, y);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(couleur(1, 1), (std::vector<int>{170, 0, 0}));
    EXPECT_EQ(couleur(2, 1), (std::vector<int>{0, 0, 0}));   // a pixel is two columns wide
    EXPECT_EQ(couleur(1, 2), (std::vector<int>{170, 0, 0})); // and 2.4 rows high
    EXPECT_EQ(couleur(1, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(couleur(639, 479), (std::vector<int>{0, 0, 170}));
    EXPECT_EQ(couleur(638, 478), (std::vector<int>{0, 0, 170}));
    EXPECT_EQ(couleur(637, 477), (std::vector<int>{0, 0, 0}));
}

TEST_F(Machine, text_mode_picture_uses_the_text_colours) {
    dos::printf("A");
    auto image = plat::image_ecran_rgb();
    // Row 1 of 'A' has pixels 1 to 4 lit: light grey on black, 640 columns for 80 cells.
    int y = 3; // picture row 3 shows text row 1
    auto px = [&](int x) { return image[(size_t(y) * 640 + size_t(x)) * 3]; };
    EXPECT_EQ(px(0), 0);
    EXPECT_EQ(px(1), 0xAA);
    EXPECT_EQ(px(4), 0xAA);
    EXPECT_EQ(px(5), 0);
}

TEST(cadre, picture_rectangle_for_window_sizes) {
    struct Cas {
        int w, h;
        plat::Cadre attendu;
        const char* pourquoi;
    } cas[] = {
        {320, 240, {0, 0, 320, 240}, "the logical size itself"},
        {640, 480, {0, 0, 640, 480}, "scale 2 fills the window"},
        {960, 720, {0, 0, 960, 720}, "scale 3"},
        {1920, 1080, {320, 60, 1280, 960}, "full HD: scale 4, centred, bars on all sides"},
        {1000, 1000, {20, 140, 960, 720}, "a square window: scale 3 centred"},
        {700, 480, {30, 0, 640, 480}, "wider than scale 2: side bars"},
        {300, 240, {0, 7, 300, 225}, "narrower than 320: fitted to the width, keeping 4:3"},
        {320, 200, {27, 0, 266, 200}, "lower than 240: fitted to the height"},
        {0, 0, {0, 0, 0, 0}, "a window without size draws nothing"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(plat::cadre_image(c.w, c.h), c.attendu) << c.pourquoi;
}

TEST_F(Machine, generator_gives_the_classic_sequence_from_seed_one) {
    std::vector<int> v;
    for (int i = 0; i < 5; ++i)
        v.push_back(dos::rand());
    EXPECT_EQ(v, (std::vector<int>{16838, 5758, 10113, 17515, 31051}));
    plat::reset(plat::Config{});
    EXPECT_EQ(dos::rand(), 16838);
}

TEST_F(Machine, image_files_come_from_the_current_directory_then_the_programs_data_folder) {
    fs::path ici = fs::current_path();
    fs::path tmp =
        fs::temp_directory_path() / ("simdisque_fopen_image_" + std::to_string(getpid()));
    fs::create_directories(tmp);
    fs::current_path(tmp);
    std::ofstream("local.pcx") << "L";
    fs::path data = fs::read_symlink("/proc/self/exe").parent_path() / "data";
    fs::create_directories(data);
    std::ofstream(data / "essai_donnees.pcx") << "D";
    auto premier = [](const char* nom) {
        std::FILE* f = dos::fopen_image(nom);
        if (!f) return -2;
        int c = std::fgetc(f);
        std::fclose(f);
        return c;
    };
    EXPECT_EQ(premier("local.pcx"), 'L');
    EXPECT_EQ(premier("essai_donnees.pcx"), 'D');
    EXPECT_EQ(premier("absent.pcx"), -2);
    EXPECT_EQ(premier("../simdisque_fopen_image/local.pcx"), -2);
    EXPECT_EQ(premier("data/essai_donnees.pcx"), -2);
    fs::remove(data / "essai_donnees.pcx");
    fs::current_path(ici);
    fs::remove_all(tmp);
}

TEST_F(Machine, a_missing_or_unreadable_picture_is_named_once_on_the_error_stream) {
    fs::path ici = fs::current_path();
    fs::path tmp =
        fs::temp_directory_path() / ("simdisque_image_absente_" + std::to_string(getpid()));
    fs::create_directories(tmp / "dossier.pcx");
    fs::current_path(tmp);
    testing::internal::CaptureStderr();
    EXPECT_EQ(dos::fopen_image("absente.pcx"), nullptr);
    EXPECT_EQ(dos::fopen_image("absente.pcx"), nullptr);
    EXPECT_EQ(dos::fopen_image("dossier.pcx"), nullptr);
    EXPECT_EQ(dos::fopen_image("../absente.pcx"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "simdisque: cannot read the picture absente.pcx\n"
              "simdisque: cannot read the picture dossier.pcx\n"
              "simdisque: cannot read the picture ../absente.pcx\n");
    fs::current_path(ici);
    fs::remove_all(tmp);
}

TEST(script_touches, a_bad_name_is_quoted_shortened_and_never_cut_inside_a_character) {
    struct cas {
        const char* nom;
        std::string script;
        std::string message;
    };
    std::string accents;
    for (int i = 0; i < 300; ++i)
        accents += "\u00e9";
    std::string dix_neuf_accents;
    for (int i = 0; i < 19; ++i)
        dix_neuf_accents += "\u00e9";
    const cas cases[] = {
        {"a short name, whole", "a <foo> b", "key script: unknown key <foo>"},
        {"a 500 KB name", "<" + std::string(500'000, 'y') + ">",
         "key script: unknown key <" + std::string(40, 'y') + "...> (500000 bytes)"},
        {"a 500 KB wait", "<wait:" + std::string(500'000, '9') + ">",
         "key script: bad wait <wait:" + std::string(35, '9') + "...> (500005 bytes)"},
        {"a cut that would fall inside a letter", "<x" + accents + ">",
         "key script: unknown key <x" + dix_neuf_accents + "...> (601 bytes)"},
    };
    for (const cas& c : cases) {
        try {
            plat::ajouter_touches(c.script);
            ADD_FAILURE() << c.nom << ": accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.nom;
        }
    }
}

} // namespace
