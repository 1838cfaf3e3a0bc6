#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/vga.h"
#include "tests/platform/png_lecture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void demarrer(const std::string& script = "", const fs::path& dumps = {}) {
    plat::Config c;
    c.script_touches = script;
    c.dossier_dumps = dumps;
    plat::reset(c);
}

// Rows of the text dump (without its first line).
std::vector<std::string> rangees() {
    std::istringstream s(plat::texte_ecran());
    std::string l;
    std::getline(s, l);
    std::vector<std::string> r;
    while (std::getline(s, l))
        r.push_back(l);
    return r;
}

std::string lire(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

int statut_arret(const std::function<void()>& f) {
    try {
        f();
    } catch (const plat::ArretProgramme& e) {
        return e.statut;
    }
    return -1;
}

TEST(console, printf_tabs_go_to_the_next_multiple_of_eight) {
    demarrer();
    dos::printf("a\tb\n1234567\tX\n12345678\tY\n%d|%s", -42, "ok");
    auto r = rangees();
    EXPECT_EQ(r[0], "a       b");
    EXPECT_EQ(r[1], "1234567 X");
    EXPECT_EQ(r[2], "12345678        Y");
    EXPECT_EQ(r[3], "-42|ok");
}

TEST(console, printf_scrolls_at_the_bottom_row_and_wraps_at_the_right_edge) {
    demarrer();
    for (int i = 0; i < 26; ++i)
        dos::printf("ligne %d\n", i);
    auto r = rangees();
    ASSERT_EQ(r.size(), 25u);
    EXPECT_EQ(r[0], "ligne 2"); // 26 lines and the cursor on a 27th: two rows scrolled off
    EXPECT_EQ(r[23], "ligne 25");
    EXPECT_EQ(r[24], "");
    demarrer();
    dos::printf("%s", std::string(85, 'x').c_str());
    r = rangees();
    EXPECT_EQ(r[0], std::string(80, 'x'));
    EXPECT_EQ(r[1], "xxxxx");
}

TEST(console, accented_text_is_stored_in_code_page_437_and_dumped_as_utf8) {
    demarrer();
    dos::gotoxy(2, 1);
    dos::printf("Simulateur de stratégies à l'écran: ç è ê ù ô î ï ë É   ");
    EXPECT_EQ(rangees()[0], " Simulateur de stratégies à l'écran: ç è ê ù ô î ï ë É");
}

TEST(console, pc_symbols_are_codes_1_to_31_and_127_typed_and_dumped) {
    demarrer("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂");
    std::vector<int> codes;
    while (statut_arret([&] { codes.push_back(dos::getch()); }) != 3) {
    }
    std::vector<int> attendus;
    for (int c = 1; c < 32; ++c)
        attendus.push_back(c);
    attendus.push_back(127);
    EXPECT_EQ(codes, attendus);
    // Printed, they show as their symbols; tab, line feed and return keep their work.
    demarrer();
    std::string octets;
    for (int c : attendus)
        if (c != '\t' && c != '\n' && c != '\r') octets += static_cast<char>(c);
    dos::printf("%s", octets.c_str());
    EXPECT_EQ(rangees()[0], "☺☻♥♦♣♠•◘♂♀♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂");
}

TEST(console, gotoxy_and_clrscr) {
    demarrer();
    dos::gotoxy(10, 5);
    dos::printf("ici");
    EXPECT_EQ(rangees()[4], "         ici");
    dos::clrscr();
    dos::printf("haut");
    auto r = rangees();
    EXPECT_EQ(r[0], "haut");
    EXPECT_EQ(r[4], "");
}

TEST(console, number_input_table) {
    struct Cas {
        const char* pourquoi;
        const char* touches;
        int lo, hi;
        std::vector<int> attendus;
    } cas[] = {
        {"a word is discarded and the read waits for a new line",
         "abc<enter>7<enter>",
         INT16_MIN,
         INT16_MAX,
         {7}},
        {"digits before a letter are read; the letters then go with their line",
         "12abc<enter>7<enter>",
         INT16_MIN,
         INT16_MAX,
         {12, 7}},
        {"an empty line is skipped", "<enter>5<enter>", INT16_MIN, INT16_MAX, {5}},
        {"blanks before the number are skipped",
         "<space><space>8<enter>",
         INT16_MIN,
         INT16_MAX,
         {8}},
        {"a plus sign", "+42<enter>", INT16_MIN, INT16_MAX, {42}},
        {"the largest number", "32767<enter>", INT16_MIN, INT16_MAX, {32767}},
        {"one more is refused, not wrapped", "32768<enter>1<enter>", INT16_MIN, INT16_MAX, {1}},
        {"the smallest number", "-32768<enter>", INT16_MIN, INT16_MAX, {-32768}},
        {"one less is refused", "-32769<enter>1<enter>", INT16_MIN, INT16_MAX, {1}},
        {"twenty digits are refused",
         "12345678901234567890<enter>3<enter>",
         INT16_MIN,
         INT16_MAX,
         {3}},
        {"a sign alone is not a number", "-<enter>4<enter>", INT16_MIN, INT16_MAX, {4}},
        {"numbers typed ahead answer the next reads",
         "5<space>6<enter>",
         INT16_MIN,
         INT16_MAX,
         {5, 6}},
        {"Backspace edits the line", "12<bs>3<enter>", INT16_MIN, INT16_MAX, {13}},
        {"Backspace on an empty line does nothing", "<bs>9<enter>", INT16_MIN, INT16_MAX, {9}},
        {"extended keys are ignored", "<up>2<left><enter>", INT16_MIN, INT16_MAX, {2}},
        {"code 224 is a typed character that does not swallow the next key",
         "7α<enter>",
         INT16_MIN,
         INT16_MAX,
         {7}},
        {"a narrower range refuses what lies outside it", "3277<enter>9<enter>", -3276, 3276, {9}},
        {"the refused line goes whole: what followed is not read",
         "3277<space>5<enter>6<enter>",
         -3276,
         3276,
         {6}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pourquoi);
        demarrer(c.touches);
        std::vector<int> lus;
        for (size_t i = 0; i < c.attendus.size(); ++i)
            if (statut_arret([&] { lus.push_back(dos::scanf_d(c.lo, c.hi)); }) == 3) break;
        EXPECT_EQ(lus, c.attendus) << c.pourquoi;
        // Every key was used, and nothing is left for a next read.
        EXPECT_EQ(statut_arret([&] { dos::scanf_d(c.lo, c.hi); }), 3) << c.pourquoi;
    }
}

TEST(console, text_mode_echo_at_the_cursor_then_the_next_line) {
    demarrer("abc<enter>42<enter>");
    dos::gotoxy(5, 3);
    dos::printf("? ");
    EXPECT_EQ(dos::scanf_d(), 42);
    auto r = rangees();
    EXPECT_EQ(r[2], "    ? 42"); // the refused answer was taken off and retyped in its place
    dos::printf("suite");
    EXPECT_EQ(rangees()[3], "suite");
}

TEST(console, graphic_mode_echo_is_drawn_in_the_font_and_noted_for_the_dump) {
    demarrer("43<bs>");
    vga::int10_mode(0x13);
    dos::gotoxy(3, 2); // pixel (16, 8)
    EXPECT_EQ(statut_arret([] { dos::scanf_d(); }), 3);
    EXPECT_EQ(plat::texte_ecran(), "mode 13h\n16 8 15 o 4\n");
    // The '4' is drawn opaque in colour 15: its glyph's pixels 15, the rest of the cell 0.
    const uint8_t* glyphe = vga::rom_char_set() + '4' * 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            bool allume = x < 8 && (glyphe[y] & (0x80 >> x));
            EXPECT_EQ(vga::video_buffer()[(8 + y) * 320 + 16 + x], allume ? 15 : 0)
                << x << "," << y;
        }
}

TEST(console, graphic_mode_refused_answer_is_erased_and_asked_again_in_place) {
    demarrer("xy<enter>7<enter>");
    vga::int10_mode(0x13);
    dos::gotoxy(1, 4);
    EXPECT_EQ(dos::scanf_d(), 7);
    EXPECT_EQ(plat::texte_ecran(), "mode 13h\n0 24 15 o 7\n");
    EXPECT_EQ(vga::video_buffer()[24 * 320 + 8 + 2], 0); // the 'y' of "xy" was wiped
}

TEST(keys, script_names_and_characters) {
    demarrer(
        "a<up><down><left><right><pgup><pgdn><home><end><ins><del><f1><f10> <lt>é<space><enter>"
        "<esc><bs><tab>");
    std::vector<int> codes;
    while (statut_arret([&] { codes.push_back(dos::getch()); }) != 3) {
    }
    EXPECT_EQ(codes,
              (std::vector<int>{'a', 0, 72, 0, 80, 0, 75, 0, 77, 0,   73,  0,   81, 0,  71, 0,
                                79,  0, 82, 0, 83, 0, 59, 0, 68, '<', 130, ' ', 13, 27, 8,  9}));
}

TEST(keys, bad_scripts_are_refused) {
    for (const char* s : {"<nothing>", "<wait:abc>", "<enter", "<wait:>"})
        EXPECT_THROW(demarrer(s), std::invalid_argument) << s;
}

TEST(keys, kbhit_never_waits_and_a_wait_holds_the_next_key_back) {
    demarrer("<wait:500> q r");
    EXPECT_EQ(dos::kbhit(), 0);
    EXPECT_EQ(plat::horloge_ms(), 0.0);
    // Retrace waits move the clock on until the key is due.
    int retraces = 0;
    while (!dos::kbhit()) {
        while (vga::inp(vga::port_etat) & vga::bit_retrace) {
        }
        while (!(vga::inp(vga::port_etat) & vga::bit_retrace)) {
        }
        ++retraces;
    }
    EXPECT_EQ(retraces, 35); // 500 ms is 35 frames
    EXPECT_EQ(dos::getch(), 'q');
    EXPECT_EQ(dos::kbhit(), 1);
    // A blocking read jumps the clock to the held key at once.
    demarrer("a <wait:250> b");
    EXPECT_EQ(dos::getch(), 'a');
    EXPECT_EQ(dos::getch(), 'b');
    EXPECT_DOUBLE_EQ(plat::horloge_ms(), 250.0);
}

TEST(dumps, one_before_each_token_and_one_at_the_end) {
    fs::path d = fs::temp_directory_path() / ("simdisque_dumps_essai_" + std::to_string(getpid()));
    fs::remove_all(d);
    demarrer("ab <wait:10> <enter>", d);
    dos::printf("avant");
    EXPECT_TRUE(dos::kbhit()); // the first report of a token's first key dumps
    EXPECT_TRUE(dos::kbhit()); // once
    dos::printf(" a");
    EXPECT_EQ(dos::getch(), 'a');
    EXPECT_EQ(dos::getch(), 'b'); // not a token's first key: no dump
    EXPECT_EQ(dos::getch(), 13);
    EXPECT_EQ(statut_arret([] { dos::getch(); }), 3);
    EXPECT_EQ(lire(d / "0001.txt").substr(0, 14), "mode 3\navant\n\n");
    EXPECT_EQ(lire(d / "0002.txt").substr(0, 16), "mode 3\navant a\n\n");
    EXPECT_TRUE(fs::exists(d / "0003.txt")); // the exhausted script's dump
    EXPECT_FALSE(fs::exists(d / "0004.txt"));
    EXPECT_EQ(essai::lire_png((d / "0003.png").string()).largeur, 640);
    plat::fin_programme();
    EXPECT_TRUE(fs::exists(d / "0004.txt"));
    fs::remove_all(d);
}

TEST(dumps, a_folder_that_cannot_be_written_is_named_and_the_run_goes_on) {
    const fs::path fichier =
        fs::temp_directory_path() / ("simdisque_dumps_fichier_" + std::to_string(getpid()));
    std::ofstream(fichier) << "not a folder";
    demarrer("a", fichier / "dumps");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(dos::kbhit()); // the token's first key asks for a dump
    const std::string erreurs = testing::internal::GetCapturedStderr();
    EXPECT_NE(erreurs.find("cannot write the dump " + (fichier / "dumps" / "0001.png").string()),
              std::string::npos)
        << erreurs;
    EXPECT_NE(erreurs.find("0001.txt"), std::string::npos) << erreurs;
    EXPECT_EQ(dos::getch(), 'a');
    fs::remove(fichier);
}

} // namespace
