// --trace and --chart through the real runner: the trace against the run's own move
// counts, and the chart, read as XML, against the trace.
#include <gtest/gtest.h>

#include "tests/batch/lanceur.h"

#include <expat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct point {
    int64_t tick, piste, secteur;
};

// The trace's lines per policy, in the file's order of policies.
struct trace {
    std::vector<std::string> ordre;
    std::map<std::string, std::vector<point>> points;
};

trace lire_trace(const std::string& texte) {
    trace t;
    std::istringstream in(texte);
    std::string ligne;
    std::getline(in, ligne);
    EXPECT_EQ(ligne, "policy,tick,track,sector");
    while (std::getline(in, ligne)) {
        const size_t v = ligne.find(',');
        const std::string nom = ligne.substr(0, v);
        point p{};
        EXPECT_EQ(std::sscanf(ligne.c_str() + v + 1, "%ld,%ld,%ld", &p.tick, &p.piste, &p.secteur),
                  3)
            << ligne;
        if (t.points.find(nom) == t.points.end()) t.ordre.push_back(nom);
        t.points[nom].push_back(p);
    }
    return t;
}

// What the chart is made of, as an XML reader sees it.
struct svg {
    bool bien_forme = false;
    std::string erreur;
    std::vector<std::string> interdits; // scripts, links, outside references
    struct chemin {
        std::string politique, transform, d;
    };
    std::vector<chemin> chemins;
    struct cadre {
        double x, y, largeur, hauteur;
    };
    std::vector<cadre> cadres; // each panel's plot, in the panels' order
    std::vector<std::string> textes;
    std::string texte_en_cours;
    int profondeur_texte = 0;
};

void XMLCALL debut(void* donnees, const XML_Char* nom, const XML_Char** attributs) {
    svg& s = *static_cast<svg*>(donnees);
    const std::string n = nom;
    if (n == "script" || n == "foreignObject" || n == "image" || n == "use")
        s.interdits.push_back("element " + n);
    std::map<std::string, std::string> a;
    for (int i = 0; attributs[i] != nullptr; i += 2) {
        const std::string cle = attributs[i], valeur = attributs[i + 1];
        a[cle] = valeur;
        // Only references inside the picture: url(#id).
        const size_t url = valeur.find("url(");
        if (cle.find("href") != std::string::npos || cle.rfind("on", 0) == 0 ||
            (url != std::string::npos && valeur.compare(url, 5, "url(#") != 0))
            s.interdits.push_back(cle + "=" + valeur);
    }
    if (n == "path" && a["class"] == "head-path")
        s.chemins.push_back({a["data-policy"], a["transform"], a["d"]});
    if (n == "rect" && a["class"] == "plot")
        s.cadres.push_back(
            {std::stod(a["x"]), std::stod(a["y"]), std::stod(a["width"]), std::stod(a["height"])});
    if (n == "text") {
        ++s.profondeur_texte;
        s.texte_en_cours.clear();
    }
    if (n == "style") s.interdits.push_back("a style sheet");
}

void XMLCALL fin(void* donnees, const XML_Char* nom) {
    svg& s = *static_cast<svg*>(donnees);
    if (std::string(nom) == "text") {
        --s.profondeur_texte;
        s.textes.push_back(s.texte_en_cours);
    }
}

void XMLCALL caracteres(void* donnees, const XML_Char* texte, int longueur) {
    svg& s = *static_cast<svg*>(donnees);
    if (s.profondeur_texte > 0) s.texte_en_cours.append(texte, static_cast<size_t>(longueur));
}

svg lire_svg(const std::string& texte) {
    svg s;
    XML_Parser p = XML_ParserCreate("UTF-8");
    XML_SetUserData(p, &s);
    XML_SetElementHandler(p, debut, fin);
    XML_SetCharacterDataHandler(p, caracteres);
    s.bien_forme =
        XML_Parse(p, texte.data(), static_cast<int>(texte.size()), 1) != XML_STATUS_ERROR;
    if (!s.bien_forme) s.erreur = XML_ErrorString(XML_GetErrorCode(p));
    XML_ParserFree(p);
    return s;
}

// "M53 0 L54 1 ..." as (track, tick) pairs.
std::vector<std::pair<int64_t, int64_t>> points_du_chemin(const std::string& d) {
    std::vector<std::pair<int64_t, int64_t>> v;
    std::istringstream in(d);
    std::string mot;
    while (in >> mot) {
        EXPECT_TRUE(mot[0] == 'M' || mot[0] == 'L') << mot;
        int64_t tick = 0;
        in >> tick;
        v.emplace_back(std::stoll(mot.substr(1)), tick);
    }
    return v;
}

bool contient(const std::vector<std::string>& textes, const std::string& t) {
    for (const std::string& s : textes)
        if (s == t) return true;
    return false;
}

double distance_au_segment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    const double t = l2 == 0 ? 0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

struct mode {
    const char* nom;
    std::string args;
    int64_t depart_piste, depart_secteur; // where every trace starts
};

// Runs a mode with --trace, --chart and JSON, and holds the three together.
void verifier(const mode& m, bool tous_les_tournants = true) {
    const std::string fichier_trace = dans_dossier(std::string(m.nom) + ".csv");
    const std::string fichier_svg = dans_dossier(std::string(m.nom) + ".svg");
    const resultat r = lancer(m.args + " --format json --trace '" + fichier_trace + "' --chart '" +
                              fichier_svg + "'");
    ASSERT_EQ(r.code, 0) << m.nom << ": " << r.erreurs;
    const nlohmann::json j = nlohmann::json::parse(r.sortie);
    const trace t = lire_trace(lire(fichier_trace));
    const svg s = lire_svg(lire(fichier_svg));
    ASSERT_TRUE(s.bien_forme) << m.nom << ": " << s.erreur;
    EXPECT_TRUE(s.interdits.empty()) << m.nom << ": " << s.interdits.front();

    ASSERT_EQ(t.ordre.size(), j["strategies"].size()) << m.nom;
    ASSERT_EQ(s.chemins.size(), j["strategies"].size()) << m.nom << ": one path per policy";
    for (size_t i = 0; i < t.ordre.size(); ++i) {
        const nlohmann::json& strategie = j["strategies"][i];
        const std::string nom = strategie["name"];
        const std::string quoi = std::string(m.nom) + ", " + nom;
        ASSERT_EQ(t.ordre[i], nom) << quoi;
        const std::vector<point>& p = t.points.at(nom);

        // The start, then one move a line: the track or the sector changes, not both.
        ASSERT_FALSE(p.empty()) << quoi;
        EXPECT_EQ(p[0].tick, 0) << quoi;
        EXPECT_EQ(p[0].piste, m.depart_piste) << quoi;
        EXPECT_EQ(p[0].secteur, m.depart_secteur) << quoi;
        int64_t pistes = 0, secteurs = 0;
        const int64_t dernier = strategie["tempsdernier"];
        for (size_t k = 1; k < p.size(); ++k) {
            const bool piste = p[k].piste != p[k - 1].piste;
            const bool secteur = p[k].secteur != p[k - 1].secteur;
            EXPECT_NE(piste, secteur) << quoi << ", line " << k;
            // One move a pass; the first may be made in the pass of the start.
            if (k == 1)
                EXPECT_GE(p[k].tick, p[k - 1].tick) << quoi;
            else
                EXPECT_GT(p[k].tick, p[k - 1].tick) << quoi << ", line " << k;
            if (p[k].tick <= dernier) {
                pistes += piste;
                secteurs += secteur;
            }
        }
        EXPECT_EQ(pistes, strategie["track_moves"].get<int64_t>()) << quoi;
        EXPECT_EQ(secteurs, strategie["sector_moves"].get<int64_t>()) << quoi;

        // The chart's path: the trace's own points, in order, from the first to the last.
        const svg::chemin& c = s.chemins[i];
        EXPECT_EQ(c.politique, nom) << quoi;
        double ox = 0, oy = 0, sx = 0, sy = 0;
        ASSERT_EQ(std::sscanf(c.transform.c_str(), "translate(%lf,%lf) scale(%lf,%lf)", &ox, &oy,
                              &sx, &sy),
                  4)
            << c.transform;
        const auto gardes = points_du_chemin(c.d);
        ASSERT_GE(gardes.size(), 1u) << quoi;
        std::vector<size_t> indices; // of each kept point in the trace
        size_t k = 0;
        for (const auto& [piste, tick] : gardes) {
            while (k < p.size() && !(p[k].piste == piste && p[k].tick == tick))
                ++k;
            ASSERT_LT(k, p.size()) << quoi << ": (" << piste << ", " << tick
                                   << ") is not a point of the trace, in order";
            indices.push_back(k++);
        }
        // Every kept point inside its own panel, whatever the head did.
        ASSERT_EQ(s.cadres.size(), s.chemins.size()) << quoi;
        const svg::cadre& cadre = s.cadres[i];
        for (const auto& [piste, tick] : gardes) {
            const double x = ox + static_cast<double>(piste) * sx;
            const double y = oy + static_cast<double>(tick) * sy;
            EXPECT_TRUE(x >= cadre.x - 0.01 && x <= cadre.x + cadre.largeur + 0.01 &&
                        y >= cadre.y - 0.01 && y <= cadre.y + cadre.hauteur + 0.01)
                << quoi << ": (" << piste << ", " << tick << ") drawn at (" << x << ", " << y
                << "), outside its panel";
        }
        EXPECT_EQ(indices.front(), 0u) << quoi;
        EXPECT_EQ(indices.back(), p.size() - 1) << quoi;
        // Every point of the trace within a pixel of the line drawn (of the segment kept
        // across it or of one of its neighbours, which share its pixel rows); on a short
        // run, every turn kept.
        const auto px = [&](size_t a) { return static_cast<double>(p[a].piste) * sx; };
        const auto py = [&](size_t a) { return static_cast<double>(p[a].tick) * sy; };
        for (size_t g = 0; g + 1 < indices.size(); ++g)
            for (size_t q = indices[g]; q <= indices[g + 1]; ++q) {
                double plus_pres = 1e9;
                for (size_t h = g >= 4 ? g - 4 : 0; h <= g + 4 && h + 1 < indices.size(); ++h)
                    plus_pres = std::min(
                        plus_pres, distance_au_segment(px(q), py(q), px(indices[h]), py(indices[h]),
                                                       px(indices[h + 1]), py(indices[h + 1])));
                ASSERT_LE(plus_pres, 1.0) << quoi << ", trace line " << q;
            }
        if (tous_les_tournants) {
            int sens = 0;
            size_t g = 0;
            for (size_t q = 1; q < p.size(); ++q) {
                if (p[q].piste == p[q - 1].piste) continue;
                const int s2 = p[q].piste > p[q - 1].piste ? 1 : -1;
                if (sens != 0 && s2 != sens) {
                    while (g < indices.size() && indices[g] < q - 1)
                        ++g;
                    EXPECT_TRUE(g < indices.size() && indices[g] == q - 1)
                        << quoi << ": the turn at trace line " << q - 1 << " is missing";
                }
                sens = s2;
            }
        }

        // The panel's title: the name and the head movement.
        EXPECT_TRUE(contient(s.textes, nom)) << quoi;
        const int64_t mouvement = strategie.contains("head_movement")
                                      ? strategie["head_movement"].get<int64_t>()
                                      : strategie["track_moves"].get<int64_t>();
        EXPECT_TRUE(contient(s.textes, "déplacement " + std::to_string(mouvement))) << quoi;
    }
}

const char* const queue = "--queue 98,183,37,122,14,124,65,67 --head 53 --cylinders 200";

TEST(trajets, trace_and_chart_agree_with_the_run_in_every_mode_and_clock) {
    const std::string fichier =
        ecrire("requetes.txt", "0 130 2\n5 60 7\n5 190 3\n40 10 15\n41 11 0\n300 199 8\n");
    const mode modes[] = {
        {"defauts", "--defaults", 125, 4},
        {"fichier", "'" + fichier + "' --tracks 200 --rotation -1", 125, 4},
        // The head starts beyond the last track, and FIFO waits for good on a request there.
        {"hors_disque", "'" + fichier + "' --tracks 100", 125, 4},
        {"large", "'" + fichier + "' --clock wide --policies all --track-time 0.5", 125, 4},
        {"file", std::string(queue) + " --policies all", 53, 0},
        {"file_descendante", std::string(queue) + " --direction down --policies all", 53, 0},
    };
    for (const mode& m : modes)
        verifier(m);
}

TEST(trajets, the_textbook_queue_draws_seven_panels_with_the_published_movements) {
    const std::string fichier_svg = dans_dossier("manuel.svg");
    const resultat r = lancer(std::string(queue) + " --policies all --chart '" + fichier_svg + "'");
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const svg s = lire_svg(lire(fichier_svg));
    ASSERT_TRUE(s.bien_forme) << s.erreur;
    ASSERT_EQ(s.chemins.size(), 7u);
    const char* const noms[] = {"FIFO", "PCTR", "SCAN", "LOOK", "C-SCAN", "C-LOOK", "PCTP"};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(s.chemins[i].politique, noms[i]);
    EXPECT_TRUE(contient(s.textes, "déplacement 640"));
    EXPECT_TRUE(contient(s.textes, "déplacement 236"));
    // Each service labelled with its cylinder: FIFO's eight, here where nothing crowds them.
    for (const char* c : {"98", "183", "37", "122", "14", "124", "65", "67"})
        EXPECT_TRUE(contient(s.textes, c)) << c;
}

// The chart's words in the run's language, French by default; the panels keep the lab's
// names for a script (data-policy) and show the language's; a time a cylinder adds the
// milliseconds to the axis and the panels.
TEST(trajets, the_chart_speaks_the_runs_language) {
    struct cas {
        const char* args;
        std::vector<std::string> textes;
    };
    const cas cases[] = {
        {"--policies pctr,c-scan",
         {"File 98,183,37,122,14,124,65,67", "PCTR", "déplacement 236",
          "temps (mouvements de la tête)", "cylindre"}},
        {"--policies pctr,c-scan --lang en",
         {"Queue 98,183,37,122,14,124,65,67", "SSTF", "head movement 236", "time (head moves)",
          "cylinder"}},
        {"--policies pctr,c-scan --lang en --cylinder-time 0.5",
         {"head movement 382", "191 ms", "time (head moves; one move 0.5 ms)",
          "Cylinders 0-199, head at 53, first sweep up; 0.5 ms a cylinder"}},
        {"--policies pctr,c-scan --cylinder-time 0.5",
         {"déplacement 382", "191 ms", "temps (mouvements de la tête ; un mouvement 0,5 ms)",
          "Cylindres 0-199, tête sur 53, premier balayage montant; 0,5 ms par cylindre"}},
    };
    const std::string fichier_svg = dans_dossier("langue.svg");
    for (const cas& c : cases) {
        const resultat r =
            lancer(std::string(queue) + " " + c.args + " --chart '" + fichier_svg + "'");
        ASSERT_EQ(r.code, 0) << r.erreurs;
        const svg s = lire_svg(lire(fichier_svg));
        ASSERT_TRUE(s.bien_forme) << s.erreur;
        for (const std::string& t : c.textes)
            EXPECT_TRUE(contient(s.textes, t)) << c.args << ": " << t;
        ASSERT_EQ(s.chemins.size(), 2u);
        EXPECT_EQ(s.chemins[0].politique, "PCTR") << c.args;
    }
}

// A long run: the chart keeps to a few points a pixel whatever the number of moves, and
// still passes within a pixel of every one.
TEST(trajets, a_long_runs_chart_stays_small_and_close_to_every_move) {
    std::string lignes;
    uint32_t x = 12345;
    for (int i = 0; i < 1500; ++i) {
        x = x * 1103515245u + 12345u;
        const int piste = 1 + static_cast<int>((x >> 8) % 1000);
        lignes += std::to_string(i) + " " + std::to_string(piste) + " " +
                  std::to_string((x >> 20) % 8) + "\n";
    }
    const std::string fichier = ecrire("longue.txt", lignes);
    const mode m{"longue",
                 "'" + fichier +
                     "' --clock wide --tracks 1000 --sectors 8 --track-time 0 --sector-time 0 "
                     "--policies fifo,scan",
                 125, 4};
    verifier(m, false);
    const std::string trace = lire(dans_dossier("longue.csv"));
    const std::string chart = lire(dans_dossier("longue.svg"));
    EXPECT_GT(trace.size(), 20 * chart.size()) << "the trace has every move";
    EXPECT_LT(chart.size(), 200000u);
}

// A head that sweeps on every tick between two arrivals far apart: more moves than a chart
// keeps as they come. The chart alone is the one drawn beside the trace, and passes within
// a pixel of every move.
TEST(trajets, a_chart_drawn_as_the_run_goes_is_the_one_drawn_from_the_whole_trace) {
    const std::string fichier = ecrire("eparses.txt", "0 10 0\n30000 150 3\n");
    const std::string args =
        "'" + fichier + "' --clock wide --track-time 0 --sector-time 0 --policies scan,fifo";
    verifier({"eparses", args, 125, 4}, false);
    const std::string seul = dans_dossier("eparses-seul.svg");
    const resultat r = lancer(args + " --chart '" + seul + "'");
    ASSERT_EQ(r.code, 0) << r.erreurs;
    EXPECT_EQ(lire(seul), lire(dans_dossier("eparses.svg")));
    EXPECT_GT(lire(dans_dossier("eparses.csv")).size(), 4'000'000u) << "the trace has every move";
}

// Two billion moves to one far cylinder: drawn from its two ends, where it once took every
// move in memory and failed.
TEST(trajets, a_path_of_two_billion_moves_is_drawn) {
    const std::string fichier_svg = dans_dossier("loin.svg");
    const resultat r =
        lancer("--queue 2147483646 --head 0 --cylinders 2147483647 --chart '" + fichier_svg + "'");
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const svg s = lire_svg(lire(fichier_svg));
    ASSERT_TRUE(s.bien_forme) << s.erreur;
    ASSERT_EQ(s.chemins.size(), 3u);
    for (const svg::chemin& c : s.chemins)
        EXPECT_EQ(points_du_chemin(c.d),
                  (std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {2147483646, 2147483646}}))
            << c.politique;
    EXPECT_TRUE(contient(s.textes, "déplacement 2147483646"));
}

TEST(trajets, a_file_name_that_is_not_text_still_makes_a_well_formed_chart) {
    // The name is in the chart's heading: a control character and a byte that is not UTF-8.
    const std::string fichier = ecrire("bizarre\x01\xff<&>.txt", "0 10 0\n");
    const std::string fichier_svg = dans_dossier("bizarre.svg");
    const resultat r = lancer("'" + fichier + "' --chart '" + fichier_svg + "'");
    ASSERT_EQ(r.code, 0) << r.erreurs;
    const svg s = lire_svg(lire(fichier_svg));
    EXPECT_TRUE(s.bien_forme) << s.erreur;
    EXPECT_TRUE(contient(s.textes, "Requêtes de bizarre?"
                                   "?<&>.txt"));
}

TEST(trajets, a_file_that_cannot_be_written_stops_the_runner_before_any_output) {
    for (const char* option : {"--trace", "--chart"}) {
        const resultat r = lancer(std::string("--defaults ") + option + " '" +
                                  dans_dossier("pas/de/dossier/x") + "'");
        EXPECT_EQ(r.code, 2) << option;
        EXPECT_EQ(r.sortie, "") << option;
        EXPECT_NE(r.erreurs.find("pas/de/dossier/x"), std::string::npos) << option << r.erreurs;
    }
    const resultat r = lancer("--exercise 7 --chart x.svg");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.sortie, "");
    EXPECT_NE(r.erreurs.find("--chart"), std::string::npos) << r.erreurs;
}

} // namespace
