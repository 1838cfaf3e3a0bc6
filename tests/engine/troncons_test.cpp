// A run without hooks goes by stretches of plain mechanics; it must leave everything as
// the same run made pass by pass does, to the tick.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <span>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "engine/course.h"
#include "tests/engine/outils.h"

namespace {

template <class T> struct tirage {
    int64_t maxpiste, maxsecteur, tempspiste, tempssect, dir_sect, direction;
    adresse_de<T> depart;
    std::vector<std::pair<T, adresse_de<T>>> requetes; // in arrival-list order
    bool chemins;
    int64_t arret = 8000; // wide clock; sometimes before the last arrivals
};

template <class T> tirage<T> tirer(std::mt19937& alea) {
    auto entre = [&](int64_t a, int64_t b) {
        return a + static_cast<int64_t>(alea() % static_cast<uint32_t>(b - a + 1));
    };
    tirage<T> t;
    t.maxpiste = entre(1, 40);
    t.maxsecteur = entre(1, 9);
    // Mostly short periods, sometimes the odd ones the disk form lets through.
    t.tempspiste = entre(0, 9) == 0 ? entre(-3, 60) : entre(0, 4);
    t.tempssect = entre(0, 9) == 0 ? entre(-3, 30) : entre(0, 3);
    t.dir_sect = entre(0, 19) == 0 ? 2 : (entre(0, 1) ? 1 : -1);
    t.direction = entre(0, 1) ? 1 : -1;
    auto piste = [&] {
        return entre(0, 14) == 0 ? entre(-2, t.maxpiste + 3) : entre(1, t.maxpiste);
    };
    auto secteur = [&] {
        return entre(0, 14) == 0 ? entre(-1, t.maxsecteur + 1) : entre(0, t.maxsecteur - 1);
    };
    t.depart = {static_cast<T>(piste()), static_cast<T>(secteur())};
    const int n = static_cast<int>(entre(0, 12));
    int64_t temps = 0;
    for (int i = 0; i < n; ++i) {
        temps += entre(0, 3) == 0 ? 0 : entre(0, 400);
        t.requetes.push_back(
            {static_cast<T>(temps), {static_cast<T>(piste()), static_cast<T>(secteur())}});
    }
    t.chemins = entre(0, 1);
    if (entre(0, 3) == 0) t.arret = entre(0, 3000);
    return t;
}

template <class T> void preparer(course_de<T>& c, const tirage<T>& t) {
    for (auto& e : c.disques) {
        disque_de<T>* d = e.d;
        d->maxpiste = static_cast<T>(t.maxpiste);
        d->maxsecteur = static_cast<T>(t.maxsecteur);
        d->tempspiste = static_cast<T>(t.tempspiste);
        d->tempssect = static_cast<T>(t.tempssect);
        d->dir_sect = static_cast<T>(t.dir_sect);
        d->direction = static_cast<T>(t.direction);
        d->positiontete = d->oov = t.depart;
    }
    for (const auto& [temps, adr] : t.requetes)
        O_AJOUTER(c.entree, temps, adr);
    c.chemins = t.chemins;
    if constexpr (sizeof(T) > sizeof(int16_t)) c.arret = t.arret;
}

template <class T> std::string etat_disque_texte(const disque_en_course<T>& e);

// Everything a run leaves that anyone reads, as text; the disks' parts given, or read.
template <class T>
std::string etat(const course_de<T>& c, const std::vector<std::string>* disques = nullptr) {
    std::ostringstream o;
    o << "passes " << c.temps << " fin " << static_cast<int>(c.fin) << " arrivees "
      << c.partagees.size() << "\na venir";
    // The requests that never arrived, as the arrival list holds them after the run.
    for (O_PREMIER(c.entree); !O_FIN(c.entree); O_SUIVANT(c.entree))
        o << " " << O_LIRETEMPS(c.entree) << ":" << O_LIREADRESSE(c.entree).piste << ","
          << O_LIREADRESSE(c.entree).secteur;
    o << "\n";
    for (size_t k = 0; k < c.disques.size(); ++k)
        o << (disques ? (*disques)[k] : etat_disque_texte(c.disques[k]));
    return o.str();
}

template <class T> std::string etat_disque_texte(const disque_en_course<T>& e) {
    std::ostringstream o;
    const disque_de<T>* d = e.d;
    o << e.politique->nom << " tete " << d->positiontete.piste << "," << d->positiontete.secteur
      << " oov " << d->oov.piste << "," << d->oov.secteur << " dir " << d->direction << " compteur "
      << d->compteur << " retour " << d->retour << " dernier " << d->tempsdernier << " mouvements "
      << e.mouvements_piste << "/" << e.mouvements_secteur << " au dernier " << e.pistes_au_dernier
      << "/" << e.secteurs_au_dernier << "\n log";
    for (const auto& [tick, p, s] : lire_log(d->ordre))
        o << " " << tick << ":" << p << "," << s;
    o << "\n attente";
    for (cellule* k = d->requetes->debut; k; k = k->suiv) {
        const auto* a = static_cast<const adresse_de<T>*>(k->val);
        o << " " << a->piste << "," << a->secteur;
    }
    o << "\n chemin";
    for (const auto& p : CH_DEPLIER(&e.chemin))
        o << " " << p.tick << ":" << p.piste << "," << p.secteur;
    o << "\n";
    return o.str();
}

// The run threaded a few disks at a time, each disk's log taken out of it once it is done
// serving, as a recorder does, and the disk read as it is handed back and released there
// and then: what it leaves, the log taken out put back in front, must be the whole run's,
// each disk done serving at most once and handed back once.
template <class T> std::string etat_rendu(course_de<T>& c, size_t fils_max) {
    std::vector<std::string> rendus(c.disques.size());
    std::vector<std::deque<adresse_datee<T>>> logs_pris(c.disques.size());
    std::vector<int> acheves(c.disques.size());
    c.fils_max = fils_max;
    c.disque_acheve = [&](size_t k) {
        ++acheves[k];
        output_de<T>* o = c.disques[k].d->ordre;
        logs_pris[k] = std::move(o->entrees);
        o->entrees.clear();
        o->vue = 0;
    };
    c.disque_fini = [&](size_t k) {
        EXPECT_LE(acheves[k], 1) << "disk " << k;
        std::deque<adresse_datee<T>>& log = c.disques[k].d->ordre->entrees;
        log.insert(log.begin(), logs_pris[k].begin(), logs_pris[k].end());
        rendus[k] += etat_disque_texte(c.disques[k]);
        D_LIBERER(c.disques[k].d);
        c.disques[k].d = nullptr;
    };
    C_COURIR(&c);
    return etat(c, &rendus);
}

template <class T> void comparer(uint32_t graine, int essais) {
    std::mt19937 alea(graine);
    for (int i = 0; i < essais; ++i) {
        const tirage<T> t = tirer<T>(alea);
        course_de<T> vite(D_POLITIQUES<T>());
        course_de<T> un_fil(D_POLITIQUES<T>());
        course_de<T> pas_a_pas(D_POLITIQUES<T>());
        preparer(vite, t);
        preparer(un_fil, t);
        preparer(pas_a_pas, t);
        un_fil.fils = false;
        C_COURIR(&vite);
        C_COURIR(&un_fil);
        // Disks handed back as they are done, a few threads at a time or on this one.
        for (const size_t fils_max : {size_t{1}, size_t{2}, size_t{3}}) {
            course_de<T> borne(D_POLITIQUES<T>());
            preparer(borne, t);
            ASSERT_EQ(etat_rendu(borne, fils_max), etat(un_fil))
                << "run " << i << ", threads " << fils_max;
        }
        course_de<T> rendu_un_fil(D_POLITIQUES<T>());
        preparer(rendu_un_fil, t);
        rendu_un_fil.fils = false;
        ASSERT_EQ(etat_rendu(rendu_un_fil, 0), etat(un_fil)) << "run " << i;
        // The literal path, pass by pass: the start, then the head after every pass that
        // moved it, as the segments must give it back.
        std::vector<std::vector<position_datee<int64_t>>> literal(pas_a_pas.disques.size());
        crochets_course<T> releve;
        releve.apres = [&](T tick) {
            for (size_t k = 0; k < pas_a_pas.disques.size(); ++k) {
                const adresse_de<T> a = pas_a_pas.disques[k].d->positiontete;
                auto& l = literal[k];
                if (l.empty()) {
                    const position_datee<int64_t> debut = pas_a_pas.disques[k].chemin.depart;
                    l.push_back(debut);
                }
                if (l.back().piste != a.piste || l.back().secteur != a.secteur)
                    l.push_back({tick, a.piste, a.secteur});
            }
        };
        C_COURIRPARPASSES(&pas_a_pas, releve);
        ASSERT_EQ(etat(un_fil), etat(pas_a_pas)) << "run " << i;
        // One thread per disk changes nothing.
        ASSERT_EQ(etat(vite), etat(un_fil)) << "run " << i;
        for (size_t k = 0; k < vite.disques.size() && t.chemins; ++k) {
            const auto segments = CH_DEPLIER(&vite.disques[k].chemin);
            ASSERT_EQ(segments.size(), literal[k].size()) << "run " << i << " disk " << k;
            for (size_t j = 0; j < segments.size(); ++j) {
                ASSERT_EQ(segments[j].tick, literal[k][j].tick) << "run " << i << " point " << j;
                ASSERT_EQ(segments[j].piste, literal[k][j].piste) << "run " << i << " point " << j;
                ASSERT_EQ(segments[j].secteur, literal[k][j].secteur)
                    << "run " << i << " point " << j;
            }
        }
        // The path agrees with the move counts: its moves up to the last service.
        for (const auto& e : vite.disques) {
            if (!t.chemins || O_ESTVIDE(e.d->ordre)) continue;
            int64_t pistes = 0, secteurs = 0;
            const auto chemin = CH_DEPLIER(&e.chemin);
            for (size_t j = 1; j < chemin.size() && chemin[j].tick <= e.d->tempsdernier; ++j) {
                pistes += chemin[j].piste != chemin[j - 1].piste;
                secteurs += chemin[j].secteur != chemin[j - 1].secteur;
            }
            ASSERT_EQ(pistes, e.pistes_au_dernier) << "run " << i << " " << e.politique->nom;
            ASSERT_EQ(secteurs, e.secteurs_au_dernier) << "run " << i << " " << e.politique->nom;
        }
    }
}

TEST(troncons, the_wide_clock_by_stretches_and_threads_equals_pass_by_pass_on_random_runs) {
    comparer<int64_t>(2024, 600);
}

TEST(troncons, the_faithful_clock_by_stretches_and_threads_equals_pass_by_pass_on_random_runs) {
    comparer<int16_t>(1789, 200);
}

// On runs whose every value fits 16 bits, the wide clock stopped at 32000 passes gives
// what the faithful clock gives.
TEST(troncons, the_wide_clock_equals_the_faithful_one_on_runs_that_fit_16_bits) {
    std::mt19937 alea(1968);
    for (int i = 0; i < 200; ++i) {
        const tirage<int16_t> f = tirer<int16_t>(alea);
        tirage<int64_t> l{f.maxpiste,
                          f.maxsecteur,
                          f.tempspiste,
                          f.tempssect,
                          f.dir_sect,
                          f.direction,
                          {f.depart.piste, f.depart.secteur},
                          {},
                          f.chemins};
        for (const auto& [temps, adr] : f.requetes)
            l.requetes.push_back({temps, {adr.piste, adr.secteur}});
        course_de<int16_t> fidele(D_POLITIQUES<int16_t>());
        course_de<int64_t> large(D_POLITIQUES<int64_t>());
        preparer(fidele, f);
        preparer(large, l);
        large.arret = passes_max;
        C_COURIR(&fidele);
        C_COURIR(&large);
        ASSERT_EQ(etat(large), etat(fidele)) << "run " << i;
    }
}

} // namespace

namespace {

int64_t pas_comptes = 0;
template <size_t I> int16_t pas_compte(disque_de<int64_t>* d, int64_t temps) {
    ++pas_comptes;
    return D_POLITIQUES<int64_t>()[I].pas(d, temps);
}

// The last request's positioning goes in one stretch too, though FIFO, PCTR and PCTP have
// taken it off the list: a sector far round on a wide disk costs a few steps, not one a
// tick.
TEST(troncons, the_last_request_goes_by_stretches_too) {
    const int64_t secteurs = 1000000;
    std::vector<politique_de<int64_t>> comptees = {
        D_POLITIQUES<int64_t>()[0], D_POLITIQUES<int64_t>()[1], D_POLITIQUES<int64_t>()[6]};
    comptees[0].pas = &pas_compte<0>;
    comptees[1].pas = &pas_compte<1>;
    comptees[2].pas = &pas_compte<6>;
    for (const auto& p : comptees) {
        course_de<int64_t> vite(std::span<const politique_de<int64_t>>(&p, 1));
        course_de<int64_t> pas_a_pas(std::span<const politique_de<int64_t>>(&p, 1));
        for (course_de<int64_t>* c : {&vite, &pas_a_pas}) {
            disque_de<int64_t>* d = c->disques[0].d;
            d->maxpiste = 10;
            d->maxsecteur = secteurs;
            d->tempspiste = 0;
            d->tempssect = 0;
            d->dir_sect = 1;
            d->direction = 1;
            d->positiontete = d->oov = {5, 10};
            O_AJOUTER(c->entree, int64_t{0}, adresse_de<int64_t>{5, 9});
        }
        C_COURIRPARPASSES(&pas_a_pas);
        pas_comptes = 0;
        C_COURIR(&vite);
        EXPECT_LT(pas_comptes, 100) << p.nom;
        EXPECT_EQ(etat(vite), etat(pas_a_pas)) << p.nom;
        EXPECT_EQ(lire_log(vite.disques[0].d->ordre).size(), 1u) << p.nom;
    }
}

} // namespace

namespace {

// Runs that can no longer change anything until their next arrival or their end: the
// head chasing a track off the disk, held at an end track, sweeping with nothing it may
// serve, turning toward a sector that never comes.
struct cas_periodique {
    const char* nom;
    int64_t maxpiste, maxsecteur, tempspiste, tempssect, dir_sect;
    adresse_de<int64_t> depart;
    std::vector<std::pair<int64_t, adresse_de<int64_t>>> requetes;
};

const std::vector<cas_periodique>& cas_periodiques() {
    static const std::vector<cas_periodique> cas = {
        {"a track beyond the disk", 200, 16, 40, 10, 1, {125, 4}, {{0, {250, 2}}}},
        {"a track below the disk", 30, 8, 3, 2, 1, {12, 4}, {{0, {-4, 2}}}},
        {"a track off a one-track disk", 1, 4, 2, 1, 1, {1, 0}, {{0, {9, 2}}}},
        {"a one-track disk, served late", 1, 4, 2, 1, -1, {1, 3}, {{5, {1, 1}}, {90000, {1, 2}}}},
        {"a sector off the disk", 20, 8, 2, 3, 1, {5, 1}, {{0, {9, 8}}}},
        {"a rotation step of 2 and an odd sector", 20, 9, 1, 2, 2, {5, 0}, {{0, {9, 3}}}},
        {"a rotation step of -3", 20, 10, 1, 0, -3, {7, 2}, {{0, {7, 4}}, {40, {12, 5}}}},
        {"a rotation step of 0", 20, 6, 1, 4, 0, {3, 2}, {{0, {3, 5}}}},
        {"an off-disk track, then sparse arrivals",
         40,
         8,
         1,
         0,
         1,
         {20, 0},
         {{0, {99, 1}}, {150000, {3, 3}}, {150000, {-7, 1}}, {210000, {30, 6}}}},
        {"nothing but a late arrival", 50, 8, 0, 0, 1, {50, 7}, {{250000, {1, 0}}}},
    };
    return cas;
}

template <class T>
void preparer_periodique(course_de<T>& c, const cas_periodique& k, bool chemins, int64_t arret) {
    for (auto& e : c.disques) {
        disque_de<T>* d = e.d;
        d->maxpiste = k.maxpiste;
        d->maxsecteur = k.maxsecteur;
        d->tempspiste = k.tempspiste;
        d->tempssect = k.tempssect;
        d->dir_sect = k.dir_sect;
        d->positiontete = d->oov = k.depart;
    }
    for (const auto& [temps, adr] : k.requetes)
        O_AJOUTER(c.entree, temps, adr);
    c.chemins = chemins;
    c.arret = arret;
}

TEST(troncons, runs_that_repeat_themselves_are_carried_to_what_pass_by_pass_leaves) {
    for (const cas_periodique& k : cas_periodiques())
        for (const bool chemins : {false, true}) {
            course_de<int64_t> porte(D_POLITIQUES<int64_t>());
            course_de<int64_t> un_fil(D_POLITIQUES<int64_t>());
            course_de<int64_t> pas_a_pas(D_POLITIQUES<int64_t>());
            for (auto* c : {&porte, &un_fil, &pas_a_pas})
                preparer_periodique(*c, k, chemins, 300001);
            un_fil.fils = false;
            C_COURIR(&porte);
            C_COURIR(&un_fil);
            C_COURIRPARPASSES(&pas_a_pas);
            EXPECT_EQ(etat(un_fil), etat(pas_a_pas)) << k.nom << (chemins ? ", paths" : "");
            EXPECT_EQ(etat(porte), etat(un_fil)) << k.nom << (chemins ? ", paths" : "");
            course_de<int64_t> borne(D_POLITIQUES<int64_t>());
            preparer_periodique(borne, k, chemins, 300001);
            EXPECT_EQ(etat_rendu(borne, 2), etat(un_fil)) << k.nom << (chemins ? ", paths" : "");
        }
}

int64_t pas_periodiques = 0;
template <size_t I> int16_t pas_compte_periodique(disque_de<int64_t>* d, int64_t temps) {
    ++pas_periodiques;
    return D_POLITIQUES<int64_t>()[I].pas(d, temps);
}

template <size_t... I> std::vector<politique_de<int64_t>> comptees(std::index_sequence<I...>) {
    std::vector<politique_de<int64_t>> v = {D_POLITIQUES<int64_t>()[I]...};
    ((v[I].pas = &pas_compte_periodique<I>), ...);
    return v;
}

// The cost follows the steps that can change something, not the ticks: a hundred million
// years of the same cases cost a few thousand steps a policy, and their paths, kept whole
// or thinned for a chart, a few thousand records.
TEST(troncons, runs_that_repeat_themselves_cost_their_period_not_their_length) {
    ASSERT_EQ(D_POLITIQUES<int64_t>().size(), 7u);
    const auto politiques = comptees(std::make_index_sequence<7>());
    const int64_t cent_millions_d_annees = int64_t{315576} * 10000 * 10000 * 10000;
    enum class chemins { aucun, entiers, aminci };
    for (const cas_periodique& k : cas_periodiques())
        for (const auto& p : politiques)
            for (const chemins ch : {chemins::aucun, chemins::entiers, chemins::aminci}) {
                course_de<int64_t> c(std::span<const politique_de<int64_t>>(&p, 1));
                preparer_periodique(c, k, ch != chemins::aucun, cent_millions_d_annees);
                if (ch == chemins::aminci) c.aminci = temps_chemin::ticks;
                pas_periodiques = 0;
                C_COURIR(&c);
                const int mode = static_cast<int>(ch);
                EXPECT_LT(pas_periodiques, 1000) << k.nom << " " << p.nom << " " << mode;
                const chemin_tete& t = c.disques[0].chemin;
                EXPECT_LT(t.segments.size() + t.repetitions.size(), 1000u)
                    << k.nom << " " << p.nom << " " << mode;
            }
    // FIFO after the track beyond the disk: a move at tick 40 and every 41 ticks after,
    // the head going round the 201 tracks 0..200 from 125.
    course_de<int64_t> c({D_POLITIQUE<int64_t>("fifo")});
    preparer_periodique(c, cas_periodiques()[0], false, cent_millions_d_annees);
    C_COURIR(&c);
    const disque_de<int64_t>* d = c.disques[0].d;
    EXPECT_EQ(c.disques[0].mouvements_piste, 7696975609756097);
    EXPECT_EQ(d->positiontete.piste, 10);
    EXPECT_EQ(d->compteur, 23);
    EXPECT_EQ(c.fin, fin_course::limite);
}

} // namespace
