#include "tools/batch/bilan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>

namespace batch {

namespace {

template <class T> void regler(disque_de<T>* d, const parametres_de<T>& p) {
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

} // namespace

template <class T>
bilan simuler(const parametres_de<T>& p, const std::vector<requete_de<T>>& arrivees,
              const std::vector<const politique_de<T>*>& politiques, bool chemins,
              std::optional<T> arret) {
    course_de<T> c(politiques);
    for (const requete_de<T>& r : arrivees)
        O_AJOUTER(c.entree, r.temps, r.adr);
    for (auto& e : c.disques)
        regler(e.d, p);
    c.chemins = chemins;
    c.arret = arret;

    bilan b{};
    b.temps = C_COURIR(&c);
    b.fin = c.fin;
    if (arret) b.arret = int64_t{*arret};

    // The k-th service of an address answers the k-th arrival of that address; a
    // request timed before tick 0 arrives in the first pass.
    using cle = std::pair<T, T>;
    std::map<cle, std::deque<int64_t>> arrivees_par_adresse;
    const size_t arrivees_faites = c.partagees.size();
    b.non_arrivees = static_cast<int64_t>(arrivees.size() - arrivees_faites);
    for (size_t i = 0; i < arrivees_faites; ++i) {
        const requete_de<T>& r = arrivees[i];
        arrivees_par_adresse[{r.adr.piste, r.adr.secteur}].push_back(std::max<int64_t>(r.temps, 0));
    }

    for (auto& e : c.disques) {
        disque_de<T>* d = e.d;
        bilan_strategie& s = b.strategies.emplace_back();
        s.nom = e.politique->nom;
        s.tempsdernier = d->tempsdernier;
        auto attente = arrivees_par_adresse;
        long long somme = 0;
        int64_t maximum = 0;
        for (O_PREMIER(d->ordre); !O_FIN(d->ordre); O_SUIVANT(d->ordre)) {
            const int64_t tick = O_LIRETEMPS(d->ordre);
            const adresse_de<T> a = O_LIREADRESSE(d->ordre);
            s.log.emplace_back(tick, a.piste, a.secteur);
            auto& file = attente[{a.piste, a.secteur}];
            const int64_t reponse = file.empty() ? 0 : tick - file.front();
            if (!file.empty()) file.pop_front();
            somme += reponse;
            maximum = std::max(maximum, reponse);
        }
        s.servies = static_cast<int64_t>(s.log.size());
        s.nonservies = static_cast<int64_t>(arrivees.size()) - s.servies;
        s.en_attente = static_cast<int64_t>(arrivees_faites) - s.servies;
        const auto hors_disque = [d](const adresse_de<T>& a) {
            return a.piste < 1 || a.piste > d->maxpiste || a.secteur < 0 ||
                   a.secteur >= d->maxsecteur;
        };
        s.inaccessibles = 0;
        int64_t en_liste = 0;
        for (L_PREMIER(d->requetes); !L_FIN(d->requetes); L_SUIVANT(d->requetes)) {
            ++en_liste;
            if (hors_disque(*static_cast<const adresse_de<T>*>(L_LIRE(d->requetes))))
                ++s.inaccessibles;
        }
        // A pending request missing from the list is the target the disk took out of it.
        if (s.en_attente > en_liste && hors_disque(d->oov)) ++s.inaccessibles;
        if (s.servies > 0) {
            s.mouvements_piste = e.pistes_au_dernier;
            s.mouvements_secteur = e.secteurs_au_dernier;
            s.reponse_moyenne = static_cast<double>(somme) / static_cast<double>(s.servies);
            s.reponse_max = maximum;
        }
        // A long path is most of the run's memory: the wide clock's is handed over whole.
        if constexpr (std::is_same_v<T, int64_t>) {
            s.chemin = std::move(e.chemin);
        } else {
            s.chemin.reserve(e.chemin.size());
            for (const auto& m : e.chemin)
                s.chemin.push_back({m.tick, m.piste, m.secteur});
        }
    }
    return b;
}

bilan simuler(const parametres& p, const std::vector<requete>& arrivees) {
    std::vector<const politique*> trois;
    for (const politique& q : D_POLITIQUESFIDELES())
        trois.push_back(&q);
    return simuler(p, arrivees, trois);
}

template bilan simuler<int16_t>(const parametres_de<int16_t>&,
                                const std::vector<requete_de<int16_t>>&,
                                const std::vector<const politique_de<int16_t>*>&, bool,
                                std::optional<int16_t>);
template bilan simuler<int64_t>(const parametres_de<int64_t>&,
                                const std::vector<requete_de<int64_t>>&,
                                const std::vector<const politique_de<int64_t>*>&, bool,
                                std::optional<int64_t>);

namespace {

long long ll(int64_t v) {
    return static_cast<long long>(v);
}

// Why a policy left requests unserved, in one line; empty when it served them all.
std::string avertissement(const bilan& b, const bilan_strategie& s) {
    if (s.nonservies == 0) return {};
    std::vector<std::string> raisons;
    if (b.non_arrivees > 0)
        raisons.push_back(std::to_string(b.non_arrivees) + " never arrived (timed at or after "
                                                           "the run's end)");
    if (s.inaccessibles > 0)
        raisons.push_back(std::to_string(s.inaccessibles) + " unreachable (off the disk)");
    const int64_t restantes = s.en_attente - s.inaccessibles;
    if (restantes > 0) {
        std::string r = std::to_string(restantes) + " still pending when the run stopped";
        if (b.fin == fin_course::limite)
            r += b.arret ? " at the time limit" : " at the 32000-pass limit";
        raisons.push_back(r);
    }
    std::string t = "Warning: " + std::string(s.nom) + " left " + std::to_string(s.nonservies) +
                    " of " + std::to_string(s.servies + s.nonservies) + " requests unserved: ";
    for (size_t i = 0; i < raisons.size(); ++i)
        t += (i == 0 ? "" : ", ") + raisons[i];
    return t + ".\n";
}

std::string fin_de_course(const bilan& b) {
    if (b.fin != fin_course::limite) return {};
    if (!b.arret) return "The run stopped at the 32000-pass limit.\n";
    return "The run stopped at the time limit, " + millisecondes(*b.arret) +
           " of simulated time (--max-ms).\n";
}

int64_t position(int64_t piste, presentation vue) {
    return vue == presentation::cylindres ? piste - 1 : piste;
}

std::string en_table_file(const bilan& b) {
    std::string t;
    char ligne[256];
    std::snprintf(ligne, sizeof ligne, "%-8s %13s  %s\n", "Policy", "Head movement",
                  "Service order (cylinders)");
    t += ligne;
    for (const auto& s : b.strategies) {
        std::snprintf(ligne, sizeof ligne, "%-8s %13lld ", s.nom, ll(s.mouvements_piste));
        t += ligne;
        for (const auto& [tick, piste, secteur] : s.log)
            t += " " + std::to_string(position(piste, presentation::cylindres));
        t += "\n";
    }
    return t;
}

} // namespace

std::string en_table(const bilan& b, presentation vue) {
    std::string t;
    char ligne[256];
    std::snprintf(ligne, sizeof ligne, "Passes (temps): %lld\n", ll(b.temps));
    t += ligne + fin_de_course(b) + "\n";
    if (vue == presentation::cylindres) {
        t += en_table_file(b);
        for (const auto& s : b.strategies)
            t += avertissement(b, s);
        return t;
    }
    std::snprintf(ligne, sizeof ligne, "%-8s %12s %7s %9s %12s %13s %14s %13s\n", "Strategy",
                  "Total time", "Served", "Unserved", "Track moves", "Sector moves",
                  "Mean response", "Max response");
    t += ligne;
    for (const auto& s : b.strategies) {
        const std::string moyenne =
            s.reponse_moyenne ? millisecondes(std::llround(*s.reponse_moyenne)) : "-";
        const std::string maximum = s.reponse_max ? millisecondes(*s.reponse_max) : "-";
        std::snprintf(ligne, sizeof ligne, "%-8s %12s %7lld %9lld %12lld %13lld %14s %13s\n", s.nom,
                      millisecondes(s.tempsdernier).c_str(), ll(s.servies), ll(s.nonservies),
                      ll(s.mouvements_piste), ll(s.mouvements_secteur), moyenne.c_str(),
                      maximum.c_str());
        t += ligne;
    }
    for (const auto& s : b.strategies)
        t += avertissement(b, s);
    for (const auto& s : b.strategies) {
        std::snprintf(ligne, sizeof ligne, "\n%s completion log\n%7s %7s %12s\n", s.nom, "Track",
                      "Sector", "Time");
        t += ligne;
        if (s.log.empty()) t += "  (nothing served)\n";
        for (const auto& [tick, piste, secteur] : s.log) {
            std::snprintf(ligne, sizeof ligne, "%7lld %7lld %12s\n", ll(piste), ll(secteur),
                          millisecondes(tick).c_str());
            t += ligne;
        }
    }
    return t;
}

nlohmann::ordered_json en_document(const bilan& b, presentation vue) {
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
        // Track moves are the head's movement; the order is in the disk's own numbering.
        j["head_movement"] = s.mouvements_piste;
        j["order"] = nlohmann::ordered_json::array();
        for (const auto& [tick, piste, secteur] : s.log)
            j["order"].push_back(position(piste, vue));
        j["log"] = nlohmann::ordered_json::array();
        for (const auto& [tick, piste, secteur] : s.log)
            j["log"].push_back({tick, piste, secteur});
        doc["strategies"].push_back(j);
    }
    return doc;
}

std::string en_json(const bilan& b, presentation vue) {
    return en_document(b, vue).dump(2) + "\n";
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
