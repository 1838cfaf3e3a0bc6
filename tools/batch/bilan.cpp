#include "tools/batch/bilan.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>

#include "main/simulation.h"

namespace batch {

namespace {

// Watches one disk's head between passes: each pass makes at most one move per disk.
struct observateur {
    adresse avant;
    int pistes = 0;
    int secteurs = 0;
    int pistes_au_dernier = 0;
    int secteurs_au_dernier = 0;

    void apres_passe(const disque* d, int16_t temps) {
        if (d->positiontete.piste != avant.piste) ++pistes;
        if (d->positiontete.secteur != avant.secteur) ++secteurs;
        avant = d->positiontete;
        // tempsdernier takes the tick of a service made in this pass.
        if (d->tempsdernier == temps && !O_ESTVIDE(d->ordre)) {
            pistes_au_dernier = pistes;
            secteurs_au_dernier = secteurs;
        }
    }
};

void regler(disque* d, const parametres& p) {
    d->maxpiste = p.maxpiste;
    d->maxsecteur = p.maxsecteur;
    d->positiontete = p.depart;
    d->oov = p.depart;
    d->dir_sect = p.dir_sect;
    d->direction = p.direction;
    d->tempspiste = p.tempspiste;
    d->tempssect = p.tempssect;
}

std::string millisecondes(long long ticks) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%lld,%lld ms", ticks / 10, std::llabs(ticks % 10));
    return texte;
}

using cle = std::pair<int16_t, int16_t>;

} // namespace

bilan simuler(const parametres& p, const std::vector<requete>& arrivees) {
    output* entree = O_INIT();
    for (const requete& r : arrivees)
        O_AJOUTER(entree, r.temps, r.adr);
    disque* disques[3] = {D_INIT(), D_INIT(), D_INIT()};
    observateur obs[3];
    for (int i = 0; i < 3; ++i) {
        regler(disques[i], p);
        obs[i].avant = p.depart;
    }

    adresses_partagees partagees;
    crochets_simulation crochets;
    crochets.affichage = [&](int16_t temps, int16_t, bool) {
        for (int i = 0; i < 3; ++i)
            obs[i].apres_passe(disques[i], temps);
    };
    bilan b{};
    b.temps = MAIN_SIMULATION(entree, disques[0], disques[1], disques[2], partagees, crochets);

    // The k-th service of an address answers the k-th arrival of that address; a
    // request timed before tick 0 arrives in the first pass.
    std::map<cle, std::deque<int>> arrivees_par_adresse;
    const size_t arrivees_faites = partagees.size();
    for (size_t i = 0; i < arrivees_faites; ++i) {
        const requete& r = arrivees[i];
        arrivees_par_adresse[{r.adr.piste, r.adr.secteur}].push_back(std::max<int>(r.temps, 0));
    }

    const char* const noms[3] = {"FIFO", "PCTR", "SCAN"};
    for (int i = 0; i < 3; ++i) {
        disque* d = disques[i];
        bilan_strategie& s = b.strategies[static_cast<size_t>(i)];
        s.nom = noms[i];
        s.tempsdernier = d->tempsdernier;
        auto attente = arrivees_par_adresse;
        long long somme = 0;
        int maximum = 0;
        for (O_PREMIER(d->ordre); !O_FIN(d->ordre); O_SUIVANT(d->ordre)) {
            const int tick = O_LIRETEMPS(d->ordre);
            const adresse a = O_LIREADRESSE(d->ordre);
            s.log.emplace_back(tick, a.piste, a.secteur);
            auto& file = attente[{a.piste, a.secteur}];
            const int reponse = file.empty() ? 0 : tick - file.front();
            if (!file.empty()) file.pop_front();
            somme += reponse;
            maximum = std::max(maximum, reponse);
        }
        s.servies = static_cast<int>(s.log.size());
        s.nonservies = static_cast<int>(arrivees.size()) - s.servies;
        if (s.servies > 0) {
            s.mouvements_piste = obs[i].pistes_au_dernier;
            s.mouvements_secteur = obs[i].secteurs_au_dernier;
            s.reponse_moyenne = static_cast<double>(somme) / s.servies;
            s.reponse_max = maximum;
        }
        D_LIBERER(d);
    }
    O_LIBERER(entree);
    return b;
}

std::string en_table(const bilan& b) {
    std::string t;
    char ligne[256];
    std::snprintf(ligne, sizeof ligne, "Passes (temps): %d\n\n", b.temps);
    t += ligne;
    std::snprintf(ligne, sizeof ligne, "%-8s %12s %7s %9s %12s %13s %14s %13s\n", "Strategy",
                  "Total time", "Served", "Unserved", "Track moves", "Sector moves",
                  "Mean response", "Max response");
    t += ligne;
    for (const auto& s : b.strategies) {
        const std::string moyenne =
            s.reponse_moyenne ? millisecondes(std::llround(*s.reponse_moyenne)) : "-";
        const std::string maximum = s.reponse_max ? millisecondes(*s.reponse_max) : "-";
        std::snprintf(ligne, sizeof ligne, "%-8s %12s %7d %9d %12d %13d %14s %13s\n", s.nom,
                      millisecondes(s.tempsdernier).c_str(), s.servies, s.nonservies,
                      s.mouvements_piste, s.mouvements_secteur, moyenne.c_str(), maximum.c_str());
        t += ligne;
    }
    for (const auto& s : b.strategies) {
        std::snprintf(ligne, sizeof ligne, "\n%s completion log\n%7s %7s %12s\n", s.nom, "Track",
                      "Sector", "Time");
        t += ligne;
        if (s.log.empty()) t += "  (nothing served)\n";
        for (const auto& [tick, piste, secteur] : s.log) {
            std::snprintf(ligne, sizeof ligne, "%7d %7d %12s\n", piste, secteur,
                          millisecondes(tick).c_str());
            t += ligne;
        }
    }
    return t;
}

std::string en_json(const bilan& b) {
    nlohmann::ordered_json doc;
    doc["temps"] = b.temps;
    doc["strategies"] = nlohmann::ordered_json::array();
    for (const auto& s : b.strategies) {
        nlohmann::ordered_json j;
        j["name"] = s.nom;
        j["tempsdernier"] = s.tempsdernier;
        j["served"] = s.servies;
        j["unserved"] = s.nonservies;
        j["track_moves"] = s.mouvements_piste;
        j["sector_moves"] = s.mouvements_secteur;
        j["mean_response"] = s.reponse_moyenne ? nlohmann::ordered_json(*s.reponse_moyenne)
                                               : nlohmann::ordered_json(nullptr);
        j["max_response"] = s.reponse_max ? nlohmann::ordered_json(*s.reponse_max)
                                          : nlohmann::ordered_json(nullptr);
        j["log"] = nlohmann::ordered_json::array();
        for (const auto& [tick, piste, secteur] : s.log)
            j["log"].push_back({tick, piste, secteur});
        doc["strategies"].push_back(j);
    }
    return doc.dump(2) + "\n";
}

std::string en_csv(const bilan& b) {
    std::string t = "strategy,tick,track,sector\n";
    for (const auto& s : b.strategies)
        for (const auto& [tick, piste, secteur] : s.log)
            t += std::string(s.nom) + "," + std::to_string(tick) + "," + std::to_string(piste) +
                 "," + std::to_string(secteur) + "\n";
    return t;
}

} // namespace batch
