#include "tools/batch/graphique.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_set>

namespace batch {

namespace {

// The page: the time axis's labels on the left of the first panel, the panels' titles
// above them and the track axis's labels below.
constexpr double marge_gauche_px = 78;
constexpr double marge_droite_px = 24;
constexpr double haut_trace_px = 106;
constexpr double largeur_min_px = 720; // room for the heading lines
constexpr double bas_page_px = 52;
constexpr double ecart_px = 30;
constexpr double largeur_visee_px = 1180;

constexpr double rayon_service_px = 3;
constexpr double taille_etiquette_px = 10;
constexpr double chasse_etiquette_px = 6.2; // the sans-serif face's mean advance at 10 px

// The length of the well-formed UTF-8 sequence at s[i], or 0.
size_t sequence_utf8(const std::string& s, size_t i) {
    const auto octet = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = octet(i);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((octet(i + k) >> 6) != 2) return 0;
    return n;
}

// Text as XML character data: the five special characters escaped, and what XML cannot
// hold (control characters, bytes that are not UTF-8, as a file name may have) as '?'.
std::string echapper(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        const size_t n = sequence_utf8(s, i);
        if (n == 0 || (n == 1 && static_cast<unsigned char>(c) < 0x20 && c != '\t')) {
            r += '?';
            ++i;
            continue;
        }
        if (n > 1) {
            r.append(s, i, n);
            i += n;
            continue;
        }
        switch (c) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        case '"':
            r += "&quot;";
            break;
        default:
            r += c;
        }
        ++i;
    }
    return r;
}

std::string nombre(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.1f", v);
    std::string s = t;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    if (s == "-0") s = "0";
    return s;
}

std::string precis(double v) {
    char t[40];
    std::snprintf(t, sizeof t, "%.10g", v);
    return t;
}

// A step of 1, 2 or 5 times a power of ten giving about `combien` steps over `etendue`.
double pas_lisible(double etendue, int combien) {
    if (etendue <= 0) return 1;
    const double brut = etendue / combien;
    const double p = std::pow(10.0, std::floor(std::log10(brut)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * p >= brut) return m * p;
    return 10 * p;
}

// Where a label fits: cells of 2 pixels, marked as labels take them.
struct occupation {
    int colonnes, lignes;
    std::vector<bool> prises;
    occupation(double largeur, double hauteur)
        : colonnes(static_cast<int>(largeur / 2) + 2), lignes(static_cast<int>(hauteur / 2) + 2),
          prises(static_cast<size_t>(colonnes) * static_cast<size_t>(lignes), false) {}
    // The cells of a rectangle, false when it leaves the grid.
    bool libre(double x0, double y0, double x1, double y1, bool prendre) {
        const int c0 = static_cast<int>(std::floor(x0 / 2)), c1 = static_cast<int>(x1 / 2);
        const int l0 = static_cast<int>(std::floor(y0 / 2)), l1 = static_cast<int>(y1 / 2);
        if (c0 < 0 || l0 < 0 || c1 >= colonnes || l1 >= lignes) return false;
        for (int l = l0; l <= l1; ++l)
            for (int c = c0; c <= c1; ++c) {
                auto&& cellule = prises[static_cast<size_t>(l) * colonnes + c];
                if (!prendre && cellule) return false;
                if (prendre) cellule = true;
            }
        return true;
    }
};

} // namespace

taille_panneau taille_du_panneau(size_t n) {
    const double par_panneau = largeur_visee_px / static_cast<double>(std::max<size_t>(n, 1));
    return {std::clamp(par_panneau - ecart_px, 140.0, 300.0), 560};
}

std::vector<size_t> points_gardes(const std::vector<point_trajet>& trajet, double sx, double sy) {
    // First, where more than four points fall in one band a quarter of a pixel high, the
    // band keeps its first and last points and those furthest left and right: the line
    // still reaches every track the head reached in it, and what it leaves out lies
    // within the band, a quarter of a pixel from the line.
    std::vector<size_t> bandes;
    const auto bande = [&](size_t i) {
        return static_cast<int64_t>(std::floor(static_cast<double>(trajet[i].tick) * sy * 4));
    };
    for (size_t debut = 0; debut < trajet.size();) {
        size_t fin = debut + 1;
        while (fin < trajet.size() && bande(fin) == bande(debut))
            ++fin;
        if (fin - debut <= 4) {
            for (size_t k = debut; k < fin; ++k)
                bandes.push_back(k);
        } else {
            size_t gauche = debut, droite = debut;
            for (size_t k = debut; k < fin; ++k) {
                if (trajet[k].piste < trajet[gauche].piste) gauche = k;
                if (trajet[k].piste > trajet[droite].piste) droite = k;
            }
            std::array<size_t, 4> gardes_bande = {debut, gauche, droite, fin - 1};
            std::sort(gardes_bande.begin(), gardes_bande.end());
            for (size_t k = 0; k < 4; ++k)
                if (k == 0 || gardes_bande[k] != gardes_bande[k - 1])
                    bandes.push_back(gardes_bande[k]);
        }
        debut = fin;
    }

    const size_t n = bandes.size();
    if (n <= 2) return bandes;
    const auto piste = [&](size_t k) { return trajet[bandes[k]].piste; };
    // The turns: where the head reverses, both the move that brought it to the turning
    // track and the last point before it leaves.
    std::vector<bool> force(n, false);
    force[0] = force[n - 1] = true;
    int sens = 0;
    size_t arrivee = 0;
    for (size_t k = 1; k < n; ++k) {
        const int64_t dp = piste(k) - piste(k - 1);
        if (dp == 0) continue;
        const int s = dp > 0 ? 1 : -1;
        if (sens != 0 && s != sens) force[arrivee] = force[k - 1] = true;
        sens = s;
        arrivee = k;
    }

    // Between the forced points, a sleeve from the last kept point: the line may go on
    // while some direction passes within the tolerance of every point left out.
    constexpr double eps = tolerance_trace_px;
    const double infini = std::numeric_limits<double>::infinity();
    std::vector<size_t> gardes;
    size_t ancre = 0;
    double bas = -infini, haut = infini, plus_loin = 0;
    gardes.push_back(bandes[0]);
    const auto ancrer = [&](size_t k) {
        gardes.push_back(bandes[k]);
        ancre = k;
        bas = -infini;
        haut = infini;
        plus_loin = 0;
    };
    // Narrows the sleeve to point k; false when k lies outside it.
    const auto resserrer = [&](size_t k) {
        const point_trajet& a = trajet[bandes[ancre]];
        const point_trajet& p = trajet[bandes[k]];
        const double dx = static_cast<double>(p.piste - a.piste) * sx;
        const double dy = static_cast<double>(p.tick - a.tick) * sy;
        const double d = std::hypot(dx, dy);
        if (d <= eps) return d + eps >= plus_loin;
        const double angle = std::atan2(dy, dx), demi = std::asin(eps / d);
        if (angle < bas || angle > haut || d + eps < plus_loin) return false;
        bas = std::max(bas, angle - demi);
        haut = std::min(haut, angle + demi);
        plus_loin = std::max(plus_loin, d);
        return true;
    };
    for (size_t k = 1; k < n; ++k) {
        if (!resserrer(k)) {
            if (k - 1 != ancre) ancrer(k - 1);
            resserrer(k);
        }
        if (force[k] && k != ancre) ancrer(k);
    }
    return gardes;
}

std::string en_svg(const graphique& g) {
    const size_t n = g.panneaux.size();
    const taille_panneau taille = taille_du_panneau(n);
    const double w = taille.largeur_px, h = taille.hauteur_px;
    const double largeur = std::max(
        largeur_min_px, marge_gauche_px + static_cast<double>(n) * w +
                            static_cast<double>(n > 0 ? n - 1 : 0) * ecart_px + marge_droite_px);
    const double hauteur = haut_trace_px + h + bas_page_px;

    int64_t tick_max = 1;
    for (const panneau& p : g.panneaux) {
        if (!p.trajet.empty()) tick_max = std::max(tick_max, p.trajet.back().tick);
        for (const service_graphique& s : p.services)
            tick_max = std::max(tick_max, s.tick);
    }
    for (const int64_t a : g.arrivees)
        tick_max = std::max(tick_max, a);
    // The track axis: the disk's, widened to any track a head stood on off it (a start
    // beyond the last track, FIFO's wrap to track 0).
    int64_t piste_min = g.piste_min, piste_max = g.piste_max;
    for (const panneau& p : g.panneaux)
        for (const point_trajet& pt : p.trajet) {
            piste_min = std::min(piste_min, pt.piste);
            piste_max = std::max(piste_max, pt.piste);
        }
    piste_max = std::max(piste_max, piste_min + 1);
    const double sx = w / static_cast<double>(piste_max - piste_min);
    const double sy = h / static_cast<double>(tick_max);
    const auto x_px = [&](double x0, int64_t piste) {
        return x0 + static_cast<double>(piste - piste_min) * sx;
    };
    const auto y_px = [&](int64_t tick) { return haut_trace_px + static_cast<double>(tick) * sy; };
    const std::string unite_piste = g.cylindres ? "cylinder" : "track";

    std::string s;
    s.reserve(1 << 16);
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + nombre(largeur) + "\" height=\"" +
         nombre(hauteur) + "\" viewBox=\"0 0 " + nombre(largeur) + " " + nombre(hauteur) +
         "\" font-family=\"sans-serif\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + nombre(marge_gauche_px) +
         "\" y=\"22\" font-size=\"16\" font-weight=\"bold\" fill=\"#202020\">" + echapper(g.titre) +
         "</text>\n";
    if (!g.details.empty())
        s += "<text x=\"" + nombre(marge_gauche_px) +
             "\" y=\"39\" font-size=\"12\" fill=\"#303030\">" + echapper(g.details) + "</text>\n";
    s += "<text x=\"" + nombre(marge_gauche_px) + "\" y=\"55\" font-size=\"11\" fill=\"#505050\">" +
         echapper(unite_piste) +
         "s across, time downward; dots: requests served (labelled where there is room); "
         "triangles: arrivals; ring: the head's start; pale: moves after the last service</text>\n";

    // The time axis: its grid runs through every panel, its labels stand left of the first.
    const double unite = g.ticks_par_unite;
    const double pas_t =
        std::max(g.cylindres ? 1.0 : 0.1, pas_lisible(static_cast<double>(tick_max) / unite, 8));
    const std::string nom_temps = g.cylindres ? "time (head moves)" : "time (ms)";
    std::string grille, etiquettes_temps;
    for (int k = 0;; ++k) {
        const double v = k * pas_t;
        const auto tick = static_cast<int64_t>(std::llround(v * unite));
        if (tick > tick_max) break;
        const double y = y_px(tick);
        grille += "M" + nombre(0) + " " + nombre(y) + "h" + nombre(w);
        etiquettes_temps += "<text x=\"" + nombre(marge_gauche_px - 8) + "\" y=\"" + nombre(y + 4) +
                            "\">" + nombre(v) + "</text>";
    }
    s += "<g font-size=\"11\" fill=\"#404040\" text-anchor=\"end\">" + etiquettes_temps + "</g>\n";
    s += "<text transform=\"translate(16," + nombre(haut_trace_px + h / 2) +
         ") rotate(-90)\" font-size=\"12\" fill=\"#404040\" text-anchor=\"middle\">" + nom_temps +
         "</text>\n";

    // The track axis: both ends and the round values between them far enough from the ends.
    std::vector<int64_t> graduations = {piste_min};
    const auto pas_p = static_cast<int64_t>(
        std::max(1.0, pas_lisible(static_cast<double>(piste_max - piste_min), 4)));
    for (int64_t v = (piste_min / pas_p + 1) * pas_p; v < piste_max; v += pas_p)
        if ((v - piste_min) * 2 >= pas_p && (piste_max - v) * 2 >= pas_p) graduations.push_back(v);
    graduations.push_back(piste_max);

    for (size_t i = 0; i < n; ++i) {
        const panneau& p = g.panneaux[i];
        const double x0 = marge_gauche_px + static_cast<double>(i) * (w + ecart_px);
        const std::string couleur = echapper(p.couleur);
        s += "<g class=\"panel\" data-policy=\"" + echapper(p.nom) + "\">\n";
        s += "<text x=\"" + nombre(x0) +
             "\" y=\"80\" font-size=\"15\" font-weight=\"bold\" fill=\"" + couleur + "\">" +
             echapper(p.nom) + "</text>\n";
        s += "<text x=\"" + nombre(x0) +
             "\" y=\"96\" font-size=\"11\" fill=\"#303030\">head "
             "movement " +
             std::to_string(p.mouvement) + "</text>\n";

        std::string verticales;
        for (const int64_t v : graduations)
            verticales += "M" + nombre(x_px(x0, v)) + " " + nombre(haut_trace_px) + "v" + nombre(h);
        s += "<path d=\"" + verticales + "\" stroke=\"#e2e2e2\" fill=\"none\"/>\n";
        s += "<path transform=\"translate(" + nombre(x0) + ",0)\" d=\"" + grille +
             "\" stroke=\"#e2e2e2\" fill=\"none\"/>\n";
        s += "<rect class=\"plot\" x=\"" + nombre(x0) + "\" y=\"" + nombre(haut_trace_px) +
             "\" width=\"" + nombre(w) + "\" height=\"" + nombre(h) +
             "\" fill=\"none\" stroke=\"#8a8a8a\"/>\n";
        s += "<g font-size=\"11\" fill=\"#404040\" text-anchor=\"middle\">";
        for (const int64_t v : graduations)
            s += "<text x=\"" + nombre(x_px(x0, v)) + "\" y=\"" + nombre(haut_trace_px + h + 15) +
                 "\">" + std::to_string(v) + "</text>";
        s += "</g>\n";
        s += "<text x=\"" + nombre(x0 + w / 2) + "\" y=\"" + nombre(haut_trace_px + h + 32) +
             "\" font-size=\"12\" fill=\"#404040\" text-anchor=\"middle\">" + unite_piste +
             "</text>\n";

        // Arrivals on the panel's time axis, one mark a pixel row.
        std::string fleches;
        long dernier_rang = -1;
        std::vector<int64_t> arrivees = g.arrivees;
        std::sort(arrivees.begin(), arrivees.end());
        for (const int64_t a : arrivees) {
            const double y = y_px(a);
            const long rang = std::lround(y);
            if (rang == dernier_rang) continue;
            dernier_rang = rang;
            fleches += "M" + nombre(x0 - 7) + " " + nombre(y - 3.5) + "l7 3.5l-7 3.5z";
        }
        if (!fleches.empty()) s += "<path d=\"" + fleches + "\" fill=\"#606060\"/>\n";

        // The path itself, in the chart's own units (track, tick): its points are the
        // recorded ones, thinned where the picture cannot tell them apart.
        const double ox = x0 - static_cast<double>(piste_min) * sx;
        std::string d;
        const std::vector<size_t> gardes = points_gardes(p.trajet, sx, sy);
        for (size_t k = 0; k < gardes.size(); ++k) {
            const point_trajet& pt = p.trajet[gardes[k]];
            d += (k == 0 ? "M" : " L") + std::to_string(pt.piste) + " " + std::to_string(pt.tick);
        }
        // After its last service the head may go on moving (SCAN sweeps on while the others
        // finish): that stretch is drawn pale, by a gradient down the time axis.
        std::string trait = couleur;
        if (!p.services.empty() && !p.trajet.empty() &&
            p.trajet.back().tick > p.services.back().tick) {
            const std::string id = "apres" + std::to_string(i);
            const int64_t fin_travail = p.services.back().tick;
            s += "<defs><linearGradient id=\"" + id +
                 "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" x2=\"0\" y1=\"" +
                 std::to_string(fin_travail) + "\" y2=\"" + std::to_string(fin_travail + 1) +
                 "\"><stop offset=\"0\" stop-color=\"" + couleur +
                 "\"/><stop offset=\"1\" stop-color=\"" + couleur +
                 "\" stop-opacity=\"0.3\"/></linearGradient></defs>\n";
            trait = "url(#" + id + ")";
        }
        s += "<path class=\"head-path\" data-policy=\"" + echapper(p.nom) +
             "\" transform=\"translate(" + precis(ox) + "," + precis(haut_trace_px) + ") scale(" +
             precis(sx) + "," + precis(sy) + ")\" d=\"" + d + "\" fill=\"none\" stroke=\"" + trait +
             "\" stroke-width=\"1.6\" stroke-linejoin=\"round\" "
             "vector-effect=\"non-scaling-stroke\"/>\n";

        if (!p.trajet.empty())
            s += "<circle class=\"start\" cx=\"" + nombre(x_px(x0, p.trajet.front().piste)) +
                 "\" cy=\"" + nombre(y_px(p.trajet.front().tick)) +
                 "\" r=\"3.5\" fill=\"#ffffff\" stroke=\"" + couleur +
                 "\" stroke-width=\"1.6\"/>\n";

        // The services: a dot each, one in a square of 3 pixels (more cannot be told apart
        // under a dot 6 pixels wide), each a zero-length stroke with round caps, in white
        // and then in the policy's colour; where they crowd, half as wide, in the colour
        // alone and on whole pixels, so that the path shows between them. A label beside a dot
        // where it overlaps no dot and no other label. The grid of free room starts a margin left
        // of and above the panel.
        constexpr double marge = 8;
        occupation place(w + 2 * marge, h + 2 * marge);
        const auto prendre = [&](double gx0, double gy0, double gx1, double gy1, bool marquer) {
            return place.libre(gx0 - x0 + marge, gy0 - haut_trace_px + marge, gx1 - x0 + marge,
                               gy1 - haut_trace_px + marge, marquer);
        };
        std::unordered_set<int64_t> pixels;
        std::vector<std::pair<double, double>> dots;
        for (const service_graphique& sv : p.services) {
            const double x = x_px(x0, sv.piste), y = y_px(sv.tick);
            const auto cle = static_cast<int64_t>(std::floor(y / 3)) * 1000000 +
                             static_cast<int64_t>(std::floor(x / 3));
            if (!pixels.insert(cle).second) continue;
            dots.emplace_back(x, y);
            prendre(x - rayon_service_px, y - rayon_service_px, x + rayon_service_px,
                    y + rayon_service_px, true);
        }
        constexpr size_t dots_serres = 1500;
        const bool serres = dots.size() > dots_serres;
        std::string points, etiquettes;
        for (const auto& [x, y] : dots)
            points += "M" + (serres ? std::to_string(std::lround(x)) : nombre(x)) + " " +
                      (serres ? std::to_string(std::lround(y)) : nombre(y)) + "h0";
        std::unordered_set<int64_t> etiquetes;
        for (const service_graphique& sv : p.services) {
            if (sv.etiquette.empty()) continue;
            const double x = x_px(x0, sv.piste), y = y_px(sv.tick);
            if (!etiquetes.insert(std::llround(y) * 1000000 + std::llround(x)).second) continue;
            const double largeur_t = chasse_etiquette_px * static_cast<double>(sv.etiquette.size());
            const double haut_t = y - 5, bas_t = y + 4;
            // Right of the dot, else left of it, within the panel.
            const double droite = x + rayon_service_px + 2, gauche = x - rayon_service_px - 2;
            bool a_droite = false;
            if (droite + largeur_t <= x0 + w &&
                prendre(droite, haut_t, droite + largeur_t, bas_t, false)) {
                prendre(droite, haut_t, droite + largeur_t, bas_t, true);
                a_droite = true;
            } else if (gauche - largeur_t >= x0 &&
                       prendre(gauche - largeur_t, haut_t, gauche, bas_t, false)) {
                prendre(gauche - largeur_t, haut_t, gauche, bas_t, true);
            } else {
                continue;
            }
            etiquettes += "<text x=\"" + nombre(a_droite ? droite : gauche) + "\" y=\"" +
                          nombre(y + 3.5) + "\"" + (a_droite ? "" : " text-anchor=\"end\"") + ">" +
                          echapper(sv.etiquette) + "</text>";
        }
        if (!points.empty()) {
            s += "<g class=\"services\" fill=\"none\" stroke-linecap=\"round\">";
            if (!serres)
                s += "<path d=\"" + points + "\" stroke=\"#ffffff\" stroke-width=\"" +
                     nombre(2 * rayon_service_px + 1.6) + "\"/>";
            s += "<path d=\"" + points + "\" stroke=\"" + couleur + "\" stroke-width=\"" +
                 nombre(serres ? rayon_service_px : 2 * rayon_service_px) + "\"/></g>\n";
        }
        s += "<g class=\"labels\" font-size=\"" + nombre(taille_etiquette_px) +
             "\" fill=\"#202020\">" + etiquettes + "</g>\n";
        s += "</g>\n";
    }
    s += "</svg>\n";
    return s;
}

} // namespace batch
