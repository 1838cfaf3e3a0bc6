// FICHIER: request files, read in one syntax for every field. A whole number is written
// in decimal with an optional sign ("12", "-3", "+7", "007") and nothing else: no blanks,
// no "0x", no exponent. A time of the wide clock may add one decimal after a point
// ("12.5": 0.1 ms is one tick). The numbers typed in options are read by the options' own
// syntax (text/number.h), which takes an exponent too.
//
// A request file holds one request a line, "TIME_MS TRACK SECTOR", the fields separated
// by spaces or tabs; '#' starts a comment running to the end of the line; blank lines
// are skipped and Windows line ends are accepted, and so is a UTF-8 byte-order mark
// opening the file. A line holds at most longueur_max_ligne characters: a longer one (a
// file of no line ends, /dev/zero) is refused at once, with its number. F_OUVRIRREQUETES
// opens a file by name and reads it with F_LIREREQUETES (the program's clock) or
// F_LIREREQUETES_LARGES (the wide one); all give the requests in file order, leaving the
// order of the arrival list to the caller (O_ORDRESAISIE gives the entry screen's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/arrivees.h"

constexpr size_t longueur_max_ligne = 65536;

enum class nombre_lu {
    ok,
    pas_un_nombre, // not in the syntax above
    trop_grand,    // in the syntax, but beyond the 64-bit range
};

// A decimal whole number with an optional sign.
nombre_lu F_ENTIER(std::string_view texte, int64_t& valeur);

// A decimal number with an optional sign and at most one decimal after a point ("12",
// "12.5", "-0.5"), as a count of tenths (125, -5). "1.", ".5", "1.25" and "1,5" are not
// in the syntax.
nombre_lu F_DIXIEMES(std::string_view texte, int64_t& dixiemes);

struct erreur_fichier {
    int ligne; // counted from 1
    std::string message;
};

// The faithful clock: whole milliseconds whose ticks (x10) fit 16 bits, so -3276..3276
// ms, and tracks and sectors of 16 bits, as the request entry screen stores them.
std::optional<erreur_fichier> F_LIREREQUETES(std::istream& in, std::vector<requete>& requetes);

// A request of the wide clock: 64-bit ticks, tracks and sectors of 32 bits.
struct requete_large {
    int64_t arrivee_tick;
    int64_t piste;
    int64_t secteur;
};

// The wide clock: milliseconds with at most one decimal, whose ticks fit 64 bits, and
// tracks and sectors within -2^31..2^31-1.
std::optional<erreur_fichier> F_LIREREQUETES_LARGES(std::istream& in,
                                                    std::vector<requete_large>& requetes);

// Opens the request file fichier ("-": standard input) and reads it; the fault, named by
// the file ("standard input" for "-") and, for a bad line, by its line number
// ("requetes.txt:3: ..."), or nothing.
std::optional<std::string> F_OUVRIRREQUETES(const std::string& fichier,
                                            std::vector<requete>& requetes);
std::optional<std::string> F_OUVRIRREQUETES(const std::string& fichier,
                                            std::vector<requete_large>& requetes);
