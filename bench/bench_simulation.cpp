// The tick loop at the fast speed (no keyboard, no screen) on the default run and on a
// heavy one, and filling the arrival list the way the entry screen orders it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/arrivees.h"
#include "engine/course.h"

namespace {

std::vector<requete> arrivees_par_defaut() {
    std::vector<requete> v;
    for (const adresse& adr : requetes_par_defaut)
        v.push_back({0, adr});
    return v;
}

// n requests on the default disk, arriving over the first 3000 ms, in entry order.
std::vector<requete> requetes_lourdes(int n) {
    std::mt19937 alea(12345);
    std::vector<requete> v;
    for (int i = 0; i < n; ++i)
        v.push_back(
            {static_cast<int16_t>(alea() % 3000 * 10),
             adresse{static_cast<int16_t>(1 + alea() % 200), static_cast<int16_t>(alea() % 16)}});
    return O_ORDRESAISIE(v);
}

int16_t une_course(const std::vector<requete>& arrivees) {
    course c;
    for (const requete& r : arrivees)
        O_AJOUTER(c.entree, r.temps, r.adr);
    return C_COURIR(&c);
}

void BM_course_par_defaut(benchmark::State& state) {
    const auto arrivees = arrivees_par_defaut();
    int16_t temps = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(temps = une_course(arrivees));
    state.counters["passes"] = temps;
    state.SetItemsProcessed(state.iterations() * temps);
}
BENCHMARK(BM_course_par_defaut)->Unit(benchmark::kMillisecond);

// The run alone is timed (manual time); filling the arrival list and releasing the run
// are reported beside it.
void BM_course_lourde(benchmark::State& state) {
    using horloge = std::chrono::steady_clock;
    const auto arrivees = requetes_lourdes(static_cast<int>(state.range(0)));
    int16_t temps = 0;
    double preparation_s = 0, liberation_s = 0;
    for (auto _ : state) {
        const auto t0 = horloge::now();
        auto c = std::make_unique<course>();
        for (const requete& r : arrivees)
            O_AJOUTER(c->entree, r.temps, r.adr);
        const auto t1 = horloge::now();
        benchmark::DoNotOptimize(temps = C_COURIR(c.get()));
        const auto t2 = horloge::now();
        c.reset();
        const auto t3 = horloge::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        preparation_s = std::chrono::duration<double>(t1 - t0).count();
        liberation_s = std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["passes"] = temps;
    state.counters["preparation_s"] = preparation_s;
    state.counters["liberation_s"] = liberation_s;
    state.SetItemsProcessed(state.iterations() * temps);
}
BENCHMARK(BM_course_lourde)
    ->Arg(300)
    ->Arg(600)
    ->Arg(10000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

std::vector<requete> saisies(int n) {
    std::mt19937 alea(99);
    std::vector<requete> v;
    // Few distinct times, so that groups of equal times are large.
    for (int i = 0; i < n; ++i)
        v.push_back(
            {static_cast<int16_t>(alea() % 50 * 10),
             adresse{static_cast<int16_t>(1 + alea() % 200), static_cast<int16_t>(alea() % 16)}});
    return v;
}

// Entering n requests and building the arrival list in the entry screen's order.
void BM_saisie_rapide(benchmark::State& state) {
    const auto v = saisies(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        output* o = O_INIT();
        for (const requete& r : O_ORDRESAISIE(v))
            O_AJOUTER(o, r.temps, r.adr);
        benchmark::DoNotOptimize(o);
        O_LIBERER(o);
    }
}
BENCHMARK(BM_saisie_rapide)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same by the entry screen's way, a full O_TRI after each request: O(n^3).
void BM_saisie_litterale(benchmark::State& state) {
    const auto v = saisies(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        output* o = O_INIT();
        for (const requete& r : v)
            O_SAISIR(o, r.temps, r.adr);
        benchmark::DoNotOptimize(o);
        O_LIBERER(o);
    }
}
BENCHMARK(BM_saisie_litterale)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The wide clock through all seven policies: n requests on a 1000-track, 8-sector disk
// with track and sector times 0 (every move one tick), one every 1008 ticks, the longest
// a FIFO service can take (999 track moves, 7 sector moves, the service), so FIFO keeps
// up; the run lasts n * 1008 ticks.
std::vector<requete_de<int64_t>> requetes_larges(int n) {
    std::mt19937 alea(4242);
    std::vector<requete_de<int64_t>> v;
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v.push_back({int64_t{i} * 1008,
                     {static_cast<int64_t>(1 + alea() % 1000), static_cast<int64_t>(alea() % 8)}});
    return v;
}

// The run alone is timed (manual time); filling the arrival list and releasing the run
// (seven completion logs of n entries, four records each) are reported beside it.
void BM_sept_politiques_large(benchmark::State& state) {
    using horloge = std::chrono::steady_clock;
    const auto arrivees = requetes_larges(static_cast<int>(state.range(0)));
    int64_t temps = 0;
    double preparation_s = 0, liberation_s = 0;
    for (auto _ : state) {
        const auto t0 = horloge::now();
        auto c = std::make_unique<course_de<int64_t>>(D_POLITIQUES<int64_t>());
        for (auto& e : c->disques) {
            e.d->maxpiste = 1000;
            e.d->maxsecteur = 8;
            e.d->positiontete = e.d->oov = {500, 0};
            e.d->tempspiste = 0;
            e.d->tempssect = 0;
        }
        for (const auto& r : arrivees)
            O_AJOUTER(c->entree, r.temps, r.adr);
        const auto t1 = horloge::now();
        benchmark::DoNotOptimize(temps = C_COURIR(c.get()));
        const auto t2 = horloge::now();
        c.reset();
        const auto t3 = horloge::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        preparation_s = std::chrono::duration<double>(t1 - t0).count();
        liberation_s = std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["ticks"] = static_cast<double>(temps);
    state.counters["preparation_s"] = preparation_s;
    state.counters["liberation_s"] = liberation_s;
    state.counters["par_requete_us"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_sept_politiques_large)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
