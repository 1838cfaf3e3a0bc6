#include "engine/fichier_requetes.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>

#include "text/line_reader.h"
#include "text/token.h"

namespace {

bool chiffre(char c) {
    return c >= '0' && c <= '9';
}

// Appends one digit to a magnitude kept negative, so that INT64_MIN itself fits.
bool ajouter_chiffre(int64_t& negatif, char c) {
    constexpr int64_t plancher = std::numeric_limits<int64_t>::min();
    const int64_t d = c - '0';
    if (negatif < (plancher + d) / 10) return false;
    negatif = negatif * 10 - d;
    return true;
}

// Reads an optional sign, then digits, then, when decimale allows it, a point and one
// digit; the value is in units of the last place read, times 10 when decimale is set.
nombre_lu lire(std::string_view texte, bool decimale, int64_t& valeur) {
    size_t i = 0;
    bool moins = false;
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) moins = texte[i++] == '-';
    const size_t debut_chiffres = i;
    while (i < texte.size() && chiffre(texte[i]))
        ++i;
    if (i == debut_chiffres) return nombre_lu::pas_un_nombre;
    const std::string_view entiers = texte.substr(debut_chiffres, i - debut_chiffres);
    char dixieme = '0';
    if (decimale && i < texte.size() && texte[i] == '.') {
        if (i + 2 != texte.size() || !chiffre(texte[i + 1])) return nombre_lu::pas_un_nombre;
        dixieme = texte[i + 1];
        i += 2;
    }
    if (i != texte.size()) return nombre_lu::pas_un_nombre;

    bool tient = true;
    int64_t negatif = 0;
    for (const char c : entiers)
        tient = tient && ajouter_chiffre(negatif, c);
    if (decimale) tient = tient && ajouter_chiffre(negatif, dixieme);
    if (!tient || (!moins && negatif == std::numeric_limits<int64_t>::min()))
        return nombre_lu::trop_grand;
    valeur = moins ? negatif : -negatif;
    return nombre_lu::ok;
}

bool tient_16_bits(int64_t v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

bool tient_32_bits(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

const char* const noms_champs[] = {"time", "track", "sector"};

// A token as a message quotes it: whole when short, else its start, so that a huge
// number in a file makes a message of one line.
std::string cite(std::string_view mot) {
    constexpr size_t longueur_citee = 40;
    size_t montres = 0;
    std::string s = text::printable(mot, longueur_citee, montres);
    if (montres == mot.size()) return s;
    return s + "... (" + std::to_string(mot.size()) + " characters)";
}

// A line's fields, the comment dropped: the first three, and how many there are.
struct champs_ligne {
    std::string_view mots[3];
    size_t nombre = 0;
};

bool separateur(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Cuts a line into its fields; none is a line to skip.
champs_ligne champs(std::string_view ligne) {
    if (const auto diese = ligne.find('#'); diese != std::string_view::npos)
        ligne = ligne.substr(0, diese);
    champs_ligne c;
    size_t i = 0;
    for (;;) {
        while (i < ligne.size() && separateur(ligne[i]))
            ++i;
        if (i == ligne.size()) return c;
        const size_t debut = i;
        while (i < ligne.size() && !separateur(ligne[i]))
            ++i;
        if (c.nombre < 3) c.mots[c.nombre] = ligne.substr(debut, i - debut);
        ++c.nombre;
    }
}

std::optional<std::string> nombre_de_champs(const champs_ligne& c) {
    if (c.nombre == 3) return std::nullopt;
    return (c.nombre < 3 ? "missing field: " : "extra field: ") +
           std::string("expected TIME_MS TRACK SECTOR, found ") + std::to_string(c.nombre) +
           " fields";
}

// Reads the three fields of a line; the time in ticks when dixiemes is set, else in
// whole milliseconds.
std::optional<std::string> lire_champs(const std::string_view (&mots)[3], bool dixiemes,
                                       int64_t (&v)[3]) {
    for (int i = 0; i < 3; ++i) {
        const std::string nom = noms_champs[i];
        const bool temps = i == 0;
        const nombre_lu r = lire(mots[i], temps && dixiemes, v[i]);
        if (r == nombre_lu::pas_un_nombre)
            return nom + " \"" + cite(mots[i]) + "\" is not " +
                   (temps && dixiemes ? "a number of milliseconds with at most one decimal"
                                      : "a whole number");
        if (r == nombre_lu::trop_grand) {
            if (temps && dixiemes)
                return nom + " " + cite(mots[i]) +
                       " ms does not fit 64-bit ticks (-922337203685477580.8..922337203685477580.7 "
                       "ms)";
            // Beyond 64 bits is beyond every field's range: the caller's check names it.
            v[i] = mots[i][0] == '-' ? std::numeric_limits<int64_t>::min()
                                     : std::numeric_limits<int64_t>::max();
        }
    }
    return std::nullopt;
}

template <typename Requete, typename Lire>
std::optional<erreur_fichier> lire_lignes(std::istream& in, std::vector<Requete>& requetes,
                                          Lire lire_ligne) {
    // The bytes of each line as they are: a '\r' is a blank between fields, and the mark
    // is dropped below, both counted in the line's length.
    text::BoundedLines lignes(in, longueur_max_ligne, text::LineEdges::raw);
    std::string_view ligne;
    for (;;) {
        const text::LineRead lu = lignes.next(ligne);
        if (lu == text::LineRead::end || lu == text::LineRead::read_error) break;
        const auto numero = static_cast<int>(lignes.number());
        if (lu == text::LineRead::too_long)
            return erreur_fichier{numero, "line longer than " + std::to_string(longueur_max_ligne) +
                                              " characters"};
        // A byte-order mark, as many editors write one, opens the file without being
        // part of it.
        if (numero == 1 && ligne.starts_with("\xEF\xBB\xBF")) ligne.remove_prefix(3);
        const champs_ligne c = champs(ligne);
        if (c.nombre == 0) continue;
        if (const auto e = nombre_de_champs(c)) return erreur_fichier{numero, *e};
        Requete r{};
        if (const auto e = lire_ligne(c.mots, r)) return erreur_fichier{numero, *e};
        requetes.push_back(r);
    }
    return std::nullopt;
}

template <class Requete, class Lecteur>
std::optional<std::string> ouvrir(const std::string& fichier, std::vector<Requete>& requetes,
                                  Lecteur lecteur) {
    const bool entree_standard = fichier == "-";
    const std::string nom = entree_standard ? "standard input" : fichier;
    std::ifstream flux;
    if (!entree_standard) {
        flux.open(fichier);
        if (!flux) return nom + ": cannot be read";
    }
    std::istream& in = entree_standard ? std::cin : flux;
    if (const auto e = lecteur(in, requetes))
        return nom + ":" + std::to_string(e->ligne) + ": " + e->message;
    // The standard input reads through C's: a closed one fails there, not as an end.
    if (in.bad() || (entree_standard && std::ferror(stdin))) return nom + ": read error";
    return std::nullopt;
}

} // namespace

nombre_lu F_ENTIER(std::string_view texte, int64_t& valeur) {
    return lire(texte, false, valeur);
}

nombre_lu F_DIXIEMES(std::string_view texte, int64_t& dixiemes) {
    return lire(texte, true, dixiemes);
}

std::optional<erreur_fichier> F_LIREREQUETES(std::istream& in, std::vector<requete>& requetes) {
    return lire_lignes(
        in, requetes,
        [](const std::string_view(&mots)[3], requete& r) -> std::optional<std::string> {
            int64_t v[3] = {0, 0, 0};
            if (auto e = lire_champs(mots, false, v)) return e;
            for (int i = 1; i < 3; ++i)
                if (!tient_16_bits(v[i]))
                    return std::string(noms_champs[i]) + " " + cite(mots[static_cast<size_t>(i)]) +
                           " does not fit 16 bits (-32768..32767)";
            // The time is stored in ticks of 0.1 ms, as the request entry screen stores it.
            if (!tient_16_bits(v[0]))
                return "time " + cite(mots[0]) + " ms does not fit 16-bit ticks (-3276..3276 ms)";
            const int64_t ticks = v[0] * 10;
            if (!tient_16_bits(ticks))
                return "time " + std::string(mots[0]) + " ms is " + std::to_string(ticks) +
                       " ticks, which does not fit 16 bits (-3276..3276 ms)";
            r = {static_cast<int16_t>(ticks),
                 adresse{static_cast<int16_t>(v[1]), static_cast<int16_t>(v[2])}};
            return std::nullopt;
        });
}

std::optional<erreur_fichier> F_LIREREQUETES_LARGES(std::istream& in,
                                                    std::vector<requete_large>& requetes) {
    return lire_lignes(
        in, requetes,
        [](const std::string_view(&mots)[3], requete_large& r) -> std::optional<std::string> {
            int64_t v[3] = {0, 0, 0};
            if (auto e = lire_champs(mots, true, v)) return e;
            for (int i = 1; i < 3; ++i)
                if (!tient_32_bits(v[i]))
                    return std::string(noms_champs[i]) + " " + cite(mots[static_cast<size_t>(i)]) +
                           " does not fit 32 bits (-2147483648..2147483647)";
            r = {v[0], v[1], v[2]};
            return std::nullopt;
        });
}

std::optional<std::string> F_OUVRIRREQUETES(const std::string& fichier,
                                            std::vector<requete>& requetes) {
    return ouvrir(fichier, requetes, F_LIREREQUETES);
}

std::optional<std::string> F_OUVRIRREQUETES(const std::string& fichier,
                                            std::vector<requete_large>& requetes) {
    return ouvrir(fichier, requetes, F_LIREREQUETES_LARGES);
}
