// simdisque-batch: runs FIFO, PCTR and SCAN on a request file (or the nine default
// requests) with the program's engine and tick loop, and prints the results.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/arrivees.h"
#include "engine/fichier_requetes.h"
#include "tools/batch/reglages.h"
#include "tools/batch/bilan.h"

namespace {

constexpr int code_erreur = 2;

const char* const pied =
    R"(Numbers: every number, in an option or a request file, is written in decimal with an
optional sign ("12", "-3", "+7") and nothing else: "0x10", " 0" or "1e3" are refused.

Request file: one request a line, "TIME_MS TRACK SECTOR" as whole numbers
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

// Every option is taken as typed and checked by lire_reglages, so that one number
// syntax holds for all of them whatever CLI11 would accept.
void declarer_options(CLI::App& app, batch::options_tapees& o) {
    const auto texte = [&](const std::string& nom, const std::string& aide) {
        const std::string cle = nom.substr(0, nom.find(','));
        return app.add_option_function<std::string>(
            nom, [&o, cle](const std::string& v) { o[cle] = v; }, aide);
    };
    const auto drapeau = [&](const std::string& nom, const std::string& aide) {
        return app.add_flag_function(
            nom, [&o, nom](int64_t) { o[nom] = ""; }, aide);
    };
    texte("FILE", "request file; standard input when absent or \"-\"");
    drapeau("--defaults", "the nine default requests, added as the program adds them "
                          "(unsorted, all at time 0)");
    texte("--tracks", "number of tracks (default 200); not 0");
    texte("--sectors", "sectors per track (default 16); not 0");
    texte("--start", "head start track and sector, T,S (default 125,4); the track not 0");
    texte("--rotation", "direction of rotation: 1 sectors pass 0 to N-1, -1 the reverse "
                        "(default 1)");
    texte("--scan-direction",
          "SCAN's start direction: 1 toward the last track, -1 toward track 1 (default 1)");
    texte("--track-time", "whole milliseconds per track move, stored x10 in ticks (default 4)");
    texte("--sector-time", "whole milliseconds per sector move, stored x10 in ticks (default 1)");
    texte("--format", "output: table, json or csv (default table)");
}

// The default requests, added as the program adds them: in this order, all at tick 0,
// not sorted.
std::vector<requete> arrivees_par_defaut() {
    std::vector<requete> v;
    for (const adresse& adr : requetes_par_defaut)
        v.push_back({0, adr});
    return v;
}

int erreur(const std::string& message) {
    std::cerr << "simdisque-batch: " << message << "\n";
    return code_erreur;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Runs the FIFO, PCTR and SCAN disk-arm strategies of simdisque on the same timed "
                 "requests, without the screens, and prints their results.",
                 "simdisque-batch"};
    app.footer(pied);

    batch::options_tapees tapees;
    declarer_options(app, tapees);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : code_erreur;
    }

    batch::reglages r;
    if (const auto e = batch::lire_reglages(tapees, r)) return erreur(*e);
    if (const auto a = batch::avertissement_depart(r))
        std::cerr << "simdisque-batch: " << *a << "\n";
    // Every value was checked against 16 bits by lire_reglages.
    batch::parametres p;
    p.maxpiste = static_cast<int16_t>(r.maxpiste);
    p.maxsecteur = static_cast<int16_t>(r.maxsecteur);
    p.depart =
        adresse{static_cast<int16_t>(r.depart_piste), static_cast<int16_t>(r.depart_secteur)};
    p.dir_sect = static_cast<int16_t>(r.dir_sect);
    p.direction = static_cast<int16_t>(r.direction);
    p.tempspiste = static_cast<int16_t>(r.tempspiste);
    p.tempssect = static_cast<int16_t>(r.tempssect);

    std::vector<requete> arrivees;
    if (r.depuis == batch::source::defauts) {
        arrivees = arrivees_par_defaut();
    } else {
        std::vector<requete> saisies;
        const bool entree_standard = r.fichier == "-";
        const std::string nom = entree_standard ? "standard input" : r.fichier;
        std::ifstream flux;
        if (!entree_standard) {
            flux.open(r.fichier);
            if (!flux) return erreur(nom + ": cannot be read");
        }
        std::istream& in = entree_standard ? std::cin : flux;
        if (const auto e = F_LIREREQUETES(in, saisies))
            return erreur(nom + ":" + std::to_string(e->ligne) + ": " + e->message);
        if (in.bad()) return erreur(nom + ": read error");
        arrivees = O_ORDRESAISIE(saisies);
    }

    const batch::bilan b = batch::simuler(p, arrivees);
    const std::string sortie = r.format == "json"  ? batch::en_json(b)
                               : r.format == "csv" ? batch::en_csv(b)
                                                   : batch::en_table(b);
    std::fwrite(sortie.data(), 1, sortie.size(), stdout);
    return 0;
}
