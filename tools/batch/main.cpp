// simdisque-batch: runs FIFO, PCTR and SCAN on a request file (or the nine default
// requests) with the program's engine and tick loop, and prints the results.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/arrivees.h"
#include "engine/fichier_requetes.h"
#include "tools/batch/bilan.h"

namespace {

constexpr int code_erreur = 2;

const char* const pied =
    R"(Request file: one request a line, "TIME_MS TRACK SECTOR" as whole numbers
separated by blanks; '#' starts a comment; blank lines are skipped. Times are whole
milliseconds, stored in ticks of 0.1 ms (x10), so they must lie within -3276..3276;
tracks and sectors within -32768..32767. Requests are added to the arrival list as the
request entry screen adds them: each appended and the whole list sorted by time again,
so requests with equal times end up as the program would order them. A request timed
at 3200 ms or later never arrives (a run makes at most 32000 passes).

Output: "table" gives per strategy the total time (the tick of its last service, as
the results screen shows it), requests served and unserved, head track and sector
moves up to the last service, mean and maximum response time (service tick minus
arrival tick), then each completion log. "json" gives the same in ticks:
{"temps": N, "strategies": [{"name", "tempsdernier", "served", "unserved",
"track_moves", "sector_moves", "mean_response", "max_response", "log": [[tick, track,
sector], ...]}, ...]}. "csv" gives one line per service: strategy,tick,track,sector.

Exit status: 0 on success, 2 on a bad option or a bad request file (message on
standard error, nothing on standard output).
)";

// The default requests, added as the program adds them: in this order, all at tick 0,
// not sorted.
std::vector<requete> arrivees_par_defaut() {
    std::vector<requete> v;
    for (const adresse& adr : requetes_par_defaut)
        v.push_back({0, adr});
    return v;
}

// A whole number of at most 16 bits in the one syntax of every option, or nothing.
std::optional<int> entier_16(const std::string& texte) {
    int64_t v = 0;
    if (F_ENTIER(texte, v) != nombre_lu::ok || v < INT16_MIN || v > INT16_MAX) return std::nullopt;
    return static_cast<int>(v);
}

int erreur(const std::string& message) {
    std::cerr << "simdisque-batch: " << message << "\n";
    return code_erreur;
}

// Whole milliseconds whose ticks (x10) fit 16 bits, as the disk form stores them.
CLI::Validator millisecondes_16_bits() {
    return CLI::Validator(
        [](std::string& s) -> std::string {
            const auto v = entier_16(s);
            if (!v) return "not a whole number of 16 bits: " + s;
            if (*v * 10 < INT16_MIN || *v * 10 > INT16_MAX)
                return s + " ms is " + std::to_string(*v * 10) +
                       " ticks, which does not fit 16 bits (-3276..3276 ms)";
            return {};
        },
        "MS", "");
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Runs the FIFO, PCTR and SCAN disk-arm strategies of simdisque on the same timed "
                 "requests, without the screens, and prints their results.",
                 "simdisque-batch"};
    app.footer(pied);

    std::string fichier = "-";
    bool defauts = false;
    int pistes = 200, secteurs = 16, rotation = 1, sens_scan = 1;
    int ms_piste = 4, ms_secteur = 1;
    std::string depart = "125,4";
    std::string format = "table";

    auto* opt_fichier =
        app.add_option("FILE", fichier, "request file; standard input when absent or \"-\"");
    app.add_flag("--defaults", defauts,
                 "run the nine default requests, added as the program adds them (unsorted, all "
                 "at time 0)")
        ->excludes(opt_fichier);
    const auto non_nul = CLI::Validator(
        [](std::string& s) -> std::string {
            const auto v = entier_16(s);
            return v && *v == 0 ? "must not be 0" : "";
        },
        "", "");
    app.add_option("--tracks", pistes, "number of tracks (default 200); not 0")
        ->check(CLI::Range(INT16_MIN, INT16_MAX))
        ->check(non_nul);
    app.add_option("--sectors", secteurs, "sectors per track (default 16); not 0")
        ->check(CLI::Range(INT16_MIN, INT16_MAX))
        ->check(non_nul);
    app.add_option("--start", depart,
                   "head start track and sector, T,S (default 125,4); the track not 0");
    app.add_option("--rotation", rotation,
                   "direction of rotation: 1 sectors pass 0 to N-1, -1 the reverse (default 1)")
        ->check(CLI::IsMember({1, -1}));
    app.add_option("--scan-direction", sens_scan,
                   "SCAN's start direction: 1 toward the last track, -1 toward track 1 "
                   "(default 1)")
        ->check(CLI::IsMember({1, -1}));
    app.add_option("--track-time", ms_piste,
                   "whole milliseconds per track move, stored x10 in ticks (default 4)")
        ->check(millisecondes_16_bits());
    app.add_option("--sector-time", ms_secteur,
                   "whole milliseconds per sector move, stored x10 in ticks (default 1)")
        ->check(millisecondes_16_bits());
    app.add_option("--format", format, "output: table, json or csv (default table)")
        ->check(CLI::IsMember({"table", "json", "csv"}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : code_erreur;
    }

    batch::parametres p;
    p.maxpiste = static_cast<int16_t>(pistes);
    p.maxsecteur = static_cast<int16_t>(secteurs);
    {
        const auto virgule = depart.find(',');
        const auto t = entier_16(depart.substr(0, virgule));
        const auto s =
            virgule == std::string::npos ? std::nullopt : entier_16(depart.substr(virgule + 1));
        if (!t || !s)
            return erreur("--start: expected T,S, two whole numbers of 16 bits, got \"" + depart +
                          "\"");
        if (*t == 0) return erreur("--start: the start track must not be 0");
        p.depart = adresse{static_cast<int16_t>(*t), static_cast<int16_t>(*s)};
    }
    p.dir_sect = static_cast<int16_t>(rotation);
    p.direction = static_cast<int16_t>(sens_scan);
    p.tempspiste = static_cast<int16_t>(ms_piste * 10);
    p.tempssect = static_cast<int16_t>(ms_secteur * 10);

    std::vector<requete> arrivees;
    if (defauts) {
        arrivees = arrivees_par_defaut();
    } else {
        std::vector<requete> saisies;
        const bool entree_standard = fichier == "-";
        const std::string nom = entree_standard ? "standard input" : fichier;
        std::ifstream flux;
        if (!entree_standard) {
            flux.open(fichier);
            if (!flux) return erreur(nom + ": cannot be read");
        }
        std::istream& in = entree_standard ? std::cin : flux;
        if (const auto e = F_LIREREQUETES(in, saisies))
            return erreur(nom + ":" + std::to_string(e->ligne) + ": " + e->message);
        if (in.bad()) return erreur(nom + ": read error");
        arrivees = O_ORDRESAISIE(saisies);
    }

    const batch::bilan b = batch::simuler(p, arrivees);
    const std::string sortie = format == "json"  ? batch::en_json(b)
                               : format == "csv" ? batch::en_csv(b)
                                                 : batch::en_table(b);
    std::fwrite(sortie.data(), 1, sortie.size(), stdout);
    return 0;
}
