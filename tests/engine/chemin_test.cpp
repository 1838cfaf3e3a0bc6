// A head's path by segments: given back move for move, repeated in bulk, and thinned to
// what a picture shows without losing a track the head reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "engine/chemin.h"

namespace {

using point = position_datee<int64_t>;

// Records a literal path (its first point the start) move by move.
chemin_tete enregistrer(const std::vector<point>& v, int64_t secteurs) {
    chemin_tete c;
    CH_DEPART(&c, v[0].tick, v[0].piste, v[0].secteur, secteurs);
    for (size_t i = 1; i < v.size(); ++i)
        CH_MOUVEMENT(&c, v[i].tick, v[i].piste, v[i].secteur);
    return c;
}

TEST(chemin, moves_come_back_as_recorded_and_a_steady_run_is_one_segment) {
    struct cas {
        const char* nom;
        std::vector<point> chemin;
        size_t segments;
    };
    const std::vector<cas> cas_ = {
        {"tracks up every 3 ticks, then sectors across the wrap",
         {{0, 5, 14}, {2, 6, 14}, {5, 7, 14}, {8, 8, 14}, {10, 8, 15}, {12, 8, 0}, {14, 8, 1}},
         2},
        {"a turn, a change of pace and a jump each start a segment",
         {{0, 5, 0}, {1, 6, 0}, {2, 7, 0}, {3, 6, 0}, {4, 5, 0}, {6, 4, 0}, {8, 3, 0}, {9, 0, 0}},
         4},
        {"sectors turning backwards, then a sector off the disk",
         {{0, 1, 1}, {1, 1, 0}, {2, 1, 15}, {3, 1, 14}, {4, 1, 20}, {5, 1, 21}},
         3},
        {"a move of track and sector at once does not continue a sweep",
         {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {4, 5, 2}},
         2},
    };
    for (const cas& c : cas_) {
        const chemin_tete ch = enregistrer(c.chemin, 16);
        EXPECT_EQ(CH_DEPLIER(&ch), c.chemin) << c.nom;
        EXPECT_EQ(ch.segments.size(), c.segments) << c.nom;
    }
}

TEST(chemin, moves_in_bulk_join_the_single_moves_they_continue) {
    chemin_tete c;
    CH_DEPART(&c, 0, 10, 3, 8);
    CH_MOUVEMENT(&c, 1, 11, 3);
    CH_MOUVEMENTS(&c, {3, 2, 1000000, 12, 3, 1, 0}); // a million tracks up, 2 ticks apart
    CH_MOUVEMENT(&c, 2000003, 1000012, 3);
    CH_MOUVEMENTS(&c, {2000004, 1, 5, 1000012, 4, 0, 1}); // sectors 4..0 across the wrap
    // The tracks, the single moves on either side included, then the sectors.
    ASSERT_EQ(c.segments.size(), 2u);
    const std::vector<point> v = CH_DEPLIER(&c);
    ASSERT_EQ(v.size(), 1u + 1 + 1000000 + 1 + 5);
    EXPECT_EQ(v[2], (point{3, 12, 3}));
    EXPECT_EQ(v[1000002], (point{2000003, 1000012, 3}));
    EXPECT_EQ(v.back(), (point{2000008, 1000012, 0}));
}

// A saw-tooth: tracks 1..4 up, one tick apart, then back to 1 at once.
chemin_tete dent(temps_chemin* aminci = nullptr) {
    chemin_tete c;
    if (aminci) CH_AMINCIR(&c, *aminci);
    CH_DEPART(&c, 0, 1, 0, 1);
    CH_MOUVEMENTS(&c, {1, 1, 3, 2, 0, 1, 0});
    CH_MOUVEMENT(&c, 4, 1, 0);
    return c;
}

TEST(chemin, a_repeated_pattern_expands_to_its_copies) {
    chemin_tete c = dent();
    ASSERT_EQ(CH_SEGMENTSDEPUIS(&c, 1), 2u);
    EXPECT_FALSE(CH_REPETER(&c, 3, 2, 4)); // more segments than held
    EXPECT_FALSE(CH_REPETER(&c, 2, 2, 3)); // copies would overlap
    EXPECT_TRUE(CH_REPETER(&c, 2, 2, 4));
    EXPECT_TRUE(CH_REPETER(&c, 2, 1, 4)); // one more copy of the same
    CH_MOUVEMENT(&c, 17, 2, 0);           // and the path goes on after them
    std::vector<point> attendu = {{0, 1, 0}};
    for (int64_t k = 0; k < 4; ++k)
        for (const point& p : std::vector<point>{{1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {4, 1, 0}})
            attendu.push_back({p.tick + 4 * k, p.piste, 0});
    attendu.push_back({17, 2, 0});
    EXPECT_EQ(CH_DEPLIER(&c), attendu);
}

// The extremes of a path's tracks, its first and last point, in columns of the time axis
// `colonne` wide.
struct colonnes {
    std::map<int64_t, std::pair<int64_t, int64_t>> extremes;
    point premier{}, dernier{};
};

colonnes par_colonnes(const std::vector<point>& v, int64_t colonne) {
    colonnes c;
    c.premier = v.front();
    c.dernier = v.back();
    for (const point& p : v) {
        auto [it, nouveau] = c.extremes.try_emplace(p.tick / colonne, p.piste, p.piste);
        it->second.first = std::min(it->second.first, p.piste);
        it->second.second = std::max(it->second.second, p.piste);
    }
    return c;
}

void memes_colonnes(const std::vector<point>& literal, const std::vector<point>& aminci,
                    int64_t colonne) {
    const colonnes a = par_colonnes(literal, colonne), b = par_colonnes(aminci, colonne);
    EXPECT_EQ(a.premier, b.premier);
    EXPECT_EQ(a.dernier, b.dernier);
    EXPECT_EQ(a.extremes, b.extremes);
}

// A random walk of a million moves: short sweeps, waits on sectors, jumps.
std::vector<point> marche(uint32_t graine) {
    std::mt19937_64 alea(graine);
    std::vector<point> v = {{0, 500, 0}};
    while (v.size() < 1000000) {
        const point p = v.back();
        const auto genre = alea() % 10;
        const int64_t n = 1 + alea() % 300;
        const int64_t ecart = 1 + alea() % 5;
        if (genre < 6) {
            const int64_t sens = alea() % 2 ? 1 : -1;
            for (int64_t j = 1; j <= n; ++j)
                v.push_back({p.tick + j * ecart, p.piste + j * sens, p.secteur});
        } else if (genre < 9) {
            for (int64_t j = 1; j <= n; ++j)
                v.push_back({p.tick + j * ecart, p.piste, (p.secteur + j) % 16});
        } else {
            v.push_back({p.tick + ecart, static_cast<int64_t>(alea() % 1000), p.secteur});
        }
    }
    return v;
}

TEST(chemin, thinning_keeps_each_columns_extreme_tracks_and_both_ends) {
    const std::vector<point> literal = marche(7);
    temps_chemin ticks = temps_chemin::ticks;
    chemin_tete entier = enregistrer(literal, 16);
    chemin_tete c;
    CH_AMINCIR(&c, ticks);
    CH_DEPART(&c, literal[0].tick, literal[0].piste, literal[0].secteur, 16);
    for (size_t i = 1; i < literal.size(); ++i)
        CH_MOUVEMENT(&c, literal[i].tick, literal[i].piste, literal[i].secteur);
    const std::vector<point> aminci = CH_POINTSVISIBLES(&c, ticks);
    EXPECT_LT(aminci.size(), literal.size() / 4);
    // Columns far finer than a chart's pixel rows (the walk spans about 10^6 ticks).
    memes_colonnes(literal, aminci, 1 << 9);
    // Thinned as recorded or afterwards, the same points.
    EXPECT_EQ(CH_POINTSVISIBLES(&entier, ticks), aminci);
    // A short path keeps every point.
    const std::vector<point> court(literal.begin(), literal.begin() + 5000);
    const chemin_tete petit = enregistrer(court, 16);
    EXPECT_EQ(CH_POINTSVISIBLES(&petit, ticks), court);
}

TEST(chemin, measured_in_track_moves_each_point_takes_the_moves_made_so_far) {
    const std::vector<point> literal = {{0, 5, 0}, {1, 6, 0}, {2, 7, 0},
                                        {4, 7, 1}, {9, 2, 1}, {10, 3, 1}};
    const chemin_tete c = enregistrer(literal, 16);
    const std::vector<point> attendu = {{0, 5, 0}, {1, 6, 0}, {2, 7, 0},
                                        {2, 7, 1}, {7, 2, 1}, {8, 3, 1}};
    EXPECT_EQ(CH_POINTSVISIBLES(&c, temps_chemin::mouvements_piste), attendu);
}

TEST(chemin, a_thinned_repetition_costs_its_picture_not_its_copies) {
    // Two hundred thousand teeth, in two repetitions: thinned as the path kept whole is,
    // and in bulk as their literal copies are.
    for (temps_chemin t : {temps_chemin::ticks, temps_chemin::mouvements_piste}) {
        chemin_tete c = dent(&t);
        ASSERT_TRUE(CH_REPETER(&c, 2, 999, 4));
        ASSERT_TRUE(CH_REPETER(&c, 2, 199000, 4));
        chemin_tete entier = dent();
        ASSERT_TRUE(CH_REPETER(&entier, 2, 199999, 4));
        const std::vector<point> literal = CH_DEPLIER(&entier);
        ASSERT_EQ(literal.size(), 1u + 4 * 200000);
        const chemin_tete copies = enregistrer(literal, 1);
        const std::vector<point> aminci = CH_POINTSVISIBLES(&c, t);
        EXPECT_EQ(CH_POINTSVISIBLES(&entier, t), aminci);
        // Columns of 1024 ticks (or moves), far below a pixel row of a chart of 800,000.
        memes_colonnes(CH_POINTSVISIBLES(&copies, t), aminci, 1024);
        EXPECT_LT(aminci.size(), literal.size() / 4);
    }
    // A trillion teeth: the ends, and the extremes everywhere.
    temps_chemin ticks = temps_chemin::ticks;
    chemin_tete c = dent(&ticks);
    ASSERT_TRUE(CH_REPETER(&c, 2, 999999999999, 4));
    const std::vector<point> v = CH_POINTSVISIBLES(&c, ticks);
    ASSERT_LT(v.size(), size_t{1} << 17);
    EXPECT_EQ(v.back(), (point{4000000000000, 1, 0}));
    const colonnes k = par_colonnes(v, int64_t{1} << 36);
    for (const auto& [colonne, e] : k.extremes)
        ASSERT_EQ(e, (std::pair<int64_t, int64_t>{1, 4})) << colonne;
}

} // namespace
