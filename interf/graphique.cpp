// The chart screen of the results menu: the three heads' paths side by side, tracks
// across and time downward, as the textbooks draw them.
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/gfx.h"
#include "interf/interf.h"
#include "interf/textes.h"
#include "platform/dos.h"
#include "platform/touches.h"

namespace {

// fin.pcx's palette, in force since the results menu: its frames and rules ramp, the dark
// panel colour and the results menu's own text colours.
constexpr int16_t fond_trace = 1;
constexpr int16_t cadre = 214;
constexpr int16_t grille = 211;
constexpr int16_t couleur_titre = 80;
constexpr int16_t couleur_chiffres = 209;
constexpr int16_t couleur_invite = 2;
// The chart's cursor, in the prompt's yellow.
constexpr int16_t couleur_curseur = 2;

constexpr int16_t haut_trace = 36;
constexpr int16_t bas_trace = 178;
constexpr int16_t largeur_panneau = 96;
constexpr int16_t pas_panneaux = 104;
constexpr int16_t gauche_premier = 8;

struct cadre_trace {
    int16_t x0, x1, y0, y1; // inside the frame
    int32_t maxpiste;
    int64_t tick_max;
    int16_t x(int64_t piste) const {
        const int64_t p = std::clamp<int64_t>(piste, 1, std::max(maxpiste, 1));
        return static_cast<int16_t>(x0 + (p - 1) * (x1 - x0) / std::max(maxpiste - 1, 1));
    }
    int16_t y(int64_t tick) const {
        const int64_t t = std::clamp<int64_t>(tick, 0, tick_max);
        return static_cast<int16_t>(y0 + t * (y1 - y0) / tick_max);
    }
};

// The palette entry that shows a colour best: the nearest of the registers in force,
// black and the entry the fade leaves alone aside.
int16_t COULEUR_PROCHE(couleur_rgb voulue) {
    int16_t meilleure = 15;
    long ecart_min = -1;
    for (int16_t i = 1; i < 255; ++i) {
        RGB_color r{};
        GFX_LIRECOULEUR_REG(i, &r);
        // The registers keep 6 bits a channel; widened to 8 as the display does.
        const auto ecart = [](int a, uint8_t v) {
            const int d = a - ((v << 2) | (v >> 4));
            return static_cast<long>(d) * d;
        };
        const long e = ecart(voulue.r, r.red) + ecart(voulue.g, r.green) + ecart(voulue.b, r.blue);
        if (ecart_min < 0 || e < ecart_min) {
            ecart_min = e;
            meilleure = i;
        }
    }
    return meilleure;
}

couleur_rgb ECLAIRCIR(couleur_rgb c) {
    return {static_cast<uint8_t>((c.r + 255) / 2), static_cast<uint8_t>((c.g + 255) / 2),
            static_cast<uint8_t>((c.b + 255) / 2)};
}

couleur_rgb ASSOMBRIR(couleur_rgb c) {
    return {static_cast<uint8_t>(c.r * 2 / 5), static_cast<uint8_t>(c.g * 2 / 5),
            static_cast<uint8_t>(c.b * 2 / 5)};
}

void TRACER_PANNEAU(const cadre_trace& c, const trajet_ecran& t) {
    const int16_t couleur = COULEUR_PROCHE(t.couleur);
    const int16_t couleur_claire = COULEUR_PROCHE(ECLAIRCIR(t.couleur));
    GFX_RECTANGLE(c.x0, c.y0, c.x1, c.y1, fond_trace);
    GFX_LIGNEH(static_cast<int16_t>(c.x0 - 1), static_cast<int16_t>(c.x1 + 1),
               static_cast<int16_t>(c.y0 - 1), cadre);
    GFX_LIGNEH(static_cast<int16_t>(c.x0 - 1), static_cast<int16_t>(c.x1 + 1),
               static_cast<int16_t>(c.y1 + 1), cadre);
    GFX_LIGNEV(static_cast<int16_t>(c.y0 - 1), static_cast<int16_t>(c.y1 + 1),
               static_cast<int16_t>(c.x0 - 1), cadre);
    GFX_LIGNEV(static_cast<int16_t>(c.y0 - 1), static_cast<int16_t>(c.y1 + 1),
               static_cast<int16_t>(c.x1 + 1), cadre);
    // Dotted quarters of the track range.
    for (int q = 1; q < 4; ++q) {
        const auto x = static_cast<int16_t>(c.x0 + (c.x1 - c.x0) * q / 4);
        for (int y = c.y0 + 1; y < c.y1; y += 3)
            GFX_ECRITPIXEL(x, static_cast<int16_t>(y), grille);
    }

    char ligne[32];
    GFX_PRINTF(c.x0, 14, couleur_claire, TXT_POLITIQUE(t.nom), 1);
    // French counts 0 and 1 in the singular, "0 piste", "1 piste", "2 pistes"; English
    // only 1: each language spells the three.
    const texte unite = t.mouvement_pistes == 0   ? texte::graphique_piste_0
                        : t.mouvement_pistes == 1 ? texte::graphique_piste_1
                                                  : texte::graphique_pistes;
    std::snprintf(ligne, sizeof ligne, "%lld %s", static_cast<long long>(t.mouvement_pistes),
                  TXT(unite));
    GFX_PRINTF(c.x0, 24, couleur_chiffres, ligne, 1);

    if (t.points.empty()) return;
    // After the last service the head may go on (SCAN sweeps on while the others finish):
    // those moves are drawn in a dark shade.
    const int64_t fin_travail = t.services.empty() ? INT64_MAX : t.services.back().tick;
    const int16_t couleur_apres = COULEUR_PROCHE(ASSOMBRIR(t.couleur));
    int16_t xa = c.x(t.points.front().piste), ya = c.y(t.points.front().tick);
    int64_t tick_a = t.points.front().tick;
    GFX_ECRITPIXEL(xa, ya, couleur);
    for (const point_ecran& p : t.points) {
        const int16_t xb = c.x(p.piste), yb = c.y(p.tick);
        if (xb == xa && yb == ya) continue;
        GFX_SEGMENT(xa, ya, xb, yb, tick_a >= fin_travail ? couleur_apres : couleur);
        xa = xb;
        ya = yb;
        tick_a = p.tick;
    }
    // Each service a white dot on the path.
    const int16_t blanc = COULEUR_PROCHE({255, 255, 255});
    for (const point_ecran& s : t.services) {
        const int16_t x = c.x(s.piste), y = c.y(s.tick);
        GFX_RECTANGLE(static_cast<int16_t>(std::max<int>(x - 1, c.x0)), y,
                      static_cast<int16_t>(std::min<int>(x + 1, c.x1)), y, blanc);
        GFX_LIGNEV(static_cast<int16_t>(std::max<int>(y - 1, c.y0)),
                   static_cast<int16_t>(std::min<int>(y + 1, c.y1)), x, blanc);
    }
}

// One stop of the chart's cursor: a service of one of the disks.
struct arret_curseur {
    int64_t tick;
    int16_t disque; // the panel
};

// Every service of every disk, in time order; at the same tick, in the panels' order.
std::vector<arret_curseur> ARRETS(const trajet_ecran* trajets, int16_t n) {
    std::vector<arret_curseur> arrets;
    for (int16_t i = 0; i < n && i < 3; ++i)
        for (const point_ecran& s : trajets[i].services)
            arrets.push_back({s.tick, i});
    std::stable_sort(
        arrets.begin(), arrets.end(),
        [](const arret_curseur& a, const arret_curseur& b) { return a.tick < b.tick; });
    return arrets;
}

// The head's track at a tick: that of the path's last point by then (its start before).
int64_t PISTE_A(const trajet_ecran& t, int64_t tick) {
    int64_t piste = t.points.front().piste;
    for (const point_ecran& p : t.points) {
        if (p.tick > tick) break;
        piste = p.piste;
    }
    return piste;
}

// The cursor across one panel at its tick: a dotted rule, a white box round the head and
// its track beside it, on the side with room, above the rule where there is room.
void TRACER_CURSEUR(const cadre_trace& c, const trajet_ecran& t, int64_t tick) {
    const int16_t y = c.y(tick);
    for (int16_t x = c.x0; x <= c.x1; x = static_cast<int16_t>(x + 2))
        GFX_ECRITPIXEL(x, y, couleur_curseur);
    if (t.points.empty()) return;
    const int64_t piste = PISTE_A(t, tick);
    const int16_t x = c.x(piste);
    const int16_t blanc = COULEUR_PROCHE({255, 255, 255});
    const auto gauche = static_cast<int16_t>(std::max<int>(x - 2, c.x0));
    const auto droite = static_cast<int16_t>(std::min<int>(x + 2, c.x1));
    const auto haut = static_cast<int16_t>(std::max<int>(y - 2, c.y0));
    const auto bas = static_cast<int16_t>(std::min<int>(y + 2, c.y1));
    GFX_LIGNEH(gauche, droite, haut, blanc);
    GFX_LIGNEH(gauche, droite, bas, blanc);
    GFX_LIGNEV(haut, bas, gauche, blanc);
    GFX_LIGNEV(haut, bas, droite, blanc);

    char ligne[24];
    std::snprintf(ligne, sizeof ligne, "%lld", static_cast<long long>(piste));
    const auto largeur = static_cast<int>(8 * std::strlen(ligne));
    const int xt = x + 4 + largeur <= c.x1 ? x + 4 : std::max<int>(c.x0, x - 3 - largeur);
    const int yt = y - 11 >= c.y0 ? y - 11 : y + 4;
    // On the panel's ground, so that the path under it does not blur the digits.
    GFX_RECTANGLE(static_cast<int16_t>(xt), static_cast<int16_t>(yt),
                  static_cast<int16_t>(std::min(xt + largeur - 1, int{c.x1})),
                  static_cast<int16_t>(yt + 7), fond_trace);
    GFX_PRINTF(static_cast<int16_t>(xt), static_cast<int16_t>(yt),
               COULEUR_PROCHE(ECLAIRCIR(t.couleur)), ligne, 1);
}

void DESSINER_GRAPHIQUE(const trajet_ecran* trajets, int16_t n, int16_t maxpiste, int64_t tick_max,
                        const arret_curseur* curseur, size_t numero, size_t arrets) {
    char ligne[64];
    GFX_EFFACEECRAN(0);
    std::snprintf(ligne, sizeof ligne, TXT(texte::graphique_titre), TXT_MS(tick_max).c_str());
    GFX_PRINTF(4, 2, couleur_titre, ligne, 1);
    for (int16_t i = 0; i < n && i < 3; ++i) {
        const auto x0 = static_cast<int16_t>(gauche_premier + pas_panneaux * i);
        const cadre_trace c{x0,         static_cast<int16_t>(x0 + largeur_panneau - 1),
                            haut_trace, bas_trace,
                            maxpiste,   tick_max};
        TRACER_PANNEAU(c, trajets[i]);
        if (curseur) TRACER_CURSEUR(c, trajets[i], curseur->tick);
        // The track axis's two ends under the panel.
        GFX_PRINTF(x0, 181, couleur_chiffres, "1", 1);
        std::snprintf(ligne, sizeof ligne, "%d", maxpiste);
        const auto largeur = static_cast<int16_t>(8 * std::strlen(ligne));
        GFX_PRINTF(static_cast<int16_t>(c.x1 + 1 - largeur), 181, couleur_chiffres, ligne, 1);
    }
    if (!curseur) {
        GFX_PRINTF(4, 191, couleur_invite, TXT(texte::graphique_revenir), 1);
        return;
    }
    std::snprintf(ligne, sizeof ligne, TXT(texte::graphique_curseur), static_cast<int>(numero),
                  static_cast<int>(arrets), TXT_POLITIQUE(trajets[curseur->disque].nom),
                  TXT_MS(curseur->tick).c_str());
    GFX_PRINTF(4, 191, couleur_invite, ligne, 1);
}

} // namespace

void GFX_GRAPHIQUE(const trajet_ecran* trajets, int16_t n, int16_t maxpiste) {
    // The same time axis for every panel: up to the last move or service of any of them.
    int64_t tick_max = 1;
    for (int16_t i = 0; i < n; ++i) {
        for (const point_ecran& p : trajets[i].points)
            tick_max = std::max(tick_max, p.tick);
        for (const point_ecran& s : trajets[i].services)
            tick_max = std::max(tick_max, s.tick);
    }
    const std::vector<arret_curseur> arrets = ARRETS(trajets, n);
    DESSINER_GRAPHIQUE(trajets, n, maxpiste, tick_max, nullptr, 0, arrets.size());

    // Left and Right move the cursor from service to service, the first Right to the
    // first one and the first Left to the last; any other key leaves, an extended one
    // taken whole.
    const int gauche = plat::codes_touche(plat::Touche::Gauche).codes[1];
    const int droite = plat::codes_touche(plat::Touche::Droite).codes[1];
    const auto aucun = static_cast<size_t>(-1);
    size_t curseur = aucun;
    for (;;) {
        if (dos::getch() != 0) return;
        const int scan = dos::getch();
        if (scan != gauche && scan != droite) return;
        if (arrets.empty()) continue;
        if (scan == droite)
            curseur = curseur == aucun ? 0 : std::min(curseur + 1, arrets.size() - 1);
        else
            curseur = curseur == aucun ? arrets.size() - 1 : curseur == 0 ? 0 : curseur - 1;
        DESSINER_GRAPHIQUE(trajets, n, maxpiste, tick_max, &arrets[curseur], curseur + 1,
                           arrets.size());
    }
}
