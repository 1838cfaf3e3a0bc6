#include "tools/batch/reglages.h"

#include <algorithm>
#include <cctype>

#include "engine/fichier_requetes.h"
#include "engine/politiques.h"

namespace batch {

namespace {

using faute = std::optional<std::string>;

constexpr int64_t max_32_bits = INT32_MAX;

bool donnee(const options_tapees& o, const char* nom) {
    return o.count(nom) != 0;
}

std::string plage(int64_t min, int64_t max) {
    return std::to_string(min) + ".." + std::to_string(max);
}

// A whole number within min..max.
faute entier(const std::string& nom, const std::string& texte, int64_t min, int64_t max,
             int64_t& v) {
    const nombre_lu r = F_ENTIER(texte, v);
    if (r == nombre_lu::pas_un_nombre)
        return nom + ": \"" + texte +
               "\" is not a whole number (decimal digits with an optional sign)";
    if (r == nombre_lu::trop_grand || v < min || v > max)
        return nom + ": " + texte + " is out of range (" + plage(min, max) + ")";
    return std::nullopt;
}

// Ticks as milliseconds, the tenth shown when there is one: 125 is "12.5", 120 "12".
std::string en_ms(int64_t ticks) {
    const std::string entiers = std::to_string(ticks / 10);
    return ticks % 10 == 0 ? entiers : entiers + "." + std::to_string(ticks % 10);
}

// Milliseconds in ticks: whole on the faithful clock, with at most one decimal on the
// wide one; the ticks within min..max.
faute millisecondes(const std::string& nom, const std::string& texte, horloge h, int64_t min,
                    int64_t max, int64_t& ticks) {
    if (h == horloge::fidele) {
        int64_t ms = 0;
        const nombre_lu r = F_ENTIER(texte, ms);
        if (r == nombre_lu::pas_un_nombre)
            return nom + ": \"" + texte + "\" is not a whole number of milliseconds";
        if (r == nombre_lu::trop_grand || ms < min / 10 || ms > max / 10)
            return nom + ": " + texte + " ms is out of range (" + plage(min / 10, max / 10) +
                   " ms: ten times it is stored in 16 bits)";
        ticks = ms * 10;
        return std::nullopt;
    }
    const nombre_lu r = F_DIXIEMES(texte, ticks);
    if (r == nombre_lu::pas_un_nombre)
        return nom + ": \"" + texte +
               "\" is not a number of milliseconds with at most one decimal (\"12\", \"0.5\")";
    if (r == nombre_lu::trop_grand || ticks < min || ticks > max)
        return nom + ": " + texte + " ms is out of range (" + en_ms(min) + ".." + en_ms(max) +
               " ms)";
    return std::nullopt;
}

faute un_parmi(const std::string& nom, const std::string& texte,
               std::initializer_list<const char*> choix) {
    for (const char* c : choix)
        if (texte == c) return std::nullopt;
    std::string liste;
    for (const char* c : choix)
        liste += (liste.empty() ? "" : ", ") + std::string(c);
    return nom + ": \"" + texte + "\" is not one of " + liste;
}

// "all", in any case as the names are.
bool tous(std::string texte) {
    std::transform(texte.begin(), texte.end(), texte.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return texte == "all";
}

// "--policies fifo,look" in that order, or "all" for every policy.
faute lire_politiques(const std::string& texte, std::vector<std::string>& noms) {
    noms.clear();
    if (tous(texte)) {
        for (const auto& p : D_POLITIQUES<int64_t>())
            noms.push_back(p.nom);
        return std::nullopt;
    }
    size_t debut = 0;
    for (;;) {
        const size_t virgule = texte.find(',', debut);
        const std::string nom = texte.substr(debut, virgule - debut);
        const politique_de<int64_t>* p = D_POLITIQUE<int64_t>(nom);
        if (tous(nom)) return std::string("--policies: \"all\" stands alone");
        if (!p) {
            std::string connus;
            for (const auto& q : D_POLITIQUES<int64_t>())
                connus += (connus.empty() ? "" : ", ") + std::string(q.nom);
            return "--policies: \"" + nom + "\" is not a policy (" + connus +
                   ", or all; fcfs, sstf, cscan, clook, sptf and satf are accepted too)";
        }
        if (std::find(noms.begin(), noms.end(), p->nom) != noms.end())
            return "--policies: " + std::string(p->nom) + " is listed twice";
        noms.push_back(p->nom);
        if (virgule == std::string::npos) return std::nullopt;
        debut = virgule + 1;
    }
}

// "T,S": two whole numbers within min..max, the track not 0.
faute lire_depart(const std::string& texte, int64_t min, int64_t max, int64_t& piste,
                  int64_t& secteur) {
    const size_t virgule = texte.find(',');
    const std::string attendu = "--start: expected T,S, two whole numbers within " +
                                plage(min, max) + ", got \"" + texte + "\"";
    if (virgule == std::string::npos) return attendu;
    if (entier("--start", texte.substr(0, virgule), min, max, piste) ||
        entier("--start", texte.substr(virgule + 1), min, max, secteur))
        return attendu;
    if (piste == 0) return std::string("--start: the start track must not be 0");
    return std::nullopt;
}

// "98,183,37": whole numbers separated by commas, nothing else.
faute lire_file(const std::string& texte, int64_t cylindres, std::vector<int64_t>& file) {
    file.clear();
    size_t debut = 0;
    for (int rang = 1;; ++rang) {
        const size_t virgule = texte.find(',', debut);
        const std::string champ = texte.substr(debut, virgule - debut);
        int64_t c = 0;
        const nombre_lu r = F_ENTIER(champ, c);
        if (r == nombre_lu::pas_un_nombre)
            return "--queue: \"" + texte +
                   "\" is not a comma-separated list of whole numbers (entry " +
                   std::to_string(rang) + " is \"" + champ + "\")";
        if (r == nombre_lu::trop_grand || c < 0 || c >= cylindres)
            return "--queue: cylinder " + champ + " (entry " + std::to_string(rang) +
                   ") is outside the disk's cylinders 0.." + std::to_string(cylindres - 1);
        file.push_back(c);
        if (virgule == std::string::npos) return std::nullopt;
        debut = virgule + 1;
    }
}

// What the textbook modes set themselves and so refuse from the command line.
constexpr const char* options_disque[] = {"--tracks",         "--sectors",    "--start",
                                          "--rotation",       "--track-time", "--sector-time",
                                          "--scan-direction", "--defaults",   "FILE"};

faute lire_mode(const options_tapees& o, reglages& r) {
    const bool file = donnee(o, "--queue");
    const bool exercice = donnee(o, "--exercise");
    if (file && exercice) return std::string("--queue and --exercise exclude each other");
    if (donnee(o, "--defaults") && donnee(o, "FILE"))
        return std::string("--defaults and FILE exclude each other");
    const char* const mode = file ? "--queue" : exercice ? "--exercise" : nullptr;
    if (mode) {
        for (const char* nom : options_disque)
            if (donnee(o, nom))
                return std::string(mode) + " sets the disk itself: " +
                       (std::string(nom) == "FILE" ? "a request file" : nom) +
                       " cannot be used with it";
        if (donnee(o, "--clock") && o.at("--clock") != "wide")
            return std::string(mode) + " runs on the wide clock: --clock " + o.at("--clock") +
                   " cannot be used with it";
        if (donnee(o, "--order") && o.at("--order") != "file")
            return std::string(mode) + " keeps the queue's order: --order " + o.at("--order") +
                   " cannot be used with it";
    }
    for (const char* nom : {"--head", "--direction", "--previous"})
        if (donnee(o, nom) && !file) return std::string(nom) + " needs --queue";
    if (donnee(o, "--cylinders") && !file && !exercice)
        return std::string("--cylinders needs --queue or --exercise");
    for (const char* nom : {"--size", "--answers"})
        if (donnee(o, nom) && !exercice) return std::string(nom) + " needs --exercise";
    if (donnee(o, "--direction") && donnee(o, "--previous"))
        return std::string("--direction and --previous exclude each other");
    if (exercice && o.count("--format") && o.at("--format") == "csv")
        return std::string("--exercise prints a table or JSON, not csv");

    r.depuis = file                      ? source::file_manuel
               : exercice                ? source::exercice
               : donnee(o, "--defaults") ? source::defauts
                                         : source::fichier;
    if (donnee(o, "FILE")) r.fichier = o.at("FILE");
    return std::nullopt;
}

faute lire_disque(const options_tapees& o, reglages& r) {
    const bool fidele = r.clock == horloge::fidele;
    const int64_t min = fidele ? INT16_MIN : 1, max = fidele ? INT16_MAX : max_32_bits;
    for (const auto& [nom, champ] :
         {std::pair{"--tracks", &r.maxpiste}, std::pair{"--sectors", &r.maxsecteur}}) {
        if (!donnee(o, nom)) continue;
        if (auto e = entier(nom, o.at(nom), min, max, *champ)) return e;
        // The disk form refuses 0; negative counts are stored as typed.
        if (*champ == 0) return std::string(nom) + ": must not be 0";
    }
    if (donnee(o, "--start")) {
        const int64_t min_depart = fidele ? INT16_MIN : INT32_MIN;
        if (auto e =
                lire_depart(o.at("--start"), min_depart, max, r.depart_piste, r.depart_secteur))
            return e;
    }
    for (const auto& [nom, champ] :
         {std::pair{"--rotation", &r.dir_sect}, std::pair{"--scan-direction", &r.direction}}) {
        if (!donnee(o, nom)) continue;
        if (entier(nom, o.at(nom), -1, 1, *champ) || *champ == 0)
            return std::string(nom) + ": must be 1 or -1, not \"" + o.at(nom) + "\"";
    }
    // The faithful clock stores times as typed (negative ones too) in 16 bits; the wide
    // clock refuses negative times, with which a move would never come, and keeps a
    // move within 31 bits, so that a sweep over every track fits its 64-bit ticks.
    const int64_t min_temps = fidele ? INT16_MIN : 0, max_temps = fidele ? INT16_MAX : max_32_bits;
    for (const auto& [nom, champ] :
         {std::pair{"--track-time", &r.tempspiste}, std::pair{"--sector-time", &r.tempssect}}) {
        if (!donnee(o, nom)) continue;
        if (auto e = millisecondes(nom, o.at(nom), r.clock, min_temps, max_temps, *champ)) return e;
    }
    return std::nullopt;
}

faute lire_file_manuel(const options_tapees& o, reglages& r) {
    if (donnee(o, "--cylinders"))
        if (auto e = entier("--cylinders", o.at("--cylinders"), 1, max_32_bits, r.cylindres))
            return e;
    const std::string borne = "0.." + std::to_string(r.cylindres - 1);
    if (!donnee(o, "--head")) return std::string("--queue needs --head H, the head's cylinder");
    if (auto e = entier("--head", o.at("--head"), 0, r.cylindres - 1, r.tete))
        return "--head: " + o.at("--head") + " is not a cylinder of the disk (" + borne + ")";
    if (auto e = lire_file(o.at("--queue"), r.cylindres, r.file)) return e;
    int64_t direction = 1;
    if (donnee(o, "--direction")) {
        if (auto e = un_parmi("--direction", o.at("--direction"), {"up", "down"})) return e;
        direction = o.at("--direction") == "up" ? 1 : -1;
    }
    if (donnee(o, "--previous")) {
        int64_t precedent = 0;
        if (entier("--previous", o.at("--previous"), 0, r.cylindres - 1, precedent))
            return "--previous: " + o.at("--previous") + " is not a cylinder of the disk (" +
                   borne + ")";
        if (precedent == r.tete)
            return "--previous: " + o.at("--previous") +
                   " is the head's own cylinder, which gives no direction";
        // Coming from below, the head is moving up.
        direction = precedent < r.tete ? 1 : -1;
    }
    regler_file_manuel(r, direction);
    return std::nullopt;
}

// The largest exercise the generator poses.
constexpr int64_t taille_max = 10000;

faute lire_exercice(const options_tapees& o, reglages& r) {
    int64_t graine = 0;
    if (auto e = entier("--exercise", o.at("--exercise"), 0, INT64_MAX, graine)) return e;
    r.graine = static_cast<uint64_t>(graine);
    if (donnee(o, "--cylinders"))
        if (auto e = entier("--cylinders", o.at("--cylinders"), 2, max_32_bits, r.cylindres))
            return e;
    if (donnee(o, "--size")) {
        const int64_t max = std::min(taille_max, r.cylindres - 1);
        if (entier("--size", o.at("--size"), 1, max, r.taille))
            return "--size: " + o.at("--size") + " is out of range (1.." + std::to_string(max) +
                   ": the queue's cylinders are distinct and differ from the head's, at most " +
                   std::to_string(taille_max) + ")";
    } else if (r.taille > r.cylindres - 1) {
        r.taille = r.cylindres - 1;
    }
    r.reponses = donnee(o, "--answers");
    regler_file_manuel(r, 1);
    return std::nullopt;
}

} // namespace

void regler_file_manuel(reglages& r, int64_t direction) {
    r.clock = horloge::large;
    r.ordre_fichier = true;
    r.maxpiste = r.cylindres;
    r.maxsecteur = 1;
    r.depart_piste = r.tete + 1;
    r.depart_secteur = 0;
    r.dir_sect = 1;
    r.direction = direction;
    r.tempspiste = 0;
    r.tempssect = 0;
}

std::optional<std::string> lire_reglages(const options_tapees& o, reglages& r) {
    if (auto e = lire_mode(o, r)) return e;
    if (donnee(o, "--format")) {
        if (auto e = un_parmi("--format", o.at("--format"), {"table", "json", "csv"})) return e;
        r.format = o.at("--format");
    }
    if (donnee(o, "--clock")) {
        if (auto e = un_parmi("--clock", o.at("--clock"), {"faithful", "wide"})) return e;
        r.clock = o.at("--clock") == "wide" ? horloge::large : horloge::fidele;
    }
    if (donnee(o, "--order")) {
        if (auto e = un_parmi("--order", o.at("--order"), {"entry", "file"})) return e;
        r.ordre_fichier = o.at("--order") == "file";
    }

    if (donnee(o, "--policies"))
        if (auto e = lire_politiques(o.at("--policies"), r.politiques)) return e;

    if (r.depuis == source::file_manuel) {
        if (auto e = lire_file_manuel(o, r)) return e;
    } else if (r.depuis == source::exercice) {
        if (auto e = lire_exercice(o, r)) return e;
    } else if (auto e = lire_disque(o, r)) {
        return e;
    }

    if (r.clock == horloge::fidele) {
        if (donnee(o, "--max-ms"))
            return std::string("--max-ms needs the wide clock (--clock wide, or --queue)");
        return std::nullopt;
    }
    // A queue always ends (every request is on the disk and due at 0) after at most a few
    // sweeps of its cylinders, in a few stretches each: an hour of moves would cut a queue
    // of more than 36 million cylinders short.
    if (r.depuis != source::file_manuel && r.depuis != source::exercice)
        r.arret_tick = arret_large_par_defaut_ms * 10;
    if (donnee(o, "--max-ms")) {
        int64_t ticks = 0;
        if (auto e =
                millisecondes("--max-ms", o.at("--max-ms"), horloge::large, 1, INT64_MAX, ticks))
            return e;
        r.arret_tick = ticks;
    }
    return std::nullopt;
}

std::optional<std::string> avertissement_depart(const reglages& r) {
    if (r.depart_piste >= 1 && r.depart_piste <= r.maxpiste && r.depart_secteur >= 0 &&
        r.depart_secteur < r.maxsecteur)
        return std::nullopt;
    return "warning: the head starts at " + std::to_string(r.depart_piste) + "," +
           std::to_string(r.depart_secteur) + ", off a disk of " + std::to_string(r.maxpiste) +
           " tracks of " + std::to_string(r.maxsecteur) + " sectors; --start T,S sets it";
}

} // namespace batch
