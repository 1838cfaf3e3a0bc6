#include "faithful/run.h"

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <system_error>
#include <utility>

#include "engine/classement.h"
#include "engine/fichier_requetes.h"
#include "faithful/numbers.h"
#include "faithful/queue.h"

namespace lab {

namespace {

template <class T> void set_disk(disque_de<T>* d, const DiskSettings& s) {
    // Every value was checked against T's range when the plan was made.
    parametres_disque_de<T> p;
    p.maxpiste = static_cast<T>(s.tracks);
    p.maxsecteur = static_cast<T>(s.sectors);
    p.depart = {static_cast<T>(s.start_track), static_cast<T>(s.start_sector)};
    p.dir_sect = static_cast<T>(s.rotation);
    p.direction = static_cast<T>(s.scan_direction);
    p.tempspiste = static_cast<T>(s.track_ticks);
    p.tempssect = static_cast<T>(s.sector_ticks);
    D_REGLER(d, p);
}

// The disks' memory, freed, goes back to the system: the C library keeps what each run
// thread freed in that thread's own pool, where the figures and the writers, made on this
// thread, would not find it.
void give_back_freed_memory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

// The disks a run steps at once, at most. The seven policies on a million requests then
// keep two disks' pending lists and indexes alive rather than seven, for a little over
// half as much time again as a thread each (three took a fifth more memory for a fifth
// less time; four are no faster than three: the slowest disk sets the pace).
constexpr size_t disks_stepping_at_once = 2;

// Moves a disk's log, as far as it has gone, onto the end of `log`. The entries are read
// in order straight from the list, which holds them side by side: a million services cost
// no calls through the cursor. Each is taken off as it is copied and the list's blocks go
// as they empty, so that the log is held about once, not twice.
template <class T> void take_log(disque_de<T>* d, std::vector<Service>& log) {
    std::deque<adresse_datee<T>>& entrees = d->ordre->entrees;
    log.reserve(log.size() + entrees.size());
    for (; !entrees.empty(); entrees.pop_front()) {
        const adresse_datee<T>& v = entrees.front();
        // Every request's address fits 32 bits (see service).
        log.push_back(
            {v.temps, static_cast<int32_t>(v.adr.piste), static_cast<int32_t>(v.adr.secteur)});
    }
    d->ordre->vue = 0;
}

// Takes what the run left of a disk into r, its log (what is left of it) taken out of it:
// the disk is then released.
template <class T> void record_disk(disque_en_course<T>& e, DiskRecord& r) {
    disque_de<T>* d = e.d;
    r.name = e.politique->nom;
    r.last_service_tick = d->tempsdernier;
    r.track_moves_at_last = e.pistes_au_dernier;
    r.sector_moves_at_last = e.secteurs_au_dernier;
    r.track_moves_in_all = e.mouvements_piste;
    take_log(d, r.log);
    const auto off_disk = [d](const adresse_de<T>& a) { return D_ATTEIGNABLE(d, a) == 0; };
    for (const cellule* k = d->requetes->debut; k; k = k->suiv) {
        ++r.listed;
        if (off_disk(*static_cast<const adresse_de<T>*>(k->val))) ++r.listed_off_disk;
    }
    r.target_off_disk = off_disk(d->oov);
    r.path = std::move(e.chemin);
}

// The file's requests in the arrival list's order: the entry screen's, or the file's
// with equal times kept.
template <class T>
std::vector<requete_de<T>> arrival_order(std::vector<requete_de<T>> entered, bool file_order) {
    if (!file_order) return O_ORDRESAISIE(entered);
    std::stable_sort(
        entered.begin(), entered.end(),
        [](const requete_de<T>& a, const requete_de<T>& b) { return a.temps < b.temps; });
    return entered;
}

// The faithful clock's times are whole milliseconds within 16 bits of ticks: a time the
// wide clock would take (a decimal, or past 3276 ms) gets the option that takes it. The
// fault is "FILE:LINE: time ...".
std::string wide_clock_hint(const std::string& fault) {
    const size_t at = fault.rfind(": time ");
    if (at == std::string::npos) return {};
    const std::string time = fault.substr(at + 2);
    if (time.find(" ticks, which does not fit 16 bits") != std::string::npos)
        return "; --clock wide takes times past 3276 ms";
    const std::string quoted = "time \"";
    if (!time.starts_with(quoted)) return {};
    const size_t end = time.find('"', quoted.size());
    int64_t ticks = 0;
    if (end != std::string::npos &&
        F_DIXIEMES(time.substr(quoted.size(), end - quoted.size()), ticks) == nombre_lu::ok)
        return "; --clock wide takes times with one decimal";
    return {};
}

template <class T>
std::optional<std::string> read_file(const std::string& file, std::vector<requete_de<T>>& out) {
    if constexpr (sizeof(T) == sizeof(int16_t)) {
        auto e = F_OUVRIRREQUETES(file, out);
        if (e) *e += wide_clock_hint(*e);
        return e;
    } else {
        std::vector<requete_large> wide;
        if (auto e = F_OUVRIRREQUETES(file, wide)) return e;
        for (const requete_large& r : wide)
            out.push_back({r.arrivee_tick, {r.piste, r.secteur}});
        return std::nullopt;
    }
}

template <class T>
std::optional<std::string> run_source(const Plan& p, Results& out, ProgressLine* progress) {
    std::vector<requete_de<T>> arrivals;
    if (progress) progress->doing("reading the requests");
    if (auto e = read_requests(p, arrivals)) return e;
    RunRecord r = run_requests(p, std::move(arrivals), progress);
    if (progress) progress->doing("counting the figures");
    out = figures(std::move(r));
    return std::nullopt;
}

} // namespace

temps_chemin path_time(const Plan& p) {
    return p.ticks == Clock::wide && p.positions == Numbering::cylinders
               ? temps_chemin::mouvements_piste
               : temps_chemin::ticks;
}

template <class T>
RunRecord run_requests(const Plan& p, std::vector<requete_de<T>> arrivals, ProgressLine* progress) {
    course_de<T> c(policy_entries<T>(p));
    RunRecord r{};
    r.requests = static_cast<int64_t>(arrivals.size());
    // The arrival ticks, kept for those that arrive (the first, in arrival-list order): a
    // time before 0 arrives at tick 0. Their addresses are the run's shared records, read
    // once the run is over.
    std::vector<int64_t> ticks;
    ticks.reserve(arrivals.size());
    for (const requete_de<T>& a : arrivals) {
        O_AJOUTER(c.entree, a.temps, a.adr);
        ticks.push_back(std::max<int64_t>(a.temps, 0));
    }
    const int64_t derniere = arrivals.empty() ? 0 : int64_t{arrivals.back().temps};
    std::vector<requete_de<T>>().swap(arrivals);
    for (auto& e : c.disques)
        set_disk(e.d, p.disk);
    c.chemins = p.paths_wanted();
    // A chart alone needs only what it can show, whatever the run's length.
    if (p.trace_file.empty()) c.aminci = path_time(p);
    if (p.stop_tick) c.arret = static_cast<T>(*p.stop_tick);
    if (progress && progress->active()) {
        std::optional<int64_t> limite;
        if constexpr (sizeof(T) == sizeof(int16_t))
            limite = passes_max;
        else
            limite = p.stop_tick;
        // The share is of the time to the last arrival, or to the limit when that comes
        // first or every request arrives at once.
        if (derniere > 0 && (!limite || derniere < *limite)) limite = derniere;
        progress->measure(c.disques.size(), limite.value_or(0), "the simulated time");
        c.avancement = [progress](size_t disk, int64_t tick) { progress->reached(disk, tick); };
    }

    // Each disk is recorded and released as soon as the run is done with it, into its
    // place in the policies' order whatever order the disks end in, so that its log and
    // its copy, its pending list and its index are not all held beside the others'. A few
    // disks at a time step: a disk's pending list and index take tens of bytes a request.
    r.disks.resize(c.disques.size());
    const auto record_and_release = [&c, &r](size_t i) {
        disque_en_course<T>& e = c.disques[i];
        record_disk(e, r.disks[i]);
        D_LIBERER(e.d);
        e.d = nullptr;
        give_back_freed_memory();
    };
    c.disque_fini = record_and_release;
    // A disk done serving while others still run waits for the run's end holding its log
    // in 16 bytes a service rather than the engine's 24.
    c.disque_acheve = [&c, &r](size_t i) { take_log(c.disques[i].d, r.disks[i].log); };
    c.fils_max = disks_stepping_at_once;
    r.passes = C_COURIR(&c);
    r.end = c.fin;
    if (c.arret) r.stop_tick = int64_t{*c.arret};
    for (size_t i = 0; i < c.disques.size(); ++i)
        if (c.disques[i].d) record_and_release(i);
    r.arrived.reserve(c.partagees.size());
    for (size_t i = 0; i < c.partagees.size(); ++i)
        r.arrived.push_back({ticks[i], static_cast<int32_t>(c.partagees[i].piste),
                             static_cast<int32_t>(c.partagees[i].secteur)});
    return r;
}

template RunRecord run_requests<int16_t>(const Plan&, std::vector<requete_de<int16_t>>,
                                         ProgressLine*);
template RunRecord run_requests<int64_t>(const Plan&, std::vector<requete_de<int64_t>>,
                                         ProgressLine*);

namespace {

// Addresses served or arrived, grouped by address, each group in its first order: the
// k-th service of an address answers the k-th arrival of that address, so a run's
// arrivals and each policy's services, both so grouped, are matched in one walk. Two
// linear sorts where a map of queues by address cost hundreds of bytes an address.
std::vector<Service> by_address(std::vector<Service> v) {
    CL_TRIER(v, [](const Service& e) { return CL_CLE(e.sector); });
    CL_TRIER(v, [](const Service& e) { return CL_CLE(e.track); });
    return v;
}

bool before(const Service& a, const Service& b) {
    return a.track != b.track ? a.track < b.track : a.sector < b.sector;
}

bool same_address(const Service& a, const Service& b) {
    return a.track == b.track && a.sector == b.sector;
}

} // namespace

Results figures(RunRecord&& r) {
    Results b{};
    b.passes = r.passes;
    b.end = r.end;
    b.stop_tick = r.stop_tick;
    const auto arrived = static_cast<int64_t>(r.arrived.size());
    b.not_arrived = r.requests - arrived;
    b.arrival_ticks.reserve(r.arrived.size());
    for (const Service& a : r.arrived)
        b.arrival_ticks.push_back(a.tick);
    const std::vector<Service> arrivals = by_address(r.arrived);
    for (DiskRecord& d : r.disks) {
        PolicyResult& s = b.policies.emplace_back();
        s.name = d.name;
        s.last_service_tick = d.last_service_tick;
        s.total_track_moves = d.track_moves_in_all;
        // Kept in 128 bits: a long run's response times can sum beyond 64.
        __extension__ using WideSum = __int128;
        WideSum sum = 0;
        int64_t maximum = 0;
        const std::vector<Service> services = by_address(d.log);
        size_t a = 0;
        for (size_t v = 0; v < services.size();) {
            const Service& group = services[v];
            while (a < arrivals.size() && before(arrivals[a], group))
                ++a;
            for (; v < services.size() && same_address(services[v], group); ++v) {
                int64_t response = 0;
                if (a < arrivals.size() && same_address(arrivals[a], group))
                    response = services[v].tick - arrivals[a++].tick;
                sum += response;
                maximum = std::max(maximum, response);
            }
        }
        s.served = static_cast<int64_t>(d.log.size());
        s.unserved = r.requests - s.served;
        s.pending = arrived - s.served;
        s.unreachable = d.listed_off_disk;
        // A pending request missing from the list is the target the disk took out of it.
        if (s.pending > d.listed && d.target_off_disk) ++s.unreachable;
        if (s.served > 0) {
            s.track_moves = d.track_moves_at_last;
            s.sector_moves = d.sector_moves_at_last;
            s.mean_response_ticks = static_cast<double>(sum) / static_cast<double>(s.served);
            s.max_response_ticks = maximum;
        }
        s.log = std::move(d.log);
        s.path = std::move(d.path);
    }
    return b;
}

template <class T>
std::optional<std::string> read_requests(const Plan& p, std::vector<requete_de<T>>& arrivals) {
    arrivals.clear();
    switch (p.from) {
    case Source::defaults:
        for (const adresse& a : requetes_par_defaut)
            arrivals.push_back({0, {a.piste, a.secteur}});
        return std::nullopt;
    case Source::queue:
    case Source::exercise:
        for (const int64_t c : p.queue)
            arrivals.push_back({0, {static_cast<T>(c + 1), 0}});
        return std::nullopt;
    case Source::file:
        break;
    }
    if (auto e = read_file(p.file, arrivals)) return e;
    arrivals = arrival_order(std::move(arrivals), p.file_order);
    return std::nullopt;
}

template std::optional<std::string> read_requests<int16_t>(const Plan&,
                                                           std::vector<requete_de<int16_t>>&);
template std::optional<std::string> read_requests<int64_t>(const Plan&,
                                                           std::vector<requete_de<int64_t>>&);

std::optional<std::string> run_plan(const Plan& p, Results& out, ProgressLine* progress) {
    if (p.ticks == Clock::faithful) return run_source<int16_t>(p, out, progress);
    if (auto e = run_source<int64_t>(p, out, progress)) return e;
    if (p.positions == Numbering::cylinders) count_in_head_moves(p, out);
    return std::nullopt;
}

} // namespace lab
