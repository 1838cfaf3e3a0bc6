#include "tools/batch/fichier_requetes.h"

#include <charconv>
#include <cstdint>
#include <sstream>

namespace batch {

namespace {

enum class lecture { ok, pas_un_nombre, hors_16_bits };

// A whole number: an optional sign and digits, nothing else.
lecture lire_entier(const std::string& champ, long long& valeur) {
    const char* debut = champ.data();
    const char* fin = champ.data() + champ.size();
    const char* chiffres = debut;
    if (chiffres != fin && (*chiffres == '+' || *chiffres == '-')) ++chiffres;
    if (chiffres == fin) return lecture::pas_un_nombre;
    for (const char* p = chiffres; p != fin; ++p)
        if (*p < '0' || *p > '9') return lecture::pas_un_nombre;
    if (*debut == '+') ++debut; // from_chars takes a minus sign only
    const auto [p, ec] = std::from_chars(debut, fin, valeur);
    if (ec == std::errc::result_out_of_range) return lecture::hors_16_bits;
    if (ec != std::errc() || p != fin) return lecture::pas_un_nombre;
    return lecture::ok;
}

bool tient_16_bits(long long v) {
    return v >= INT16_MIN && v <= INT16_MAX;
}

const char* const noms_champs[] = {"time", "track", "sector"};

} // namespace

std::optional<int> entier_16(const std::string& texte) {
    long long v = 0;
    if (lire_entier(texte, v) != lecture::ok || !tient_16_bits(v)) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<erreur_fichier> lire_requetes(std::istream& in, std::vector<requete>& requetes) {
    std::string ligne;
    for (int numero = 1; std::getline(in, ligne); ++numero) {
        if (const auto diese = ligne.find('#'); diese != std::string::npos) ligne.resize(diese);
        for (char& c : ligne)
            if (c == '\t' || c == '\r' || c == '\v' || c == '\f') c = ' ';
        std::istringstream champs(ligne);
        std::vector<std::string> mots;
        for (std::string mot; champs >> mot;)
            mots.push_back(mot);
        if (mots.empty()) continue;
        if (mots.size() != 3) {
            return erreur_fichier{numero, (mots.size() < 3 ? "missing field: " : "extra field: ") +
                                              std::string("expected TIME_MS TRACK SECTOR, found ") +
                                              std::to_string(mots.size()) + " fields"};
        }
        long long v[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            const lecture r = lire_entier(mots[i], v[i]);
            const std::string nom = noms_champs[i];
            if (r == lecture::pas_un_nombre)
                return erreur_fichier{numero, nom + " \"" + mots[i] + "\" is not a whole number"};
            if (r == lecture::hors_16_bits || !tient_16_bits(v[i]))
                return erreur_fichier{numero, nom + " " + mots[i] +
                                                  " does not fit 16 bits (-32768..32767)"};
        }
        // The time is stored in ticks of 0.1 ms, as the request entry screen stores it.
        const long long ticks = v[0] * 10;
        if (!tient_16_bits(ticks))
            return erreur_fichier{numero, "time " + mots[0] + " ms is " + std::to_string(ticks) +
                                              " ticks, which does not fit 16 bits "
                                              "(-3276..3276 ms)"};
        requetes.push_back({static_cast<int16_t>(ticks),
                            adresse{static_cast<int16_t>(v[1]), static_cast<int16_t>(v[2])}});
    }
    return std::nullopt;
}

} // namespace batch
