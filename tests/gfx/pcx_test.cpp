// The PCX loader: run-length pixels, the palette at the end of the file, short and
// odd files, a missing file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "gfx/pcx.h"
#include "machine_test.h"

namespace {

namespace fs = std::filesystem;
using Octets = std::vector<uint8_t>;

// A 128-byte header of a 320x200 8-bit picture; the loader looks at none of it.
Octets entete() {
    Octets h(128, 0);
    h[0] = 0x0A, h[1] = 5, h[2] = 1, h[3] = 8;
    h[8] = 0x3F, h[9] = 0x01, h[10] = 0xC7; // xmax 319, ymax 199
    h[65] = 1, h[66] = 0x40, h[67] = 0x01;  // one plane, 320 bytes a line
    return h;
}

// Image data that starts with debut (worth pixels_debut pixels) and completes the
// 64000 pixels with runs of colour 7.
Octets donnees(const Octets& debut, int pixels_debut) {
    Octets d = debut;
    for (int reste = vga::taille_ecran - pixels_debut; reste > 0;) {
        const int n = std::min(reste, 63);
        d.push_back(static_cast<uint8_t>(0xC0 + n));
        d.push_back(7);
        reste -= n;
    }
    return d;
}

// 768 palette bytes: entry i is (4i, 255 - i, i) unless given.
Octets palette_fichier() {
    Octets p;
    for (int i = 0; i < 256; ++i) {
        p.push_back(static_cast<uint8_t>(4 * i));
        p.push_back(static_cast<uint8_t>(255 - i));
        p.push_back(static_cast<uint8_t>(i));
    }
    return p;
}

Octets fichier(const Octets& image, const Octets& palette = palette_fichier()) {
    Octets f = entete();
    f.insert(f.end(), image.begin(), image.end());
    f.push_back(0x0C);
    f.insert(f.end(), palette.begin(), palette.end());
    return f;
}

// Each test runs in a folder of its own, where the loader looks first.
class Pcx : public MachineGfx {
  protected:
    void SetUp() override {
        MachineGfx::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dossier_ = fs::temp_directory_path() /
                   ("simdisque-pcx-" + std::to_string(::getpid()) + "-" + info->name());
        fs::create_directories(dossier_);
        ancien_ = fs::current_path();
        fs::current_path(dossier_);
    }
    void TearDown() override {
        fs::current_path(ancien_);
        fs::remove_all(dossier_);
    }
    static void ecrire(const char* nom, const Octets& octets) {
        std::ofstream(nom, std::ios::binary)
            .write(reinterpret_cast<const char*>(octets.data()),
                   static_cast<std::streamsize>(octets.size()));
    }
    fs::path dossier_, ancien_;
};

TEST_F(Pcx, run_bytes_and_plain_pixels) {
    struct Case {
        const char* nom;
        Octets debut;
        int pixels;
        Octets attendu; // the first pixels
    };
    const Case cases[] = {
        {"C1h 05h stores one pixel of colour 5", {0xC1, 0x05, 0x01}, 2, {5, 1}},
        {"C0h and its colour byte store nothing", {0xC0, 0x09, 0x01}, 1, {1, 7}},
        {"BFh is a pixel of colour 191", {0xBF, 0x02}, 2, {191, 2}},
        {"0Ch among the data is a pixel of colour 12", {0x0C, 0x0C}, 2, {12, 12}},
        {"C3h stores three", {0xC3, 0xFE, 0x00}, 4, {0xFE, 0xFE, 0xFE, 0}},
        {"FFh FFh stores 63 pixels of 255", {0xFF, 0xFF}, 63, {255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        GFX_EFFACEECRAN(0);
        ecrire("image.pcx", fichier(donnees(c.debut, c.pixels)));
        EXPECT_EQ(PCX_BALANCEDIRECT("image.pcx"), 1);
        for (std::size_t i = 0; i < c.attendu.size(); ++i)
            EXPECT_EQ(ecran()[i], c.attendu[i]) << i;
        EXPECT_EQ(compter(7), vga::taille_ecran - c.pixels);
    }
}

TEST_F(Pcx, palette_levels_are_shifted_down_to_six_bits) {
    Octets p = palette_fichier();
    p[3] = 0xFC, p[4] = 0x80, p[5] = 0x03;
    ecrire("image.pcx", fichier(donnees({}, 0), p));
    ASSERT_EQ(PCX_BALANCEDIRECT("image.pcx"), 1);
    EXPECT_EQ(lire_registre(1), (RGB_color{63, 32, 0}));
    for (int reg = 2; reg < 256; ++reg) {
        const RGB_color attendu{static_cast<uint8_t>((4 * reg & 0xFF) >> 2),
                                static_cast<uint8_t>((255 - reg) >> 2),
                                static_cast<uint8_t>(reg >> 2)};
        EXPECT_EQ(lire_registre(reg), attendu) << reg;
    }
}

// A picture encoded the usual way (a run for every repeat, any colour from C0h up as a
// run of one, runs crossing line ends) comes back byte for byte.
TEST_F(Pcx, a_whole_picture_decodes_into_the_frame_buffer) {
    std::vector<uint8_t> image(vga::taille_ecran);
    for (int i = 0; i < vga::taille_ecran; ++i)
        image[i] = static_cast<uint8_t>((i / 7) * 37 % 256);
    Octets code;
    for (int i = 0; i < vga::taille_ecran;) {
        int n = 1;
        while (i + n < vga::taille_ecran && n < 63 && image[i + n] == image[i])
            ++n;
        if (n > 1 || image[i] >= 0xC0) code.push_back(static_cast<uint8_t>(0xC0 + n));
        code.push_back(image[i]);
        i += n;
    }
    ecrire("image.pcx", fichier(code));
    ASSERT_EQ(PCX_BALANCEDIRECT("image.pcx"), 1);
    EXPECT_EQ(copie_ecran(), image);
}

TEST_F(Pcx, a_missing_file_gives_zero_and_changes_nothing) {
    for (int i = 0; i < vga::taille_ecran; ++i)
        ecran()[i] = static_cast<uint8_t>(i);
    ecrire_registre(3, 1, 2, 3);
    const auto image = copie_ecran();
    const auto palette = copie_registres();
    EXPECT_EQ(PCX_BALANCEDIRECT("absent.pcx"), 0);
    EXPECT_EQ(copie_ecran(), image);
    EXPECT_EQ(copie_registres(), palette);
}

// Short and odd files: missing bytes read as FFh, and nothing is read or written past
// a buffer (the sanitizer build checks the second half).
TEST_F(Pcx, short_files_read_their_missing_bytes_as_ffh) {
    struct Case {
        const char* nom;
        Octets octets;
        Octets debut;  // the first pixels
        long en_255;   // pixels of colour 255
        RGB_color reg; // every register
    };
    Octets entete_seul = entete();
    Octets deux_pixels = entete();
    deux_pixels.insert(deux_pixels.end(), {0x01, 0xC2, 0x02});
    Octets sans_palette = entete(); // 1000 pixels of colour 3 and no palette
    sans_palette.insert(sans_palette.end(), 1000, 0x03);
    const Case cases[] = {
        {"an empty file", {}, {255}, vga::taille_ecran, {63, 63, 63}},
        {"shorter than its header", Octets(50, 0x01), {255}, vga::taille_ecran, {63, 63, 63}},
        {"a header alone", entete_seul, {255}, vga::taille_ecran, {63, 63, 63}},
        {"a header and three pixels",
         deux_pixels,
         {1, 2, 2, 255},
         vga::taille_ecran - 3,
         {63, 63, 63}},
        // Its last 768 bytes are pixels of colour 3, which become its palette.
        {"pixels and no palette", sans_palette, {3, 3}, vga::taille_ecran - 1000, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        GFX_EFFACEECRAN(0);
        ecrire("court.pcx", c.octets);
        EXPECT_EQ(PCX_BALANCEDIRECT("court.pcx"), 1);
        for (std::size_t i = 0; i < c.debut.size(); ++i)
            EXPECT_EQ(ecran()[i], c.debut[i]) << i;
        EXPECT_EQ(compter(255), c.en_255);
        for (int reg = 0; reg < 256; ++reg)
            ASSERT_EQ(lire_registre(reg), c.reg) << reg;
    }
}

TEST_F(Pcx, a_run_past_the_last_pixel_stops_there) {
    // 63990 pixels, then a run of 63 of colour 9 and more pixels before the palette.
    Octets d = donnees({}, 10);
    d.insert(d.end(), {0xFF, 0x09});
    d.insert(d.end(), 100, 0x05);
    ecrire("long.pcx", fichier(d));
    ASSERT_EQ(PCX_BALANCEDIRECT("long.pcx"), 1);
    EXPECT_EQ(compter(9), 10);
    EXPECT_EQ(ecran()[vga::taille_ecran - 1], 9);
    EXPECT_EQ(compter(5), 0);
    EXPECT_EQ(lire_registre(1), (RGB_color{1, 63, 0})) << "the palette is still the last 768";
}

TEST_F(Pcx, the_file_is_closed_every_time) {
    ecrire("image.pcx", fichier(donnees({}, 0)));
    auto descripteurs = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto avant = descripteurs();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(PCX_BALANCEDIRECT("image.pcx"), 1);
        EXPECT_EQ(PCX_BALANCEDIRECT("absent.pcx"), 0);
    }
    EXPECT_EQ(descripteurs(), avant);
}

TEST_F(Pcx, the_decoder_reads_a_memory_stream_and_leaves_the_registers) {
    Octets f = fichier(donnees({0x2A}, 1));
    std::FILE* flux = fmemopen(f.data(), f.size(), "r");
    ASSERT_NE(flux, nullptr);
    const auto palette = copie_registres();
    RGB_palette p{};
    PCX_DECODER(flux, vga::video_buffer(), &p);
    std::fclose(flux);
    EXPECT_EQ(ecran()[0], 0x2A);
    EXPECT_EQ(copie_registres(), palette);
    EXPECT_EQ(p.start_reg, 0);
    EXPECT_EQ(p.end_reg, 255);
    EXPECT_EQ(p.colors[255], (RGB_color{63, 0, 63}));
    PCX_CHARGERPALETTE(&p);
    EXPECT_EQ(lire_registre(255), (RGB_color{63, 0, 63}));
}

} // namespace
