// Who each policy is, for every front end: its names in both engines and on both pages,
// the other names a command line takes, its texts in English and French and its colour.
// The faithful engine's table (engine/politiques.cpp) and the modelled disk's
// (model/policies.cpp) each point every entry at its row here and read these facts from it;
// what a policy does stays in its engine. A policy one engine alone knows has a row too,
// with no name in the other (the modelled disk's BSATF, NSCAN...).
//
// Standard library only: both engines include it, and neither includes the other.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace text {

// A colour at 8 bits a channel, as a chart or a web page writes it.
struct Rgb {
    uint8_t r, g, b;
};

struct PolicyName {
    const char* faithful;      // the faithful engine's name, as its outputs print it ("PCTR"); null
                               // when it has no such policy
    const char* modelled;      // the modelled disk's name ("SSTF"); null when it has none
    const char* english;       // the name an English page shows beside the faithful engine's
    const char* aliases;       // other names a command line takes, space-separated; "" for none
    const char* french_long;   // the French long name, plain ASCII as the graphic screens write
    const char* summary;       // one English line of what it does, for the modelled help
    const char* queue_note;    // on a textbook queue, the batch runner's note under its steps
    const char* queue_note_en; // the note where the English name is not the faithful one
                               // (--lang en); null: the same note
    const char* variant_fr;    // a few words beside its name on the lab page where books differ,
    const char* variant_en;    // in French and in English; null where they do not
    Rgb colour;                // fixed per policy, the same in every chart, page and screen
};

// A policy both engines know. The program's three take the title picture's main shade of
// each, its 6-bit levels widened to 8 bits as the window does ((v << 2) | (v >> 4)); those added
// to them are darker, each at its own grey level (Rec. 601 luma about 42 for LOOK, 69, 94 and
// 113 for C-SCAN, C-LOOK and SATF, the program's three 153 to 179), so that they stay apart on
// white and in greyscale print.
constexpr PolicyName both_engines(const char* faithful, const char* modelled, const char* english,
                                  const char* aliases, const char* french_long, const char* summary,
                                  const char* queue_note, const char* queue_note_en,
                                  const char* variant_fr, const char* variant_en, Rgb colour) {
    return {faithful,   modelled,      english,    aliases,    french_long, summary,
            queue_note, queue_note_en, variant_fr, variant_en, colour};
}
// FIFO's colour is the title picture's 63, 30, 12, PCTR's its 24, 58, 26, SCAN's 36, 42, 63.
inline constexpr PolicyName fifo = both_engines(
    "FIFO", "FCFS", "FIFO", "", "First In First Out", "first come, first served",
    "FIFO (FCFS): the requests in arrival order", nullptr, nullptr, nullptr, {255, 121, 48});
inline constexpr PolicyName pctr = both_engines(
    "PCTR", "SSTF", "SSTF", "", "Plus Court Temps Recherche",
    "shortest seek time first: the nearest cylinder", "PCTR (SSTF): the nearest request next",
    "SSTF: the nearest request next", nullptr, nullptr, {97, 235, 105});
inline constexpr PolicyName scan =
    both_engines("SCAN", "SCAN", "SCAN", "", "Algorithme de balayage",
                 "elevator: sweeps to the end cylinder and back",
                 "SCAN: sweeps on to the end cylinder before it turns", nullptr,
                 "jusqu'au dernier cylindre", "to the end cylinder", {146, 170, 255});
inline constexpr PolicyName look =
    both_engines("LOOK", "LOOK", "LOOK", "", "Balayage avec demi-tour anticipe",
                 "elevator that turns at the last request",
                 "LOOK: turns at the last request (many books call this SCAN)", nullptr,
                 "tourne à la dernière requête", "turns at the last request", {25, 35, 120});
inline constexpr PolicyName cscan = both_engines(
    "C-SCAN", "C-SCAN", "C-SCAN", "cscan", "Balayage circulaire",
    "upward sweeps, back to cylinder 0 from the end",
    "C-SCAN: sweeps on to the end cylinder, then returns to the other end serving nothing", nullptr,
    "retour compté", "return trip counted", {150, 50, 170});
inline constexpr PolicyName clook = both_engines(
    "C-LOOK", "C-LOOK", "C-LOOK", "clook", "Balayage circulaire avec retour anticipe",
    "upward sweeps, back to the lowest request",
    "C-LOOK: turns at the last request and returns to the farthest request the other way (many "
    "books call this C-SCAN)",
    nullptr, "saut à la requête la plus lointaine", "jumps to the farthest request", {0, 160, 170});
inline constexpr PolicyName pctp =
    both_engines("PCTP", "SATF", "SATF", "sptf", "Plus Court Temps de Positionnement",
                 "shortest access (positioning) time first",
                 "PCTP (SPTF, SATF): the shortest positioning time next; on a queue, as PCTR",
                 "SATF (SPTF): the shortest positioning time next; on a queue, as SSTF", nullptr,
                 nullptr, {120, 55, 10});

// The modelled disk's own, darker or brighter by turns, each at its own grey level.
constexpr PolicyName modelled_only(const char* name, const char* summary, Rgb colour) {
    return {.faithful = nullptr,
            .modelled = name,
            .english = name,
            .aliases = "",
            .french_long = nullptr,
            .summary = summary,
            .queue_note = nullptr,
            .queue_note_en = nullptr,
            .variant_fr = nullptr,
            .variant_en = nullptr,
            .colour = colour};
}
inline constexpr PolicyName bsatf =
    modelled_only("BSATF", "batches of W in arrival order, each in SATF order", {215, 170, 0});
inline constexpr PolicyName nscan = modelled_only(
    "NSCAN", "N-step SCAN: batches of N in arrival order, each in LOOK order", {70, 70, 70});
inline constexpr PolicyName fscan =
    modelled_only("FSCAN", "batches of everything pending, each in LOOK order", {0, 110, 60});
inline constexpr PolicyName asatf =
    modelled_only("ASATF", "aged SATF: positioning time less W times the wait", {220, 30, 60});
inline constexpr PolicyName vr = modelled_only(
    "VR", "V(R): distance, plus R times the cylinders when behind the arm", {240, 120, 210});
inline constexpr PolicyName deadline = modelled_only(
    "DEADLINE",
    "Linux's deadline scheduler: batches of 16 by sector, reads first, FIFO past expiry",
    {0, 0, 0});
inline constexpr PolicyName edf =
    modelled_only("EDF", "C-LOOK, but a request that has waited MS ms goes next", {130, 130, 0});

// Every row, the program's three first.
inline constexpr std::array<const PolicyName*, 14> policy_names = {
    &fifo,  &pctr,  &scan,  &look,  &cscan, &clook,    &pctp,
    &bsatf, &nscan, &fscan, &asatf, &vr,    &deadline, &edf,
};

// The row a command line names, in any case: by either engine's name or an alias ("fcfs",
// "PCTR", "cscan", "Satf"); null when none.
const PolicyName* find_policy_name(std::string_view name);

} // namespace text
