// The six pictures: the committed files are exactly what the generator writes, they are
// PCX files the loader reads as 320x200 pictures, and their palettes keep the texts the
// screens draw over them or after them readable.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "interf/textes.h"
#include "tools/art/icon.h"
#include "tools/art/pcx_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<texte, 6> pictures = {texte::image_titre,    texte::image_debreq,
                                           texte::image_debdisk,  texte::image_debvit,
                                           texte::image_debstart, texte::image_fin};

// Each language's codes, French first.
std::vector<std::string> languages() {
    int n = 0;
    const catalogue* const* c = TXT_CATALOGUES(&n);
    std::vector<std::string> codes;
    for (int i = 0; i < n; ++i)
        codes.emplace_back(c[i]->code);
    return codes;
}

// The file of one picture in one language: "fin.pcx", "fin-en.pcx".
std::string file_of(texte picture, const std::string& language) {
    TXT_LANGUE(language.c_str());
    const std::string name = TXT(picture);
    TXT_LANGUE("fr");
    return name;
}

// The six pictures of every language.
std::vector<std::string> all_names() {
    std::vector<std::string> out;
    for (const std::string& l : languages())
        for (texte p : pictures)
            out.push_back(file_of(p, l));
    return out;
}

std::vector<uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Decoded {
    std::vector<uint8_t> pixels;                   // 64000 once the data has been read whole
    std::array<std::array<int, 3>, 256> palette{}; // 6-bit levels, as the loader keeps them
    size_t data_end = 0;                           // offset of the byte after the last run
    bool run_across_lines = false;
};

// Reads the file the way the program's loader does (header skipped, runs until 64000
// pixels, palette from the last 768 bytes shifted right by 2), noting where the data ends.
Decoded decode(const std::vector<uint8_t>& f) {
    Decoded d;
    size_t pos = 128;
    while (d.pixels.size() < 64000 && pos < f.size()) {
        const uint8_t b = f[pos++];
        size_t count = 1;
        uint8_t colour = b;
        if (b >= 0xC0) {
            count = b - 0xC0u;
            colour = pos < f.size() ? f[pos++] : 0xFF;
        }
        const size_t column = d.pixels.size() % 320;
        if (count > 0 && column + count > 320) d.run_across_lines = true;
        for (size_t i = 0; i < count && d.pixels.size() < 64000; ++i)
            d.pixels.push_back(colour);
    }
    d.data_end = pos;
    if (f.size() >= 768)
        for (size_t i = 0; i < 256; ++i)
            for (size_t k = 0; k < 3; ++k)
                d.palette[i][k] = f[f.size() - 768 + 3 * i + k] >> 2;
    return d;
}

// Perceived brightness on the 0 to 63 scale of the colour registers.
int brightness(const std::array<int, 3>& c) {
    return (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
}

const fs::path data_dir = SIMDISQUE_DATA_DIR;

TEST(pictures, generator_writes_exactly_the_committed_files) {
    const fs::path out =
        fs::path(testing::TempDir()) / ("simdisque-art-" + std::to_string(getpid()));
    fs::remove_all(out);
    const std::string command =
        std::string("\"") + SIMDISQUE_ART_EXE + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const std::string& name : all_names()) {
        const std::vector<uint8_t> made = read_file(out / name);
        const std::vector<uint8_t> committed = read_file(data_dir / name);
        ASSERT_FALSE(committed.empty()) << name << " is missing from data/";
        EXPECT_TRUE(made == committed)
            << name << " differs from the generator's output: run simdisque-art data";
    }
    fs::remove_all(out);
}

TEST(pictures, each_language_names_its_pictures_beside_the_french_ones) {
    // The build installs and packs titre-en.pcx for titre.pcx: the catalogue must say so.
    for (const std::string& language : languages())
        for (texte p : pictures) {
            std::string expected = file_of(p, "fr");
            if (language != "fr") expected.insert(expected.size() - 4, "-" + language);
            EXPECT_EQ(file_of(p, language), expected);
        }
}

TEST(pictures, each_is_a_320x200_picture_with_its_palette_at_the_end) {
    for (const std::string& name : all_names()) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> f = read_file(data_dir / name);
        ASSERT_GT(f.size(), 128u + 769u);
        EXPECT_EQ(f[0], 0x0A);
        EXPECT_EQ(f[1], 5);
        EXPECT_EQ(f[2], 1);
        EXPECT_EQ(f[3], 8);
        const auto word = [&](size_t at) { return f[at] | (f[at + 1] << 8); };
        EXPECT_EQ(word(4), 0);
        EXPECT_EQ(word(6), 0);
        EXPECT_EQ(word(8), 319);
        EXPECT_EQ(word(10), 199);
        EXPECT_EQ(f[65], 1);
        EXPECT_EQ(word(66), 320);
        EXPECT_EQ(word(68), 1);
        const Decoded d = decode(f);
        EXPECT_EQ(d.pixels.size(), 64000u);
        EXPECT_FALSE(d.run_across_lines);
        // The image data end just before the 0Ch marker and the 768 palette bytes.
        EXPECT_EQ(d.data_end, f.size() - 769);
        EXPECT_EQ(f[f.size() - 769], 0x0C);
        EXPECT_EQ(d.palette[0], (std::array<int, 3>{0, 0, 0})) << "the screens clear to colour 0";
    }
}

TEST(pictures, text_colours_read_on_the_screens_that_use_them) {
    struct Case {
        texte file;
        int colour;
        const char* where;
    };
    const std::vector<Case> cases = {
        {texte::image_debreq, 43, "request entry title, on black"},
        {texte::image_debreq, 44, "request entry headings and prompts"},
        {texte::image_debreq, 45, "\"Aucune.\""},
        {texte::image_debreq, 83, "\"(I)nserer une requete.\""},
        {texte::image_debreq, 84, "\"(R)etourner au menu principal.\""},
        {texte::image_debreq, 15, "the echo of typed numbers"},
        {texte::image_debreq, 33, "defaults notice"},
        {texte::image_debreq, 34, "defaults notice"},
        {texte::image_debreq, 35, "defaults notice"},
        {texte::image_debdisk, 33, "defaults notice"},
        {texte::image_debdisk, 34, "defaults notice"},
        {texte::image_debdisk, 35, "defaults notice"},
        {texte::image_debvit, 33, "defaults notice"},
        {texte::image_debvit, 34, "defaults notice"},
        {texte::image_debvit, 35, "defaults notice"},
        {texte::image_debstart, 33, "defaults notice"},
        {texte::image_debstart, 34, "defaults notice"},
        {texte::image_debstart, 35, "defaults notice"},
        {texte::image_fin, 50, "completion log lines, on black"},
        {texte::image_fin, 2, "completion log prompt, on black"},
    };
    for (const std::string& language : languages())
        for (const Case& c : cases) {
            const std::string file = file_of(c.file, language);
            const Decoded d = decode(read_file(data_dir / file));
            EXPECT_GE(
                brightness(d.palette[static_cast<size_t>(c.colour)]) - brightness(d.palette[0]), 28)
                << file << " colour " << c.colour << ": " << c.where;
        }
}

TEST(pictures, results_menu_texts_sit_on_plain_dark_panel) {
    // The results menu's texts, 8 pixels a character: the title line, the three times
    // (as long as a time can get), the note on unserved requests (one full line), the
    // heading, the three choices and the last one.
    struct Text {
        int x, y, chars, colour;
    };
    const std::vector<Text> texts = {
        {30, 30, 33, 80},  {55, 45, 32, 209}, {55, 55, 32, 209}, {55, 65, 32, 209},
        {8, 76, 38, 209},  {20, 90, 36, 50},  {145, 110, 4, 90}, {145, 120, 4, 10},
        {145, 130, 4, 10}, {76, 140, 20, 60}, {76, 140, 20, 90},
    };
    for (const std::string& language : languages()) {
        SCOPED_TRACE(language);
        const Decoded d = decode(read_file(data_dir / file_of(texte::image_fin, language)));
        ASSERT_EQ(d.pixels.size(), 64000u);
        const int panel = d.pixels[static_cast<size_t>(30 * 320 + 30)];
        const int dark = brightness(d.palette[static_cast<size_t>(panel)]);
        EXPECT_LE(dark, 8) << "panel colour " << panel;
        for (const Text& t : texts) {
            for (int y = t.y; y < t.y + 9; ++y)
                for (int x = t.x; x < t.x + 8 * t.chars; ++x)
                    ASSERT_EQ(d.pixels[static_cast<size_t>(y * 320 + x)], panel)
                        << "pixel (" << x << ", " << y << ") under the text at (" << t.x << ", "
                        << t.y << ")";
            EXPECT_GE(brightness(d.palette[static_cast<size_t>(t.colour)]) - dark, 28)
                << "colour " << t.colour << " at (" << t.x << ", " << t.y << ")";
        }
        // The highlight must stand out from the choices it replaces.
        const int lit = brightness(d.palette[90]);
        EXPECT_GE(lit - brightness(d.palette[10]), 12);
        EXPECT_GE(lit - brightness(d.palette[60]), 12);
    }
}

TEST(pcx_writer, runs_of_one_to_63_and_bytes_from_c0h_always_as_runs) {
    struct Case {
        const char* what;
        std::vector<uint8_t> line, expected;
    };
    const std::vector<Case> cases = {
        {"a lone byte below C0h stands for itself", {0x05, 0xBF}, {0x05, 0xBF}},
        {"equal bytes become one run", {7, 7, 7}, {0xC3, 7}},
        {"a lone byte from C0h up goes as a run of one", {0xC0, 0xFF}, {0xC1, 0xC0, 0xC1, 0xFF}},
        {"a 0Ch is an ordinary pixel", {0x0C}, {0x0C}},
        {"64 equal bytes: a run of 63 and a single", std::vector<uint8_t>(64, 9), {0xFF, 9, 9}},
        {"64 bytes of C8h: a run of 63 and a run of one",
         std::vector<uint8_t>(64, 0xC8),
         {0xFF, 0xC8, 0xC1, 0xC8}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        art::encode_pcx_line(c.line.data(), static_cast<int>(c.line.size()), out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(pcx_writer, palette_levels_are_stored_shifted_left_by_two) {
    art::Canvas c;
    c.palette[1] = {63, 32, 0};
    c.pixels[0] = 1;
    const std::vector<uint8_t> f = art::encode_pcx(c);
    const Decoded d = decode(f);
    EXPECT_EQ(f[f.size() - 768 + 3], 0xFC);
    EXPECT_EQ(f[f.size() - 768 + 4], 0x80);
    EXPECT_EQ(d.palette[1], (std::array<int, 3>{63, 32, 0}));
    EXPECT_EQ(d.pixels[0], 1);
    EXPECT_EQ(d.pixels.size(), 64000u);
    EXPECT_EQ(d.data_end, f.size() - 769);
}

TEST(icon, every_size_shows_the_platter_on_a_transparent_ground) {
    for (int n : art::icon_sizes_px) {
        const std::vector<uint8_t> rgba = art::draw_icon(n);
        ASSERT_EQ(rgba.size(), size_t(n) * size_t(n) * 4) << n;
        auto alpha = [&](int x, int y) {
            return rgba[(size_t(y) * size_t(n) + size_t(x)) * 4 + 3];
        };
        // The four corners lie outside the platter and the arm.
        EXPECT_EQ(alpha(0, 0), 0) << n;
        EXPECT_EQ(alpha(n - 1, 0), 0) << n;
        EXPECT_EQ(alpha(0, n - 1), 0) << n;
        EXPECT_EQ(alpha(n - 1, n - 1), 0) << n;
        // Left of the hub, the platter's metal is opaque.
        EXPECT_EQ(alpha(n / 4, n / 2), 255) << n;
        // Somewhere the lit block shows orange: red high, blue low.
        bool orange = false;
        for (size_t i = 0; i < rgba.size(); i += 4)
            orange |= rgba[i + 3] == 255 && rgba[i] > 200 && rgba[i + 2] < 80 && rgba[i + 1] > 90;
        EXPECT_TRUE(orange) << n;
    }
}

} // namespace
