// The batch runner's settings: the options as typed, checked and turned into one set of
// run settings. Every number is read in the one syntax of the request files (decimal,
// optional sign), with the ranges of the chosen clock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace batch {

enum class horloge {
    fidele, // the program's: 16-bit fields, at most 32000 passes, whole milliseconds
    large,  // 64-bit ticks, tracks and sectors up to 2^31-1, tenths of ms, no pass limit
};

enum class source {
    fichier,     // a request file, or standard input
    defauts,     // the program's nine default requests
    file_manuel, // a textbook queue (--queue)
    exercice,    // a generated textbook exercise (--exercise)
};

// The default stop of the wide clock: one hour of simulated time.
constexpr int64_t arret_large_par_defaut_ms = 3600000;

struct reglages {
    source depuis = source::fichier;
    std::string fichier = "-";
    std::string format = "table";
    horloge clock = horloge::fidele;
    // Requests of equal times in the file's order, instead of the entry screen's.
    bool ordre_fichier = false;
    // The policies' output names, in the order they run.
    std::vector<std::string> politiques{"FIFO", "PCTR", "SCAN"};

    // The disk, as the disk form stores it (times in ticks).
    int64_t maxpiste = 200;
    int64_t maxsecteur = 16;
    int64_t depart_piste = 125;
    int64_t depart_secteur = 4;
    int64_t dir_sect = 1;
    int64_t direction = 1;
    int64_t tempspiste = 40;
    int64_t tempssect = 10;
    // The wide clock stops at this tick; the faithful clock has its pass limit instead.
    std::optional<int64_t> arret_tick;

    // A textbook queue: cylinders 0..cylindres-1, the head on cylinder tete.
    std::vector<int64_t> file;
    int64_t tete = 0;
    int64_t cylindres = 200;

    // A generated exercise.
    uint64_t graine = 0;
    int64_t taille = 8;
    bool reponses = false;
};

// The options as typed, by their long name ("--tracks"), for those given only.
using options_tapees = std::map<std::string, std::string>;

// Checks the options and fills r; the fault found, or nothing.
std::optional<std::string> lire_reglages(const options_tapees& options, reglages& r);

// Sets r's disk to the textbook queue's: cylinder c on track c + 1, one sector, every
// move one tick, the wide clock, the file order.
void regler_file_manuel(reglages& r, int64_t direction);

// The warning for a head start off the disk, or nothing when it is on it.
std::optional<std::string> avertissement_depart(const reglages& r);

} // namespace batch
