// CHEMIN: the segments of a path, and its thinning to what a picture of it can show.
#include "engine/chemin.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

using point = position_datee<int64_t>;

int64_t dernier_tick(const segment_chemin& s) {
    return s.tick + (s.n - 1) * s.ecart;
}

point dernier_point(const chemin_tete* c, const segment_chemin& s) {
    return {dernier_tick(s), s.piste + (s.n - 1) * s.dpiste, CH_SECTEUR(c, s, s.n - 1)};
}

} // namespace

// The points a picture keeps of a path, its time measured as asked. The time axis is cut
// into slices of `largeur` (a power of two); of the points in one slice it keeps the first,
// the last and those furthest left and right, in order, so that the line through them
// reaches every track the path reached in the slice and leaves nothing further than a
// slice's height from it. When more than `plafond` points are kept the slices double.
struct amincissement {
    temps_chemin temps = temps_chemin::ticks;
    int64_t largeur = 1;
    std::vector<point> gardes; // tick: the point's time
    size_t debut_tranche = 0;  // where the last slice's points begin in gardes
    // Measuring in track moves: the moves so far and the last point's track.
    int64_t mouvements = 0;
    int64_t piste = 0;
    bool vide = true;

    static constexpr size_t plafond = size_t{1} << 17;

    int64_t tranche(int64_t t) const {
        const int64_t q = t / largeur;
        return q * largeur > t ? q - 1 : q;
    }

    // A point at time t, after the others.
    void ajouter(int64_t t, int64_t p, int64_t s) {
        const point nouveau{t, p, s};
        if (gardes.size() == debut_tranche || tranche(gardes[debut_tranche].tick) != tranche(t)) {
            debut_tranche = gardes.size();
            gardes.push_back(nouveau);
        } else {
            // The slice holds at most its first, its two extremes and its last, in order.
            std::array<point, 5> v{};
            size_t n = 0;
            for (size_t k = debut_tranche; k < gardes.size(); ++k)
                v[n++] = gardes[k];
            v[n++] = nouveau;
            gardes.resize(debut_tranche);
            garder(v.data(), n);
        }
        if (gardes.size() > plafond) elargir();
    }

    // Of points p[0..n) of one slice, the first, the leftmost, the rightmost and the last.
    void garder(const point* p, size_t n) {
        if (n <= 2) {
            gardes.insert(gardes.end(), p, p + n);
            return;
        }
        size_t gauche = 0, droite = 0;
        for (size_t k = 1; k < n; ++k) {
            if (p[k].piste < p[gauche].piste) gauche = k;
            if (p[k].piste > p[droite].piste) droite = k;
        }
        std::array<size_t, 4> k = {0, gauche, droite, n - 1};
        std::sort(k.begin(), k.end());
        for (size_t i = 0; i < 4; ++i)
            if (i == 0 || k[i] != k[i - 1]) gardes.push_back(p[k[i]]);
    }

    // The slices twice as wide, until at most half the ceiling is kept.
    void elargir() {
        while (gardes.size() > plafond / 2)
            elargir_une_fois();
    }

    // Wide enough that a span of time covers at most an eighth of the ceiling in slices.
    void couvrir(int64_t etendue) {
        while (etendue / largeur > static_cast<int64_t>(plafond / 8))
            elargir_une_fois();
    }

    // A slice of the wider ones takes the kept points of two narrower ones, among which
    // are its own extremes.
    void elargir_une_fois() {
        largeur *= 2;
        std::vector<point> avant;
        avant.swap(gardes);
        gardes.reserve(avant.size());
        debut_tranche = 0;
        for (size_t debut = 0; debut < avant.size();) {
            size_t fin = debut + 1;
            const int64_t t = tranche(avant[debut].tick);
            while (fin < avant.size() && tranche(avant[fin].tick) == t)
                ++fin;
            debut_tranche = gardes.size();
            garder(&avant[debut], fin - debut);
            debut = fin;
        }
    }

    // The last time of the slice holding t.
    int64_t fin_de_tranche(int64_t t) const {
        const int64_t debut = tranche(t) * largeur;
        return debut > INT64_MAX - (largeur - 1) ? INT64_MAX : debut + (largeur - 1);
    }

    // The time of a move to track p, made at tick t.
    int64_t temps_de(int64_t t, int64_t p) {
        if (temps == temps_chemin::ticks) return t;
        if (!vide) mouvements += std::llabs(p - piste);
        piste = p;
        vide = false;
        return mouvements;
    }

    void point_seul(const point& q) {
        const int64_t t = temps_de(q.tick, q.piste);
        ajouter(t, q.piste, q.secteur);
    }

    // A segment, decale_ticks later than recorded: in each slice it crosses, its first and
    // last moves there, which are also its extremes there since it goes one way.
    void segment(const chemin_tete* c, const segment_chemin& s, int64_t decale_ticks) {
        if (s.n < 1) return;
        const int64_t t0 = s.tick + decale_ticks;
        const int64_t debut = temps_de(t0, s.piste);
        // The time from one move to the next.
        const int64_t pas = temps == temps_chemin::ticks ? s.ecart : std::llabs(s.dpiste);
        const int64_t etendue = (s.n - 1) * pas;
        couvrir(etendue);
        int64_t j = 0;
        while (j < s.n) {
            const int64_t t = debut + j * pas;
            int64_t k = s.n - 1;
            if (pas > 0) {
                k = std::min(k, j + (fin_de_tranche(t) - t) / pas);
            }
            ajouter(t, s.piste + j * s.dpiste, CH_SECTEUR(c, s, j));
            if (k > j) ajouter(debut + k * pas, s.piste + k * s.dpiste, CH_SECTEUR(c, s, k));
            j = k + 1;
        }
        if (temps == temps_chemin::mouvements_piste) {
            mouvements = debut + etendue;
            piste = s.piste + (s.n - 1) * s.dpiste;
        }
    }

    // The copies of a repetition, after the pattern itself went in. Where whole copies
    // fall in one slice, the first, second and last of them there stand for all: every
    // copy between the first and the last lies inside the slice, on the second's tracks.
    void repetition(const chemin_tete* c, const std::vector<segment_chemin>& motif, int64_t fois,
                    int64_t periode_ticks) {
        if (motif.empty() || fois < 1) return;
        // A copy's time: its ticks, or the moves of the pattern and the way back to its
        // start.
        int64_t duree = periode_ticks;
        if (temps == temps_chemin::mouvements_piste) {
            duree = 0;
            for (const segment_chemin& s : motif)
                duree += (s.n - 1) * std::llabs(s.dpiste);
            for (size_t i = 1; i < motif.size(); ++i)
                duree += std::llabs(motif[i].piste - dernier_point(c, motif[i - 1]).piste);
            duree += std::llabs(motif.front().piste - dernier_point(c, motif.back()).piste);
        }
        __extension__ using large = __int128;
        const large etendue = static_cast<large>(duree) * fois;
        couvrir(etendue > INT64_MAX / 2 ? INT64_MAX / 2 : static_cast<int64_t>(etendue));
        const auto copie = [&](int64_t k) {
            for (const segment_chemin& s : motif)
                segment(c, s, k * periode_ticks);
        };
        int64_t k = 1;
        while (k <= fois) {
            copie(k);
            if (k == fois) break;
            if (duree <= 0) {
                // Every copy at one time: the last stands for those between.
                if (fois > k + 1) copie(k + 1);
                if (fois > k + 2) saut(fois - (k + 2), duree);
                if (fois > k + 1) {
                    k = fois;
                    continue;
                }
                ++k;
                continue;
            }
            // The last copy that starts in the slice where copy k ended.
            const int64_t fin_k = dernier_temps();
            const int64_t debut_k = premier_temps_copie(fin_k, motif, c);
            // The slice may run past the last copy: the last copy then ends the jump.
            const int64_t derniere = std::min(fois, k + (fin_de_tranche(fin_k) - debut_k) / duree);
            if (derniere > k + 1) {
                copie(k + 1);
                saut(derniere - (k + 2), duree);
                k = derniere;
            } else {
                ++k;
            }
        }
    }

    int64_t dernier_temps() const { return gardes.back().tick; }

    // The time of copy k's first move, given the time of copy k's last point.
    int64_t premier_temps_copie(int64_t fin_k, const std::vector<segment_chemin>& motif,
                                const chemin_tete* c) const {
        if (temps == temps_chemin::ticks)
            return fin_k - (dernier_tick(motif.back()) - motif.front().tick);
        int64_t interieur = 0;
        for (const segment_chemin& s : motif)
            interieur += (s.n - 1) * std::llabs(s.dpiste);
        for (size_t i = 1; i < motif.size(); ++i)
            interieur += std::llabs(motif[i].piste - dernier_point(c, motif[i - 1]).piste);
        return fin_k - interieur;
    }

    // Skips `copies` copies that add nothing to the slice: the time goes on as if they had
    // been made.
    void saut(int64_t copies, int64_t duree) {
        if (copies <= 0) return;
        // Kept within 64 bits, as the run's own move count is.
        int64_t ajout = 0;
        if (temps == temps_chemin::mouvements_piste &&
            (__builtin_mul_overflow(copies, duree, &ajout) ||
             __builtin_add_overflow(mouvements, ajout, &mouvements)))
            mouvements = INT64_MAX;
    }
};

namespace {

// Whether move q comes as the next of segment s.
bool continue_segment(const chemin_tete* c, segment_chemin& s, const point& q) {
    const point f = dernier_point(c, s);
    if (q.tick <= f.tick) return false;
    if (s.n == 1) {
        const int64_t dp = q.piste - f.piste;
        int8_t ds = 0;
        if (dp == 0 && c->maxsecteur > 1) {
            if (q.secteur == CH_SECTEUR(c, {0, 0, 2, f.secteur, f.secteur, 0, 1}, 1))
                ds = 1;
            else if (q.secteur == CH_SECTEUR(c, {0, 0, 2, f.secteur, f.secteur, 0, -1}, 1))
                ds = -1;
            else
                return false;
        } else if ((dp != 1 && dp != -1) || q.secteur != f.secteur) {
            return false;
        }
        s.ecart = q.tick - f.tick;
        s.dpiste = static_cast<int8_t>(dp);
        s.dsecteur = ds;
        s.n = 2;
        return true;
    }
    if (q.tick != f.tick + s.ecart || q.piste != f.piste + s.dpiste ||
        q.secteur != CH_SECTEUR(c, s, s.n))
        return false;
    ++s.n;
    return true;
}

// Feeds segments [0, fin) into a thinning, each repetition after the pattern it repeats.
void nourrir(amincissement* a, const chemin_tete* c, size_t fin) {
    size_t r = 0;
    for (size_t i = 0; i < fin; ++i) {
        a->segment(c, c->segments[i], 0);
        for (; r < c->repetitions.size() && c->repetitions[r].fin == i + 1; ++r) {
            const repetition_chemin& rep = c->repetitions[r];
            const std::vector<segment_chemin> motif(
                c->segments.begin() + static_cast<ptrdiff_t>(rep.fin - rep.longueur),
                c->segments.begin() + static_cast<ptrdiff_t>(rep.fin));
            a->repetition(c, motif, rep.fois, rep.periode_ticks);
        }
    }
}

// In a thinned path, the segments that no repetition can ask for pass into the points: all
// but the last 64, and never part of a repeated pattern.
constexpr size_t gardes_pour_repeter = 64;

void verser(chemin_tete* c) {
    size_t combien = c->segments.size() - gardes_pour_repeter;
    for (const repetition_chemin& r : c->repetitions)
        if (r.fin > combien) combien = std::min(combien, r.fin - r.longueur);
    if (combien == 0) return;
    nourrir(c->aminci.get(), c, combien);
    c->segments.erase(c->segments.begin(), c->segments.begin() + static_cast<ptrdiff_t>(combien));
    c->fermes = c->fermes > combien ? c->fermes - combien : 0;
    std::vector<repetition_chemin> restent;
    for (repetition_chemin r : c->repetitions)
        if (r.fin > combien) {
            r.fin -= combien;
            restent.push_back(r);
        }
    c->repetitions = std::move(restent);
}

void nouveau_segment(chemin_tete* c, const segment_chemin& s) {
    c->segments.push_back(s);
    if (c->aminci && c->segments.size() >= 2 * gardes_pour_repeter) verser(c);
}

} // namespace

chemin_tete::chemin_tete() = default;
chemin_tete::~chemin_tete() = default;
chemin_tete::chemin_tete(chemin_tete&&) noexcept = default;
chemin_tete& chemin_tete::operator=(chemin_tete&&) noexcept = default;

void CH_DEPART(chemin_tete* c, int64_t tick, int64_t piste, int64_t secteur, int64_t maxsecteur) {
    if (c->commence) return;
    c->commence = true;
    c->depart = {tick, piste, secteur};
    c->maxsecteur = maxsecteur;
    if (c->aminci) c->aminci->point_seul(c->depart);
}

void CH_MOUVEMENT(chemin_tete* c, int64_t tick, int64_t piste, int64_t secteur) {
    const point q{tick, piste, secteur};
    if (c->segments.size() > c->fermes && continue_segment(c, c->segments.back(), q)) return;
    nouveau_segment(c, {tick, 0, 1, piste, secteur, 0, 0});
}

void CH_MOUVEMENTS(chemin_tete* c, const segment_chemin& s) {
    if (s.n < 1) return;
    CH_MOUVEMENT(c, s.tick, s.piste, s.secteur);
    if (s.n == 1) return;
    segment_chemin& d = c->segments.back();
    const bool meme =
        d.n == 1 || (d.ecart == s.ecart && d.dpiste == s.dpiste && d.dsecteur == s.dsecteur);
    if (meme && c->segments.size() > c->fermes) {
        if (d.n == 1) {
            d.ecart = s.ecart;
            d.dpiste = s.dpiste;
            d.dsecteur = s.dsecteur;
        }
        d.n += s.n - 1;
        return;
    }
    segment_chemin reste = s;
    reste.tick = s.tick + s.ecart;
    reste.piste = s.piste + s.dpiste;
    reste.secteur = CH_SECTEUR(c, s, 1);
    reste.n = s.n - 1;
    nouveau_segment(c, reste);
}

bool CH_REPETER(chemin_tete* c, size_t longueur, int64_t fois, int64_t periode_ticks) {
    if (longueur == 0 || longueur > c->segments.size() || fois < 0) return false;
    if (fois == 0) return true;
    const size_t fin = c->segments.size();
    const segment_chemin& premier = c->segments[fin - longueur];
    const int64_t fin_motif = dernier_tick(c->segments.back());
    if (periode_ticks <= fin_motif - premier.tick) return false;
    __extension__ using large = __int128;
    if (static_cast<large>(fin_motif) + static_cast<large>(periode_ticks) * fois > INT64_MAX)
        return false;
    if (!c->repetitions.empty() && c->repetitions.back().fin == fin) {
        repetition_chemin& r = c->repetitions.back();
        if (r.longueur != longueur || r.periode_ticks != periode_ticks) return false;
        r.fois += fois;
        return true;
    }
    c->repetitions.push_back({fin, longueur, fois, periode_ticks});
    c->fermes = fin;
    return true;
}

void CH_FERMER(chemin_tete* c) {
    c->fermes = c->segments.size();
}

size_t CH_SEGMENTSDEPUIS(const chemin_tete* c, int64_t tick) {
    size_t n = 0;
    for (size_t i = c->segments.size(); i > c->fermes && c->segments[i - 1].tick >= tick; --i)
        ++n;
    return n;
}

void CH_AMINCIR(chemin_tete* c, temps_chemin temps) {
    if (c->commence) return;
    c->aminci = std::make_unique<amincissement>();
    c->aminci->temps = temps;
}

bool CH_VIDE(const chemin_tete* c) {
    return !c->commence;
}

std::vector<point> CH_POINTSVISIBLES(const chemin_tete* c, temps_chemin temps) {
    if (!c->commence) return {};
    amincissement a;
    if (c->aminci) {
        // What it kept, then the segments still held.
        a = *c->aminci;
    } else {
        a.temps = temps;
        a.point_seul(c->depart);
    }
    nourrir(&a, c, c->segments.size());
    return std::move(a.gardes);
}
