#include "engine/politiques.h"

#include <array>
#include <cctype>
#include <string>

namespace {

// The title picture's main shade of each of the program's strategies, its 6-bit levels
// widened to 8 bits as the window does ((v << 2) | (v >> 4)).
constexpr couleur_rgb orange{255, 121, 48}; // 63, 30, 12
constexpr couleur_rgb vert{97, 235, 105};   // 24, 58, 26
constexpr couleur_rgb bleu{146, 170, 255};  // 36, 42, 63
// The other four are darker, each at its own grey level (Rec. 601 luma about 42, 69,
// 94 and 113, the three above 153 to 179), so that they stay apart on white and in
// greyscale print.
constexpr couleur_rgb marine{25, 35, 120};   // LOOK
constexpr couleur_rgb pourpre{150, 50, 170}; // C-SCAN
constexpr couleur_rgb sarcelle{0, 160, 170}; // C-LOOK
constexpr couleur_rgb brun{120, 55, 10};     // PCTP

template <class T>
constexpr std::array<politique_de<T>, 7> table = {{
    {"FIFO", "First In First Out", orange, &D_FIFO_DE<T>, &D_FINI<T>, &T_FIFO<T>},
    {"PCTR", "Plus Court Temps Recherche", vert, &D_PCTR_DE<T>, &D_FINI<T>, &T_PCTR<T>},
    {"SCAN", "Algorithme de balayage", bleu, &D_SCAN_DE<T>, &D_FINI<T>, &T_SCAN<T>},
    {"LOOK", "Balayage avec demi-tour anticipe", marine, &D_LOOK_DE<T>, &D_FINIATTEIGNABLES<T>,
     &T_LOOK<T>},
    {"C-SCAN", "Balayage circulaire", pourpre, &D_CSCAN_DE<T>, &D_FINIATTEIGNABLES<T>, &T_CSCAN<T>},
    {"C-LOOK", "Balayage circulaire avec retour anticipe", sarcelle, &D_CLOOK_DE<T>,
     &D_FINIATTEIGNABLES<T>, &T_CLOOK<T>},
    {"PCTP", "Plus Court Temps de Positionnement", brun, &D_PCTP_DE<T>, &D_FINIATTEIGNABLES<T>,
     &T_PCTP<T>},
}};

struct alias {
    const char* nom;
    const char* politique;
};
constexpr alias alias_anglais[] = {
    {"fcfs", "FIFO"},    {"sstf", "PCTR"}, {"cscan", "C-SCAN"},
    {"clook", "C-LOOK"}, {"sptf", "PCTP"}, {"satf", "PCTP"},
};

std::string majuscules(std::string_view s) {
    std::string m(s);
    for (char& c : m)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return m;
}

} // namespace

template <class T> std::span<const politique_de<T>> D_POLITIQUES() {
    return table<T>;
}

template <class T> std::span<const politique_de<T>> D_POLITIQUESFIDELES() {
    return std::span<const politique_de<T>>(table<T>).first(3);
}

template <class T> const politique_de<T>* D_POLITIQUE(std::string_view nom) {
    std::string m = majuscules(nom);
    for (const alias& a : alias_anglais)
        if (m == majuscules(a.nom)) m = a.politique;
    for (const politique_de<T>& p : table<T>)
        if (m == p.nom) return &p;
    return nullptr;
}

#define POLITIQUES_POUR(T)                                                                         \
    template std::span<const politique_de<T>> D_POLITIQUES<T>();                                   \
    template std::span<const politique_de<T>> D_POLITIQUESFIDELES<T>();                            \
    template const politique_de<T>* D_POLITIQUE<T>(std::string_view);

POLITIQUES_POUR(int16_t)
POLITIQUES_POUR(int64_t)
