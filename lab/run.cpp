#include "lab/run.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

#include "engine/classement.h"
#include "engine/fichier_requetes.h"
#include "lab/queue.h"

namespace lab {

namespace {

template <class T> void set_disk(disque_de<T>* d, const disk_settings& s) {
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

template <class T> disk_record record_disk(disque_en_course<T>& e) {
    disque_de<T>* d = e.d;
    disk_record r{};
    r.name = e.politique->nom;
    r.last_service_tick = d->tempsdernier;
    r.track_moves_at_last = e.pistes_au_dernier;
    r.sector_moves_at_last = e.secteurs_au_dernier;
    r.track_moves_in_all = e.mouvements_piste;
    for (O_PREMIER(d->ordre); !O_FIN(d->ordre); O_SUIVANT(d->ordre)) {
        const adresse_de<T> a = O_LIREADRESSE(d->ordre);
        r.log.push_back({O_LIRETEMPS(d->ordre), a.piste, a.secteur});
    }
    const auto off_disk = [d](const adresse_de<T>& a) { return D_ATTEIGNABLE(d, a) == 0; };
    for (L_PREMIER(d->requetes); !L_FIN(d->requetes); L_SUIVANT(d->requetes)) {
        ++r.listed;
        if (off_disk(*static_cast<const adresse_de<T>*>(L_LIRE(d->requetes)))) ++r.listed_off_disk;
    }
    r.target_off_disk = off_disk(d->oov);
    r.path = std::move(e.chemin);
    return r;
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

template <class T> std::optional<std::string> run_source(const plan& p, results& out) {
    std::vector<requete_de<T>> arrivals;
    if (auto e = read_requests(p, arrivals)) return e;
    out = figures(run_requests(p, std::move(arrivals)));
    return std::nullopt;
}

} // namespace

temps_chemin path_time(const plan& p) {
    return p.ticks == clock::wide && p.positions == numbering::cylinders
               ? temps_chemin::mouvements_piste
               : temps_chemin::ticks;
}

template <class T> run_record run_requests(const plan& p, std::vector<requete_de<T>> arrivals) {
    course_de<T> c(policy_entries<T>(p));
    run_record r{};
    r.requests = static_cast<int64_t>(arrivals.size());
    // Kept for those that arrive (the first, in arrival-list order), each with its arrival
    // tick: a time before 0 arrives at tick 0.
    r.arrived.reserve(arrivals.size());
    for (const requete_de<T>& a : arrivals) {
        O_AJOUTER(c.entree, a.temps, a.adr);
        r.arrived.push_back({std::max<int64_t>(a.temps, 0), a.adr.piste, a.adr.secteur});
    }
    std::vector<requete_de<T>>().swap(arrivals);
    for (auto& e : c.disques)
        set_disk(e.d, p.disk);
    c.chemins = p.paths_wanted();
    // A chart alone needs only what it can show, whatever the run's length.
    if (p.trace_file.empty()) c.aminci = path_time(p);
    if (p.stop_tick) c.arret = static_cast<T>(*p.stop_tick);

    r.passes = C_COURIR(&c);
    r.end = c.fin;
    if (c.arret) r.stop_tick = int64_t{*c.arret};
    r.arrived.resize(c.partagees.size());
    // Each disk goes once recorded, so that its log and its copy are not all held at once.
    for (auto& e : c.disques) {
        r.disks.push_back(record_disk(e));
        D_LIBERER(e.d);
        e.d = nullptr;
    }
    return r;
}

template run_record run_requests<int16_t>(const plan&, std::vector<requete_de<int16_t>>);
template run_record run_requests<int64_t>(const plan&, std::vector<requete_de<int64_t>>);

namespace {

// Addresses served or arrived, grouped by address, each group in its first order: the
// k-th service of an address answers the k-th arrival of that address, so a run's
// arrivals and each policy's services, both so grouped, are matched in one walk. Two
// linear sorts where a map of queues by address cost hundreds of bytes an address.
std::vector<service> by_address(std::vector<service> v) {
    CL_TRIER(v, [](const service& e) { return CL_CLE(e.sector); });
    CL_TRIER(v, [](const service& e) { return CL_CLE(e.track); });
    return v;
}

bool before(const service& a, const service& b) {
    return a.track != b.track ? a.track < b.track : a.sector < b.sector;
}

bool same_address(const service& a, const service& b) {
    return a.track == b.track && a.sector == b.sector;
}

} // namespace

results figures(run_record&& r) {
    results b{};
    b.passes = r.passes;
    b.end = r.end;
    b.stop_tick = r.stop_tick;
    const auto arrived = static_cast<int64_t>(r.arrived.size());
    b.not_arrived = r.requests - arrived;
    b.arrival_ticks.reserve(r.arrived.size());
    for (const service& a : r.arrived)
        b.arrival_ticks.push_back(a.tick);
    const std::vector<service> arrivals = by_address(r.arrived);
    for (disk_record& d : r.disks) {
        policy_result& s = b.policies.emplace_back();
        s.name = d.name;
        s.last_service_tick = d.last_service_tick;
        s.total_track_moves = d.track_moves_in_all;
        // Kept in 128 bits: a long run's response times can sum beyond 64.
        __extension__ using wide_sum = __int128;
        wide_sum sum = 0;
        int64_t maximum = 0;
        const std::vector<service> services = by_address(d.log);
        size_t a = 0;
        for (size_t v = 0; v < services.size();) {
            const service& group = services[v];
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
std::optional<std::string> read_requests(const plan& p, std::vector<requete_de<T>>& arrivals) {
    arrivals.clear();
    switch (p.from) {
    case source::defaults:
        for (const adresse& a : requetes_par_defaut)
            arrivals.push_back({0, {a.piste, a.secteur}});
        return std::nullopt;
    case source::queue:
    case source::exercise:
        for (const int64_t c : p.queue)
            arrivals.push_back({0, {static_cast<T>(c + 1), 0}});
        return std::nullopt;
    case source::file:
        break;
    }
    if (auto e = read_file(p.file, arrivals)) return e;
    arrivals = arrival_order(std::move(arrivals), p.file_order);
    return std::nullopt;
}

template std::optional<std::string> read_requests<int16_t>(const plan&,
                                                           std::vector<requete_de<int16_t>>&);
template std::optional<std::string> read_requests<int64_t>(const plan&,
                                                           std::vector<requete_de<int64_t>>&);

std::optional<std::string> run_plan(const plan& p, results& out) {
    if (p.ticks == clock::faithful) return run_source<int16_t>(p, out);
    if (auto e = run_source<int64_t>(p, out)) return e;
    if (p.positions == numbering::cylinders) count_in_head_moves(p, out);
    return std::nullopt;
}

} // namespace lab
