// simdisque-batch: runs disk-arm policies side by side on a request file, the nine
// default requests, a textbook queue or a generated exercise, with the program's engine
// and run, and prints the results.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/arrivees.h"
#include "engine/fichier_requetes.h"
#include "tools/batch/bilan.h"
#include "tools/batch/exercice.h"
#include "tools/batch/reglages.h"
#include "tools/batch/trajets.h"

namespace {

constexpr int code_erreur = 2;

const char* const pied = R"(
Numbers: every number, in an option or a request file, is written in decimal with an
optional sign ("12", "-3", "+7") and nothing else; a time of the wide clock may add one
decimal after a point ("12.5"). Anything else ("0x10", " 0", "1e3") is refused.

Request file: one request a line, "TIME_MS TRACK SECTOR", the fields separated by
blanks; '#' starts a comment; blank lines are skipped. Faithful clock: whole
milliseconds, stored in ticks of 0.1 ms (x10), so within -3276..3276; tracks and
sectors within -32768..32767; a request timed at 3200 ms or later never arrives (a run
makes at most 32000 passes). Wide clock: milliseconds with at most one decimal (0.1 ms
is one tick), tracks and sectors within -2^31..2^31-1; the run stops at --max-ms.
With --order entry the requests enter the arrival list as the request entry screen
adds them: each appended and the whole list sorted by time again, which reverses
groups of equal times as the program does; with --order file equal times keep the
file's order.

Textbook queues: --queue 98,183,37,122,14,124,65,67 --head 53 --cylinders 200 poses
the queue as textbooks give it: cylinders 0..199, every request at time 0 in the order
given, head movement counted in cylinders. It runs on the wide clock in the file's
order, cylinder c on track c+1, one sector, every move one tick. --direction up (the
default) sweeps toward higher cylinders first; --previous P sets the direction from the
previous request (P below the head: up). Worked through for head 53, moving up:
  FIFO    640  53 98 183 37 122 14 124 65 67
  PCTR    236  53 65 67 37 14 98 122 124 183        (SSTF: the nearest next)
  SCAN    331  53 65 67 98 122 124 183 (199) 37 14  (to the end cylinder, back)
  LOOK    299  53 65 67 98 122 124 183 37 14        (turns at the last request)
  C-SCAN  382  53 65 ... 183 (199) (0) 14 37        (the return trip is counted)
  C-LOOK  322  53 65 ... 183 14 37                  (back to the farthest request)
  PCTP    236  as PCTR: with one sector, seek time is all there is
Moving down: FIFO 640, PCTR 236, SCAN 236, LOOK 208, C-SCAN 386, C-LOOK 326, PCTP 236.

Exercises: --exercise SEED prints a random textbook exercise (cylinders, head,
direction, queue) and the --queue command that poses it; --answers adds every chosen
policy's head movement and service order. The same seed gives the same exercise.

Output: "table" gives the number of passes, then per policy the total time (the tick
of its last service), the requests served and unserved, head track and sector moves up
to the last service, mean and maximum response time, a warning line when requests were
never served and why, and each completion log; for a queue, the head movement and the
service order in cylinders. "json" gives the same in ticks: {"temps": N,
"strategies": [{"name", "tempsdernier", "served", "unserved", "track_moves",
"sector_moves", "mean_response", "max_response", "head_movement", "order", "log":
[[tick, track, sector], ...]}, ...]}. "csv" gives one line per service:
strategy,tick,track,sector.

Exit status: 0 on success, 2 on a bad option, a bad queue or a bad request file (the
fault named on standard error, nothing on standard output).)";

int erreur(const std::string& message) {
    std::cerr << "simdisque-batch: " << message << "\n";
    return code_erreur;
}

// Every option is taken as typed and checked by lire_reglages, so that one number
// syntax holds for all of them whatever CLI11 would accept.
void declarer_options(CLI::App& app, batch::options_tapees& o) {
    const auto texte = [&](const std::string& nom, const std::string& valeur,
                           const std::string& aide) {
        app.add_option_function<std::string>(
               nom, [&o, nom](const std::string& v) { o[nom] = v; }, aide)
            ->type_name(valeur);
    };
    const auto drapeau = [&](const std::string& nom, const std::string& aide) {
        return app.add_flag_function(
            nom, [&o, nom](int64_t) { o[nom] = ""; }, aide);
    };
    texte("FILE", "", "request file; standard input when absent or \"-\"");
    drapeau("--defaults", "the nine default requests, added as the program adds them "
                          "(unsorted, all at time 0)");
    texte("--policies", "LIST",
          "comma-separated, run side by side in that order (default "
          "fifo,pctr,scan; \"all\" = fifo,pctr,scan,look,c-scan,c-look,pctp; "
          "aliases fcfs, sstf, cscan, clook, sptf, satf)");
    texte("--clock", "faithful|wide",
          "faithful (default): 16-bit fields, at most 32000 passes, whole-ms "
          "times; wide: 64-bit ticks, tracks and sectors up to 2^31-1, times with "
          "one decimal (0.1 ms = one tick), no pass limit");
    texte("--max-ms", "MS",
          "wide clock: stop after this much simulated time (default 3600000, "
          "one hour; a queue runs to its end); the table says so");
    texte("--order", "entry|file",
          "entry (default): equal times ordered as the entry screen leaves "
          "them; file: in the file's order");
    texte("--tracks", "N", "number of tracks (default 200); not 0");
    texte("--sectors", "N", "sectors per track (default 16); not 0");
    texte("--start", "T,S", "head start track and sector, T,S (default 125,4); the track not 0");
    texte("--rotation", "1|-1",
          "direction of rotation: 1 sectors pass 0 to N-1, -1 the reverse "
          "(default 1)");
    texte("--scan-direction", "1|-1",
          "the sweeping policies' start direction: 1 toward the last "
          "track, -1 toward track 1 (default 1)");
    texte("--track-time", "MS",
          "milliseconds per track move, stored x10 in ticks (default 4); "
          "whole on the faithful clock, one decimal on the wide one");
    texte("--sector-time", "MS",
          "milliseconds per sector move, stored x10 in ticks (default 1); "
          "whole on the faithful clock, one decimal on the wide one");
    texte("--queue", "C,C,...", "a textbook queue of cylinders, e.g. 98,183,37,122,14,124,65,67");
    texte("--head", "H", "the queue's head cylinder");
    texte("--cylinders", "N", "the queue's or the exercise's cylinders, 0..N-1 (default 200)");
    texte("--direction", "up|down", "up (default) or down: the queue's first sweep");
    texte("--previous", "P",
          "the previous request's cylinder, which sets the direction (below "
          "the head: up)");
    texte("--exercise", "SEED", "print the textbook exercise drawn from this seed (0..2^63-1)");
    texte("--size", "K", "the exercise's queue length (default 8)");
    drapeau("--answers", "with --exercise: every chosen policy's head movement and order");
    texte("--format", "table|json|csv", "output: table, json or csv (default table)");
    texte("--trace", "FILE",
          "also write the heads' paths to this CSV file: policy,tick,track,sector, the start "
          "then one line per move (cylinders in queue mode)");
    texte("--chart", "FILE.svg",
          "also draw the heads' paths in this SVG file: a panel per policy, tracks across, "
          "time downward, each service marked");
}

std::vector<requete> arrivees_par_defaut() {
    std::vector<requete> v;
    for (const adresse& adr : requetes_par_defaut)
        v.push_back({0, adr});
    return v;
}

// The requests of the file or of standard input, or the fault (already reported).
template <class T>
std::optional<int> lire_fichier(const std::string& fichier, std::vector<requete_de<T>>& requetes) {
    const bool entree_standard = fichier == "-";
    const std::string nom = entree_standard ? "standard input" : fichier;
    std::ifstream flux;
    if (!entree_standard) {
        flux.open(fichier);
        if (!flux) return erreur(nom + ": cannot be read");
    }
    std::istream& in = entree_standard ? std::cin : flux;
    std::optional<erreur_fichier> e;
    if constexpr (sizeof(T) == sizeof(int16_t)) {
        e = F_LIREREQUETES(in, requetes);
    } else {
        std::vector<requete_large> larges;
        e = F_LIREREQUETES_LARGES(in, larges);
        for (const requete_large& r : larges)
            requetes.push_back({r.arrivee_tick, {r.piste, r.secteur}});
    }
    if (e) return erreur(nom + ":" + std::to_string(e->ligne) + ": " + e->message);
    if (in.bad()) return erreur(nom + ": read error");
    return std::nullopt;
}

// The arrival list: the entry screen's order, or the file's with equal times kept.
template <class T>
std::vector<requete_de<T>> ordonner(std::vector<requete_de<T>> saisies, bool ordre_fichier) {
    if (!ordre_fichier) return O_ORDRESAISIE(saisies);
    std::stable_sort(
        saisies.begin(), saisies.end(),
        [](const requete_de<T>& a, const requete_de<T>& b) { return a.temps < b.temps; });
    return saisies;
}

// Every value was checked against T's range by lire_reglages.
template <class T> batch::parametres_de<T> parametres(const batch::reglages& r) {
    batch::parametres_de<T> p;
    p.maxpiste = static_cast<T>(r.maxpiste);
    p.maxsecteur = static_cast<T>(r.maxsecteur);
    p.depart = {static_cast<T>(r.depart_piste), static_cast<T>(r.depart_secteur)};
    p.dir_sect = static_cast<T>(r.dir_sect);
    p.direction = static_cast<T>(r.direction);
    p.tempspiste = static_cast<T>(r.tempspiste);
    p.tempssect = static_cast<T>(r.tempssect);
    return p;
}

template <class T> std::vector<const politique_de<T>*> politiques(const batch::reglages& r) {
    std::vector<const politique_de<T>*> v;
    for (const std::string& nom : r.politiques)
        v.push_back(D_POLITIQUE<T>(nom));
    return v;
}

template <class T>
batch::bilan courir(const batch::reglages& r, const std::vector<requete_de<T>>& arrivees,
                    bool chemins = false) {
    std::optional<T> arret;
    if (r.arret_tick) arret = static_cast<T>(*r.arret_tick);
    batch::bilan b = batch::simuler(parametres<T>(r), arrivees, politiques<T>(r), chemins, arret);
    return b;
}

std::vector<requete_de<int64_t>> arrivees_file(const batch::reglages& r) {
    std::vector<requete_de<int64_t>> v;
    for (const int64_t c : r.file)
        v.push_back({0, {c + 1, 0}});
    return v;
}

void ecrire(const std::string& sortie) {
    std::fwrite(sortie.data(), 1, sortie.size(), stdout);
}

std::string sortie(const batch::reglages& r, const batch::bilan& b) {
    const batch::presentation vue =
        r.depuis == batch::source::file_manuel || r.depuis == batch::source::exercice
            ? batch::presentation::cylindres
            : batch::presentation::pistes;
    return r.format == "json"  ? batch::en_json(b, vue)
           : r.format == "csv" ? batch::en_csv(b)
                               : batch::en_table(b, vue);
}

int exercice(batch::reglages r) {
    const batch::exercice e = batch::TIRER_EXERCICE(r.graine, r.cylindres, r.taille);
    r.tete = e.tete;
    r.file = e.file;
    batch::regler_file_manuel(r, e.direction);
    std::string commande = "simdisque-batch " + batch::options_exercice(e);
    if (r.politiques != std::vector<std::string>{"FIFO", "PCTR", "SCAN"}) {
        std::string liste;
        for (std::string nom : r.politiques) {
            for (char& c : nom)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            liste += (liste.empty() ? "" : ",") + nom;
        }
        commande += " --policies " + liste;
    }
    std::optional<batch::bilan> b;
    if (r.reponses) b = courir(r, arrivees_file(r));
    ecrire(batch::en_exercice(e, commande, b ? &*b : nullptr, r.format == "json"));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Runs disk-arm policies of simdisque side by side on the same timed requests, "
                 "without the screens, and prints their results.",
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
    batch::fichiers_trajets trajets;
    if (tapees.count("--trace")) trajets.trace = tapees.at("--trace");
    if (tapees.count("--chart")) trajets.graphique = tapees.at("--chart");
    for (const char* option : {"--trace", "--chart"})
        if (tapees.count(option) && tapees.at(option).empty())
            return erreur(std::string(option) + ": needs a file name");
    if (r.depuis == batch::source::exercice && trajets.voulus())
        return erreur("--trace and --chart show a run; --exercise only poses one (run the "
                      "--queue command line it prints)");
    if (r.depuis == batch::source::exercice) return exercice(r);
    if (const auto a = batch::avertissement_depart(r))
        std::cerr << "simdisque-batch: " << *a << "\n";

    batch::bilan b{};
    std::vector<int64_t> ticks_arrivees;
    if (r.depuis == batch::source::file_manuel) {
        const std::vector<requete_de<int64_t>> arrivees = arrivees_file(r);
        b = courir(r, arrivees, trajets.voulus());
        ticks_arrivees = batch::ticks_arrivees(arrivees, b);
    } else if (r.clock == batch::horloge::fidele) {
        std::vector<requete> arrivees;
        if (r.depuis == batch::source::defauts) {
            arrivees = arrivees_par_defaut();
        } else {
            if (const auto code = lire_fichier(r.fichier, arrivees)) return *code;
            arrivees = ordonner(std::move(arrivees), r.ordre_fichier);
        }
        b = courir(r, arrivees, trajets.voulus());
        ticks_arrivees = batch::ticks_arrivees(arrivees, b);
    } else {
        std::vector<requete_de<int64_t>> arrivees;
        if (r.depuis == batch::source::defauts) {
            for (const adresse& adr : requetes_par_defaut)
                arrivees.push_back({0, {adr.piste, adr.secteur}});
        } else {
            if (const auto code = lire_fichier(r.fichier, arrivees)) return *code;
            arrivees = ordonner(std::move(arrivees), r.ordre_fichier);
        }
        b = courir(r, arrivees, trajets.voulus());
        ticks_arrivees = batch::ticks_arrivees(arrivees, b);
    }
    if (const auto e = batch::ecrire_trajets(trajets, r, b, ticks_arrivees)) return erreur(*e);
    ecrire(sortie(r, b));
    return 0;
}
