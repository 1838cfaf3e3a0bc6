// The pending index against a plain reading of the pending requests: every look a policy
// makes (the nearest tracks either side, the sweeps' survey, SCAN's earliest on the track,
// PCTR's and PCTP's choices) must give what a walk over all the pending requests gives,
// on small disks, huge sparse ones, with requests off the disk and many on one address.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/balayage.h"
#include "engine/ensemble_trie.h"
#include "engine/index.h"
#include "engine/politique_pctp.h"
#include "engine/politique_pctr.h"
#include "engine/troncons.h"

namespace {

using large = int64_t;

TEST(ensemble_trie, follows_an_ordered_set_through_splits_and_emptied_blocks) {
    std::mt19937_64 alea(3);
    for (const large etendue : {large{40}, large{5000}, large{1} << 40}) {
        ensemble_trie<large> e;
        std::set<large> ref;
        for (int pas = 0; pas < 20000; ++pas) {
            const large k =
                static_cast<large>(alea() % static_cast<uint64_t>(etendue)) - etendue / 2;
            // Mostly insertions at first, then mostly removals, so that blocks fill, split
            // and empty.
            const bool ajout = alea() % 100 < (pas < 12000 ? 80u : 20u);
            if (ajout && !ref.count(k)) {
                e.inserer(k, static_cast<uint32_t>(k & 0xffff));
                ref.insert(k);
            } else if (!ajout) {
                EXPECT_EQ(e.oter(k), ref.erase(k) == 1);
            }
            ASSERT_EQ(e.taille, ref.size());
            if (ref.empty()) continue;
            ASSERT_EQ(e.premier().cle, *ref.begin());
            ASSERT_EQ(e.dernier().cle, *ref.rbegin());
            const large q =
                static_cast<large>(alea() % static_cast<uint64_t>(etendue)) - etendue / 2;
            auto c = e.au_moins(q);
            auto r = ref.lower_bound(q);
            ASSERT_EQ(e.est_fin(c), r == ref.end());
            if (r != ref.end()) {
                ASSERT_EQ(e.at(c).cle, *r);
            }
            auto b = c;
            ASSERT_EQ(e.precedent(b), r != ref.begin());
            if (r != ref.begin()) {
                ASSERT_EQ(e.at(b).cle, *std::prev(r));
            }
            c = e.au_dela(q);
            r = ref.upper_bound(q);
            ASSERT_EQ(e.est_fin(c), r == ref.end());
            if (r != ref.end()) {
                ASSERT_EQ(e.at(c).cle, *r);
                e.suivant(c);
                ++r;
                ASSERT_EQ(e.est_fin(c), r == ref.end());
            }
            const auto* t = e.trouver(q);
            ASSERT_EQ(t != nullptr, ref.count(q) == 1);
            if (t) {
                EXPECT_EQ(t->valeur, static_cast<uint32_t>(q & 0xffff));
            }
        }
    }
}

// A disk of the wide clock whose pending requests the test appends and takes out, with
// its own record of them in arrival order.
struct banc_index {
    disque_de<large>* d = D_INIT<large>();
    std::vector<std::unique_ptr<adresse_de<large>>> adresses;
    struct attente {
        adresse_de<large> adr;
        uint64_t rang;
    };
    std::vector<attente> attentes;
    uint64_t rang = 0;
    ~banc_index() { D_LIBERER(d); }
    banc_index() = default;
    banc_index(const banc_index&) = delete;
    banc_index& operator=(const banc_index&) = delete;

    void arrive(adresse_de<large> a, bool atteignables_seuls) {
        adresses.push_back(std::make_unique<adresse_de<large>>(a));
        L_DERNIER(d->requetes);
        L_INSERERAPRES(d->requetes, adresses.back().get());
        // The index ranks only what it takes in.
        if (!atteignables_seuls || D_ATTEIGNABLE(d, a)) attentes.push_back({a, rang++});
    }
    void retire(const index_attente<large>::entree& e) {
        for (size_t i = 0; i < attentes.size(); ++i)
            if (attentes[i].rang == e.rang) {
                EXPECT_EQ(attentes[i].adr.piste, e.adresse().piste);
                EXPECT_EQ(attentes[i].adr.secteur, e.adresse().secteur);
                EXPECT_EQ(attentes[i].adr.secteur, e.secteur);
                attentes.erase(attentes.begin() + static_cast<std::ptrdiff_t>(i));
                mecanique::retirer(d, e);
                return;
            }
        FAIL() << "rank " << e.rang << " is not pending";
    }
};

// Each track's choice as the policies define it: the sector that comes first (never
// reached: last), then the earliest arrival; with its sector moves.
struct choix_de_piste {
    const banc_index::attente* a;
    large n;
};
std::map<large, choix_de_piste> choix_par_piste(const disque_de<large>* d,
                                                const std::vector<banc_index::attente>& v) {
    auto cle = [](large k) { return k < 0 ? INT64_MAX : k; };
    std::map<large, choix_de_piste> m;
    for (const auto& a : v) {
        const large n = mecanique::mouvements_secteur(d, d->positiontete.secteur, a.adr.secteur);
        auto [it, nouveau] = m.try_emplace(a.adr.piste, choix_de_piste{&a, n});
        if (!nouveau && cle(n) < cle(it->second.n)) it->second = {&a, n};
    }
    return m;
}

struct disque_tire {
    large maxpiste, maxsecteur, tempspiste, tempssect, dir_sect;
    large etendue;  // requests' tracks drawn within 1..etendue (bar a few off the disk)
    large adresses; // 0: any; else drawn among so many addresses, for duplicates
};

TEST(index_attente, every_look_agrees_with_a_walk_over_the_pending_requests) {
    const disque_tire disques[] = {
        {40, 8, 40, 3, 1, 40, 0},                             // small, fast rotation
        {40, 8, 0, 300, -1, 40, 0},                           // small, slow rotation
        {30, 16, 4, 10000, 1, 30, 12},                        // a few addresses, many duplicates
        {1000000000, 16, 40, 100000, 1, 1000000000, 0},       // huge and sparse, slow rotation
        {int64_t{1} << 40, 5, 3, 3, -1, int64_t{1} << 40, 0}, // past the directly indexed tracks
        {50, 6, 2, 2, 2, 50, 0},                              // a rotation step of two
        {60, 5000, 1, 0, 1, 60, 0},                           // too many sectors to list
        // A huge disk's few tracks, or few addresses: its tracks go from one request,
        // kept in the ordered set, to several and back.
        {int64_t{1} << 40, 4, 3, 3, 1, 60, 0},
        {1000000000, 3, 2, 5, -1, 1000000000, 12},
    };
    std::mt19937_64 alea(14);
    auto entre = [&](large a, large b) {
        return a + static_cast<large>(alea() % static_cast<uint64_t>(b - a + 1));
    };
    for (const auto& t : disques) {
        for (int essai = 0; essai < 6; ++essai) {
            SCOPED_TRACE(::testing::Message() << "maxpiste " << t.maxpiste << " essai " << essai);
            // The index of every request (PCTR, SCAN) and that of the requests on the disk
            // (the sweeps, PCTP), each on its own disk fed the same arrivals.
            banc_index tous, seuls;
            for (banc_index* b : {&tous, &seuls}) {
                auto* d = b->d;
                d->maxpiste = t.maxpiste;
                d->maxsecteur = t.maxsecteur;
                d->tempspiste = t.tempspiste;
                d->tempssect = t.tempssect;
                d->dir_sect = t.dir_sect;
            }
            std::vector<adresse_de<large>> choisies;
            for (large i = 0; i < t.adresses; ++i)
                choisies.push_back({entre(1, t.etendue), entre(0, t.maxsecteur - 1)});
            auto adresse_tiree = [&]() -> adresse_de<large> {
                if (entre(0, 19) == 0) // off the disk, by track or by sector
                    return entre(0, 1) ? adresse_de<large>{entre(-3, 0), entre(0, t.maxsecteur - 1)}
                                       : adresse_de<large>{entre(1, t.etendue),
                                                           entre(t.maxsecteur, t.maxsecteur + 2)};
                if (!choisies.empty())
                    return choisies[static_cast<size_t>(entre(0, large(choisies.size()) - 1))];
                return {entre(1, t.etendue), entre(0, t.maxsecteur - 1)};
            };
            for (int pas = 0; pas < 400; ++pas) {
                // Arrivals come in bursts, choices take them out.
                const int arrivees = entre(0, 3) == 0 ? static_cast<int>(entre(0, 30)) : 0;
                for (int i = 0; i < arrivees; ++i) {
                    const auto a = adresse_tiree();
                    tous.arrive(a, false);
                    seuls.arrive(a, true);
                }
                // The head anywhere, now and then off the disk or beyond every request.
                const adresse_de<large> tete{entre(0, 9) == 0 ? entre(-2, t.maxpiste + 2)
                                                              : entre(1, t.etendue),
                                             entre(-1, t.maxsecteur)};
                for (banc_index* b : {&tous, &seuls}) {
                    b->d->positiontete = tete;
                    b->d->direction = entre(0, 1) ? 1 : -1;
                }
                auto* x = mecanique::indexer(tous.d, false);
                auto* y = mecanique::indexer(seuls.d, true);
                ASSERT_EQ(x->nombre, static_cast<large>(tous.attentes.size()));
                ASSERT_EQ(y->nombre, static_cast<large>(seuls.attentes.size()));

                // The nearest tracks beyond the head, and the sweeps' survey.
                for (const int s : {1, -1}) {
                    bool attendu = false;
                    large proche = 0;
                    for (const auto& a : seuls.attentes) {
                        if ((a.adr.piste - tete.piste) * s <= 0) continue;
                        if (!attendu || (a.adr.piste - proche) * s < 0) proche = a.adr.piste;
                        attendu = true;
                    }
                    large p = 0;
                    ASSERT_EQ(mecanique::suivante(y, tete.piste, s, p), attendu);
                    if (attendu) {
                        EXPECT_EQ(p, proche);
                    }
                    if (seuls.attentes.empty()) continue;
                    const auto r = mecanique::relever(seuls.d, s);
                    EXPECT_EQ(r.au_dela, attendu);
                    large extreme = seuls.attentes.front().adr.piste;
                    const banc_index::attente* a_la_tete = nullptr;
                    bool sur_piste = false;
                    for (const auto& a : seuls.attentes) {
                        if ((a.adr.piste - extreme) * s < 0) extreme = a.adr.piste;
                        sur_piste = sur_piste || a.adr.piste == tete.piste;
                        if (!a_la_tete && A_COMPARE(a.adr, tete)) a_la_tete = &a;
                    }
                    EXPECT_EQ(r.extreme, extreme);
                    EXPECT_EQ(r.sur_piste, sur_piste);
                    ASSERT_EQ(r.a_la_tete.has_value(), a_la_tete != nullptr);
                    if (a_la_tete) {
                        EXPECT_EQ(r.a_la_tete->rang, a_la_tete->rang);
                    }
                }

                // SCAN: the earliest pending request on the head's track.
                const banc_index::attente* premier = nullptr;
                for (const auto& a : tous.attentes)
                    if (a.adr.piste == tete.piste) {
                        premier = &a;
                        break;
                    }
                const auto p = x->trouver(tete.piste);
                ASSERT_EQ(static_cast<bool>(p), premier != nullptr);
                if (premier) {
                    EXPECT_EQ(mecanique::premier_arrive<large>(p)->rang, premier->rang);
                }

                // PCTR: the nearest track within maxpiste, then its choice, then arrival.
                if (!tous.attentes.empty()) {
                    large ecart = INT64_MAX;
                    for (const auto& a : tous.attentes)
                        ecart = std::min(ecart, mecanique::distance(a.adr.piste, tete.piste));
                    const banc_index::attente* attendue = nullptr;
                    large n_attendu = 0;
                    const auto par_piste = choix_par_piste(tous.d, tous.attentes);
                    auto cle = [](large k) { return k < 0 ? INT64_MAX : k; };
                    if (ecart <= t.maxpiste)
                        for (const large piste : {tete.piste - ecart, tete.piste + ecart}) {
                            const auto it = par_piste.find(piste);
                            if (it == par_piste.end()) continue;
                            const auto [a, n] = it->second;
                            if (!attendue || cle(n) < cle(n_attendu) ||
                                (cle(n) == cle(n_attendu) && a->rang < attendue->rang)) {
                                attendue = a;
                                n_attendu = n;
                            }
                        }
                    const auto e = mecanique::choix_pctr(tous.d, x);
                    ASSERT_EQ(e.has_value(), attendue != nullptr);
                    if (e) {
                        EXPECT_EQ(e->rang, attendue->rang);
                        if (entre(0, 1)) tous.retire(*e);
                    }
                }

                // PCTP: each track's choice costed, the least cost, then arrival. With a
                // rotation step of two, a sector never reached costs less than none, and the
                // choice depends on the order the tracks are looked at: not checked here.
                if (!seuls.attentes.empty() && (t.dir_sect == 1 || t.dir_sect == -1)) {
                    const large periode = std::max<large>(t.tempspiste, 0) + 1;
                    const large periode_secteur = std::max<large>(t.tempssect, 0) + 1;
                    const banc_index::attente* attendue = nullptr;
                    large meilleur = 0;
                    for (const auto& [piste, choix] : choix_par_piste(seuls.d, seuls.attentes)) {
                        const large c =
                            mecanique::cout_positionnement(mecanique::distance(tete.piste, piste),
                                                           periode, choix.n, periode_secteur);
                        if (!attendue || c < meilleur ||
                            (c == meilleur && choix.a->rang < attendue->rang)) {
                            attendue = choix.a;
                            meilleur = c;
                        }
                    }
                    const auto e = mecanique::choix_pctp(seuls.d, y);
                    ASSERT_TRUE(e.has_value());
                    EXPECT_EQ(e->rang, attendue->rang);
                    if (entre(0, 1)) seuls.retire(*e);
                }
                // The sweeps' service at the head.
                if (const auto r = mecanique::relever(seuls.d, 1); r.a_la_tete && entre(0, 1))
                    seuls.retire(*r.a_la_tete);
                if (const auto q = x->trouver(tete.piste); q && entre(0, 1))
                    tous.retire(*mecanique::premier_arrive<large>(q));
            }
        }
    }
}

} // namespace
