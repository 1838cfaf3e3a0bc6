#include "tools/batch/trajets.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/politiques.h"
#include "tools/batch/graphique.h"
#include "tools/batch/trace.h"

namespace batch {

namespace {

bool cylindres(const reglages& r) {
    return r.depuis == source::file_manuel || r.depuis == source::exercice;
}

// Textbooks number cylinders from 0, and cylinder c stands on track c + 1.
int64_t piste_affichee(const reglages& r, int64_t piste) {
    return cylindres(r) ? piste - 1 : piste;
}

double lineaire(double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b) {
    return 0.2126 * lineaire(r) + 0.7152 * lineaire(g) + 0.0722 * lineaire(b);
}

// The policy's colour, as the program shows it on its dark screens, darkened (its hue
// kept) until it reads on white at 4.5:1, as a line and as text, and prints as a mid grey.
std::string couleur_sur_blanc(couleur_rgb c) {
    constexpr double luminance_max = 1.05 / 4.5 - 0.05;
    double r = c.r, g = c.g, b = c.b;
    while (luminance(r, g, b) > luminance_max) {
        r *= 0.97;
        g *= 0.97;
        b *= 0.97;
    }
    char texte[8];
    std::snprintf(texte, sizeof texte, "#%02x%02x%02x", static_cast<unsigned>(std::lround(r)),
                  static_cast<unsigned>(std::lround(g)), static_cast<unsigned>(std::lround(b)));
    return texte;
}

std::string ms(int64_t ticks) {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%lld", static_cast<long long>(ticks / 10));
    std::string s = texte;
    if (ticks % 10 != 0) s += "." + std::to_string(std::llabs(ticks % 10));
    return s;
}

std::string titre(const reglages& r) {
    if (cylindres(r)) {
        std::string file;
        for (const int64_t c : r.file)
            file += (file.empty() ? "" : ",") + std::to_string(c);
        return "Queue " + file;
    }
    if (r.depuis == source::defauts) return "The nine default requests";
    if (r.fichier == "-") return "Requests from standard input";
    return "Requests from " + std::filesystem::path(r.fichier).filename().string();
}

std::string details(const reglages& r) {
    if (cylindres(r))
        return "Cylinders 0-" + std::to_string(r.cylindres - 1) + ", head at " +
               std::to_string(r.tete) + ", first sweep " + (r.direction < 0 ? "down" : "up") +
               "; every move one tick";
    return std::to_string(r.maxpiste) + " tracks, " + std::to_string(r.maxsecteur) +
           " sectors, head at " + std::to_string(r.depart_piste) + "," +
           std::to_string(r.depart_secteur) + ", " + ms(r.tempspiste) + " ms a track, " +
           ms(r.tempssect) + " ms a sector; " + (r.clock == horloge::large ? "wide" : "faithful") +
           " clock";
}

graphique faire_graphique(const reglages& r, bilan& b, const std::vector<int64_t>& arrivees) {
    graphique g;
    g.cylindres = cylindres(r);
    g.piste_min = g.cylindres ? 0 : 1;
    g.piste_max = g.cylindres ? r.cylindres - 1 : r.maxpiste;
    g.ticks_par_unite = g.cylindres ? 1 : 10;
    g.titre = titre(r);
    g.details = details(r);
    g.arrivees = arrivees;
    for (bilan_strategie& s : b.strategies) {
        panneau p;
        p.nom = s.nom;
        const politique_de<int64_t>* politique = D_POLITIQUE<int64_t>(s.nom);
        p.couleur = politique ? couleur_sur_blanc(politique->couleur) : "#000000";
        p.mouvement = s.mouvements_piste;
        p.trajet = std::move(s.chemin);
        if (g.cylindres)
            for (point_trajet& m : p.trajet)
                m.piste = piste_affichee(r, m.piste);
        for (const auto& [tick, piste, secteur] : s.log) {
            const int64_t affichee = piste_affichee(r, piste);
            p.services.push_back(
                {tick, affichee,
                 g.cylindres ? std::to_string(affichee)
                             : "(" + std::to_string(piste) + "," + std::to_string(secteur) + ")"});
        }
        g.panneaux.push_back(std::move(p));
    }
    return g;
}

} // namespace

std::optional<std::string> ecrire_trajets(const fichiers_trajets& f, const reglages& r, bilan& b,
                                          const std::vector<int64_t>& arrivees) {
    if (!f.trace.empty()) {
        std::ofstream out(f.trace, std::ios::binary | std::ios::trunc);
        if (!out) return f.trace + ": cannot be written";
        ecrire_entete_trace(out);
        for (const bilan_strategie& s : b.strategies)
            ecrire_trace(out, s.nom, s.chemin, cylindres(r) ? -1 : 0);
        out.close();
        if (!out) return f.trace + ": write error";
    }
    if (!f.graphique.empty()) {
        std::ofstream out(f.graphique, std::ios::binary | std::ios::trunc);
        if (!out) return f.graphique + ": cannot be written";
        out << en_svg(faire_graphique(r, b, arrivees));
        out.close();
        if (!out) return f.graphique + ": write error";
    }
    return std::nullopt;
}

} // namespace batch
