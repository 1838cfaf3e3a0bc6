#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fichier_requetes.h"

namespace {

TEST(nombres, one_decimal_syntax_for_whole_numbers_and_tenths) {
    struct cas {
        const char* texte;
        nombre_lu entier;
        int64_t valeur_entier;
        nombre_lu dixiemes;
        int64_t valeur_dixiemes;
    };
    constexpr auto ok = nombre_lu::ok, non = nombre_lu::pas_un_nombre, trop = nombre_lu::trop_grand;
    const cas table[] = {
        {"0", ok, 0, ok, 0},
        {"-0", ok, 0, ok, 0},
        {"+7", ok, 7, ok, 70},
        {"007", ok, 7, ok, 70},
        {"-12", ok, -12, ok, -120},
        {"12.5", non, 0, ok, 125},
        {"-0.5", non, 0, ok, -5},
        {"9223372036854775807", ok, INT64_MAX, trop, 0},
        {"-9223372036854775808", ok, INT64_MIN, trop, 0},
        {"922337203685477580.7", non, 0, ok, INT64_MAX},
        {"-922337203685477580.8", non, 0, ok, INT64_MIN},
        {"9223372036854775808", trop, 0, trop, 0},
        {"99999999999999999999999", trop, 0, trop, 0},
        // Everything a general-purpose parser would take and this syntax does not.
        {"", non, 0, non, 0},
        {"-", non, 0, non, 0},
        {"+-1", non, 0, non, 0},
        {" 0", non, 0, non, 0},
        {"0 ", non, 0, non, 0},
        {"0x10", non, 0, non, 0},
        {"0X0", non, 0, non, 0},
        {"1e3", non, 0, non, 0},
        {"1.", non, 0, non, 0},
        {".5", non, 0, non, 0},
        {"1.25", non, 0, non, 0},
        {"1,5", non, 0, non, 0},
        {"12x", non, 0, non, 0},
        {"\xef\xbc\x91", non, 0, non, 0}, // a full-width digit one
    };
    for (const auto& c : table) {
        int64_t v = 0;
        EXPECT_EQ(F_ENTIER(c.texte, v), c.entier) << '"' << c.texte << '"';
        if (c.entier == ok) {
            EXPECT_EQ(v, c.valeur_entier) << c.texte;
        }
        int64_t d = 0;
        EXPECT_EQ(F_DIXIEMES(c.texte, d), c.dixiemes) << '"' << c.texte << '"';
        if (c.dixiemes == ok) {
            EXPECT_EQ(d, c.valeur_dixiemes) << c.texte;
        }
    }
}

TEST(fichier_requetes, the_wide_clock_reads_tenths_of_ms_and_32_bit_addresses) {
    std::istringstream in("# wide\n"
                          "12.5 2147483647 0\n"
                          "-0.5\t1\t2147483647\r\n"
                          "4000 -2147483648 3   # past the faithful clock's end\n");
    std::vector<requete_large> r;
    ASSERT_FALSE(F_LIREREQUETES_LARGES(in, r));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].arrivee_tick, 125);
    EXPECT_EQ(r[0].piste, INT32_MAX);
    EXPECT_EQ(r[1].arrivee_tick, -5);
    EXPECT_EQ(r[1].secteur, INT32_MAX);
    EXPECT_EQ(r[2].arrivee_tick, 40000);
    EXPECT_EQ(r[2].piste, INT32_MIN);

    struct cas {
        const char* texte;
        const char* message;
    };
    const cas fautes[] = {
        {"1.25 1 1\n", "time \"1.25\" is not a number of milliseconds with at most one decimal"},
        {"1 1.0 1\n", "track \"1.0\" is not a whole number"},
        {"1 2147483648 1\n", "track 2147483648 does not fit 32 bits"},
        {"1 1 -2147483649\n", "sector -2147483649 does not fit 32 bits"},
        {"922337203685477581 1 1\n", "time 922337203685477581 ms does not fit 64-bit ticks"},
    };
    for (const auto& c : fautes) {
        std::istringstream f(std::string("0 1 1\n") + c.texte);
        std::vector<requete_large> v;
        const auto e = F_LIREREQUETES_LARGES(f, v);
        ASSERT_TRUE(e) << c.texte;
        EXPECT_EQ(e->ligne, 2);
        EXPECT_EQ(e->message.rfind(c.message, 0), 0u) << e->message;
    }
}

TEST(fichier_requetes, the_faithful_clock_stores_ticks_as_the_entry_screen_does) {
    std::istringstream in("3276 -32768 32767\n-3276 0 0\n");
    std::vector<requete> r;
    ASSERT_FALSE(F_LIREREQUETES(in, r));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].temps, 32760);
    EXPECT_EQ(r[0].adr.piste, -32768);
    EXPECT_EQ(r[0].adr.secteur, 32767);
    EXPECT_EQ(r[1].temps, -32760);
}

// Hostile files: every one refused at once, with a message of one short line.
TEST(fichier_requetes, hostile_files_are_refused_with_short_messages) {
    struct cas {
        const char* nom;
        std::string texte;
        bool large;
        int ligne;
        const char* message; // the message's start
    };
    const std::string nuls(10 * longueur_max_ligne, '\0');
    const cas fautes[] = {
        {"no line end, as /dev/zero", nuls, true, 1, "line longer than 65536 characters"},
        {"one line too long", "0 1 1\n" + std::string(longueur_max_ligne + 1, ' ') + "\n", false, 2,
         "line longer than"},
        {"a huge number quoted shortened", "0 " + std::string(60000, '7') + "x 1\n", true, 1,
         "track \"7777777777777777777777777777777777777777... (60001 characters)\" is not"},
        {"a huge time in range terms, faithful", "9223372036854775808 1 1\n", false, 1,
         "time 9223372036854775808 ms does not fit 16-bit ticks (-3276..3276 ms)"},
        {"a time past 16 bits in range terms", "40000 1 1\n", false, 1,
         "time 40000 ms does not fit 16-bit ticks (-3276..3276 ms)"},
        {"a vertical tab is no separator", "0\v1 1\n", true, 1, "missing field"},
        {"a form feed is no separator", "0 1\f1\n", false, 1, "missing field"},
        {"control bytes written out", "0 5\x1b[2J 3\n", false, 1,
         "track \"5\\x1b[2J\" is not a whole number"},
    };
    for (const auto& c : fautes) {
        std::istringstream f(c.texte);
        std::optional<erreur_fichier> e;
        if (c.large) {
            std::vector<requete_large> v;
            e = F_LIREREQUETES_LARGES(f, v);
        } else {
            std::vector<requete> v;
            e = F_LIREREQUETES(f, v);
        }
        ASSERT_TRUE(e) << c.nom;
        EXPECT_EQ(e->ligne, c.ligne) << c.nom;
        EXPECT_EQ(e->message.rfind(c.message, 0), 0u) << c.nom << ": " << e->message;
        EXPECT_LT(e->message.size(), 200u) << c.nom;
    }
}

TEST(fichier_requetes, a_byte_order_mark_opens_the_file_without_being_read) {
    std::istringstream in("\xEF\xBB\xBF"
                          "12 3 4\n\xEF\xBB\xBF"
                          "1 1 1\n");
    std::vector<requete> r;
    const auto e = F_LIREREQUETES(in, r);
    // Only the file's first bytes may be one: elsewhere it is a bad token.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ligne, 2);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].temps, 120);
    EXPECT_EQ(r[0].adr.piste, 3);
}

} // namespace
