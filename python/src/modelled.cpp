// The modelled disk in Python: simdisque-lab's plans made from the options a Python call
// spells, its runs and sweeps run with the interpreter's lock released, and their figures
// handed back as columns.
#include "python/src/modelled.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <pybind11/functional.h>
#include <pybind11/stl.h>

#include "modelled/lab.h"
#include "modelled/memory.h"
#include "modelled/output.h"
#include "modelled/sweep.h"
#include "modelled/validate.h"
#include "model/drive_mech.h"
#include "model/drive_run.h"
#include "model/disk_fields.h"
#include "model/reading.h"
#include "model/run.h"
#include "model/statistics.h"
#include "model/workload.h"
#include "python/src/columns.h"
#include "python/src/interrupt.h"

namespace binding {

namespace {

namespace modelled = lab::modelled;
using modelled::Command;
using modelled::Options;

// What the options of a call would be on simdisque-lab's command line, for the outputs
// that name the command that made them.
std::string command_line(const char* command, const Options& given) {
    // command_line() names the program itself in place of its first argument.
    std::vector<std::string> words{"simdisque-lab", command};
    for (const auto& [name, value] : given) {
        if (name == "FILE") continue;
        words.push_back(name);
        if (!value.empty()) words.push_back(value);
    }
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    return modelled::command_line(static_cast<int>(argv.size()), argv.data());
}

modelled::Plan plan_of(Command command, const Options& given) {
    return modelled::make_plan(command, given,
                               command_line(command == Command::sweep ? "sweep" : "run", given));
}

py::dict disk_fields(const std::string& preset, const model::Disk& d) {
    py::dict f;
    f["preset"] = preset;
    for (const model::DiskField& field : model::disk_fields()) {
        switch (field.kind) {
        case model::DiskField::Kind::count:
            f[field.key] = d.*field.count;
            break;
        case model::DiskField::Kind::decimal:
            f[field.key] = d.*field.decimal;
            break;
        case model::DiskField::Kind::seek:
            f[field.key] = model::seek_text(d.seek);
            break;
        }
    }
    return f;
}

// A described drive's fields as the Python Disk reads them: the plain disk's that it has
// (its surfaces are its heads), None for those it has not (sectors vary by zone, the seek
// is a table), and its own.
py::dict drive_fields(const std::string& preset, const model::Drive& d) {
    py::dict f;
    f["preset"] = preset;
    f["cylinders"] = d.cylinders;
    f["heads"] = d.surfaces;
    for (const char* none : {"sectors", "seek", "overhead", "phase"})
        f[none] = py::none();
    f["rpm"] = d.rpm;
    f["drive"] = d.name;
    f["source"] = d.source;
    f["zones"] = d.zones.size();
    f["blocks"] = d.block_count;
    return f;
}

py::dict disk(const Options& given) {
    const modelled::Plan p = plan_of(Command::run, given);
    if (p.drive) return drive_fields(p.preset, *p.drive);
    return disk_fields(p.preset, p.disk);
}

py::dict presets() {
    py::dict columns;
    columns["name"] = py::list();
    for (const model::DiskField& field : model::disk_fields())
        columns[field.key] = py::list();
    columns["source"] = py::list();
    for (const model::Preset& p : model::presets()) {
        py::dict f = disk_fields(p.name, p.disk);
        f["name"] = p.name;
        f["source"] = p.source;
        for (const auto& [key, list] : columns)
            list.cast<py::list>().append(f[key]);
    }
    return columns;
}

py::array_t<double> seek_ms(const Options& given, const input<uint64_t>& distances) {
    const modelled::Plan p = plan_of(Command::run, given);
    std::vector<double> out(static_cast<size_t>(distances.size()));
    const uint64_t* in = distances.data();
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = p.drive ? model::seek_ms(*p.drive, in[i]) : p.disk.seek.time_ms(in[i]);
    return column(std::move(out));
}

std::vector<std::string> policy_names(const std::string& list) {
    const modelled::Plan p = plan_of(Command::run, {{"--policies", list}});
    std::vector<std::string> names;
    for (const model::Policy& policy : p.policies)
        names.push_back(policy.name());
    return names;
}

void check_workload(const Options& given) {
    plan_of(Command::run, given);
}

py::dict request_columns(model::Requests&& requests) {
    const size_t n = requests.size();
    std::vector<double> time_ms(n);
    std::vector<uint64_t> block(n);
    std::vector<uint32_t> sectors(n);
    std::vector<uint8_t> op(n);
    for (size_t i = 0; i < n; ++i) {
        time_ms[i] = requests[i].arrival_ms;
        block[i] = requests[i].block;
        sectors[i] = requests[i].sectors;
        op[i] = requests[i].op == model::Op::write;
    }
    requests = {};
    py::dict c;
    c["time_ms"] = column(std::move(time_ms));
    c["block"] = column(std::move(block));
    c["sectors"] = column(std::move(sectors));
    c["op"] = column(std::move(op));
    return c;
}

py::dict generate(const Options& given) {
    const modelled::Plan p = plan_of(Command::run, given);
    model::Requests requests;
    {
        py::gil_scoped_release unlocked;
        requests = modelled::requests_of(p);
    }
    return request_columns(std::move(requests));
}

using RequestArrays = std::tuple<input<double>, input<uint64_t>, input<uint32_t>, input<uint8_t>>;

// The requests of a DataFrame, in input order, held to the request file's rules.
model::Requests requests_of_arrays(const RequestArrays& arrays, const modelled::Plan& plan) {
    const auto& [time_ms, block, sectors, op] = arrays;
    const auto n = static_cast<size_t>(time_ms.size());
    // Read element by element below: a shorter column would be read past its end.
    for (const py::ssize_t size : {block.size(), sectors.size(), op.size()})
        if (static_cast<size_t>(size) != n)
            throw model::BadInput("requests: the columns time_ms, block, sectors, op differ in "
                                  "length");
    model::Requests requests(n);
    for (size_t i = 0; i < n; ++i)
        requests[i] = {time_ms.data()[i], block.data()[i], sectors.data()[i],
                       op.data()[i] ? model::Op::write : model::Op::read};
    const std::string why =
        plan.drive ? model::check(*plan.drive, requests) : model::check(plan.disk, requests);
    if (!why.empty()) throw model::BadInput("requests: " + why);
    return requests;
}

// Every served request of every policy, column by column, each column made once at its final
// size: policy p's k-th service goes to row p·n + k, n the requests, so that the frame Python
// gets is these very arrays and the run never holds a second copy of them. Each policy's
// thread writes its own rows only.
struct Records {
    size_t n = 0;                // rows a policy
    std::vector<size_t> written; // rows written, a policy
    std::vector<uint32_t> request, cylinder, sector, sectors, seek_cylinders;
    std::vector<uint64_t> block; // the request's first block, as the request file names it
    std::vector<double> arrival_ms, start_ms, end_ms, seek_ms, latency_ms, transfer_ms, response_ms;
    std::vector<uint8_t> op;
    static constexpr size_t row_bytes =
        5 * sizeof(uint32_t) + sizeof(uint64_t) + 7 * sizeof(double) + sizeof(uint8_t);

    template <class F> void each(F&& f) {
        for (auto* v : {&request, &cylinder, &sector, &sectors, &seek_cylinders})
            f(*v);
        f(block);
        for (auto* v :
             {&arrival_ms, &start_ms, &end_ms, &seek_ms, &latency_ms, &transfer_ms, &response_ms})
            f(*v);
        f(op);
    }
    void size(size_t policies, size_t requests) {
        n = requests;
        written.assign(policies, 0);
        each([&](auto& v) { v.resize(policies * requests); });
    }
    void add(size_t policy, const model::Served& s, uint64_t first_block) {
        // A policy serves each request once: a row past its share would be another's.
        if (written[policy] >= n) return;
        const size_t i = policy * n + written[policy]++;
        request[i] = s.request;
        block[i] = first_block;
        arrival_ms[i] = s.arrival_ms;
        start_ms[i] = s.start_ms;
        end_ms[i] = s.end_ms;
        cylinder[i] = s.cylinder;
        sector[i] = s.sector;
        sectors[i] = s.sectors;
        op[i] = s.op == model::Op::write;
        seek_cylinders[i] = s.seek_cylinders;
        seek_ms[i] = s.seek_ms;
        latency_ms[i] = s.latency_ms;
        transfer_ms[i] = s.transfer_ms;
        response_ms[i] = s.response_ms;
    }
    // Where a policy served fewer than n, the rows after its own close up, in place.
    void close_up() {
        size_t to = 0;
        for (size_t p = 0; p < written.size(); ++p) {
            const size_t from = p * n, count = written[p];
            if (to != from)
                each([&](auto& v) {
                    std::copy(v.begin() + static_cast<std::ptrdiff_t>(from),
                              v.begin() + static_cast<std::ptrdiff_t>(from + count),
                              v.begin() + static_cast<std::ptrdiff_t>(to));
                });
            to += count;
        }
        each([&](auto& v) {
            v.resize(to);
            if (v.capacity() > to) v.shrink_to_fit();
        });
    }
};

// The --requests CSV's columns, the policies one after the other in the plan's order.
py::dict record_columns(Records& all, const modelled::Results& results) {
    all.close_up();
    std::vector<uint16_t> policy;
    std::vector<std::string> names;
    for (size_t i = 0; i < all.written.size(); ++i) {
        policy.insert(policy.end(), all.written[i], static_cast<uint16_t>(i));
        names.push_back(results.policies[i].name);
    }
    py::dict c;
    c["policy"] = column(std::move(policy));
    c["policy_names"] = names;
    c["request"] = column(std::move(all.request));
    c["block"] = column(std::move(all.block));
    c["arrival_ms"] = column(std::move(all.arrival_ms));
    c["start_ms"] = column(std::move(all.start_ms));
    c["end_ms"] = column(std::move(all.end_ms));
    c["cylinder"] = column(std::move(all.cylinder));
    c["sector"] = column(std::move(all.sector));
    c["sectors"] = column(std::move(all.sectors));
    c["op"] = column(std::move(all.op));
    c["seek_cylinders"] = column(std::move(all.seek_cylinders));
    c["seek_ms"] = column(std::move(all.seek_ms));
    c["latency_ms"] = column(std::move(all.latency_ms));
    c["transfer_ms"] = column(std::move(all.transfer_ms));
    c["response_ms"] = column(std::move(all.response_ms));
    return c;
}

// The JSON's figures, a column per key and a row per policy.
py::dict summary_columns(const modelled::Results& results) {
    py::dict c;
    std::vector<std::string> names;
    for (const modelled::PolicyResult& r : results.policies)
        names.push_back(r.name);
    c["policy"] = names;
    for (const modelled::Field& f : modelled::fields(model::Figures{})) {
        std::vector<double> values;
        std::vector<int64_t> counts;
        for (const modelled::PolicyResult& r : results.policies)
            for (const modelled::Field& g : modelled::fields(r.figures))
                if (std::string_view(g.key) == f.key) {
                    // A decimal figure may pass any int64 (a mean of 10^19 ms): only
                    // a count is cast.
                    if (f.whole)
                        counts.push_back(static_cast<int64_t>(g.value));
                    else
                        values.push_back(g.value);
                }
        if (f.whole)
            c[f.key] = column(std::move(counts));
        else
            c[f.key] = column(std::move(values));
    }
    py::list saturated, reasons;
    for (const modelled::PolicyResult& r : results.policies) {
        const std::string why = modelled::saturation(r.figures);
        saturated.append(!why.empty());
        reasons.append(why);
    }
    c["saturated"] = saturated;
    c["saturated_reason"] = reasons;
    return c;
}

py::dict run(const Options& given, const std::optional<RequestArrays>& arrays, bool records) {
    modelled::Plan plan = plan_of(Command::run, given);
    model::Requests requests;
    if (arrays) {
        requests = requests_of_arrays(*arrays, plan);
        plan.source.kind = modelled::Source::Kind::file;
        plan.source.file = "(Python)";
    }
    Records kept;
    const modelled::Results results = interruptible([&](const std::atomic<bool>& stop) {
        // A closed workload's think times come with its requests.
        modelled::Loaded loaded;
        if (!arrays) {
            loaded = modelled::load_requests(plan);
            requests = std::move(loaded.requests);
        }
        modelled::RunSettings settings;
        if (!loaded.think_ms.empty()) settings.think_ms = &loaded.think_ms;
        settings.stop = &stop;
        if (records) {
            // Every policy's row of every request, and the policy column made beside them.
            modelled::check_memory("the per-request records", requests.size(),
                                   plan.policies.size() * (Records::row_bytes + sizeof(uint16_t)),
                                   1, "policies");
            kept.size(plan.policies.size(), requests.size());
            settings.served = [&kept, &requests](size_t policy, const model::Served& s) {
                kept.add(policy, s, requests[s.request].block);
            };
        }
        return modelled::run_policies(plan, requests, settings);
    });
    py::dict out;
    out["summary"] = summary_columns(results);
    out["records"] = records ? py::object(record_columns(kept, results)) : py::none();
    out["json"] = modelled::json_text(plan, results);
    out["disk"] = modelled::disk_json(plan);
    out["workload"] = modelled::workload_json(plan);
    return out;
}

// A sweep with the plan that made it, for its writers.
struct SweepResult {
    modelled::Plan plan;
    modelled::Sweep sweep;

    py::dict columns() const {
        std::vector<std::string> policy;
        std::vector<double> rate;
        std::vector<std::vector<double>> values(modelled::sweep_values({}).size());
        for (const modelled::SweepCurve& c : sweep.curves)
            for (const modelled::SweepPoint& p : c.points) {
                policy.push_back(c.name);
                rate.push_back(p.rate_per_s);
                const std::vector<modelled::SweepValue> v = modelled::sweep_values(p);
                for (size_t i = 0; i < v.size(); ++i)
                    values[i].push_back(v[i].value);
            }
        py::dict d;
        d["policy"] = policy;
        d["rate_per_s"] = column(std::move(rate));
        const std::vector<modelled::SweepValue> keys = modelled::sweep_values({});
        for (size_t i = 0; i < keys.size(); ++i)
            d[keys[i].key] = column(std::move(values[i]));
        return d;
    }
};

// PREFIX.csv, PREFIX.json and PREFIX.svg, opened before a long sweep runs so that a prefix
// that cannot be written is refused before the cluster spends its time, and each written
// whole or not at all, as simdisque-lab sweep writes them.
class SweepFiles {
  public:
    explicit SweepFiles(const std::string& prefix)
        : csv_(prefix + ".csv"), json_(prefix + ".json"), svg_(prefix + ".svg") {}

    void write(const SweepResult& r) {
        py::gil_scoped_release unlocked;
        csv_.write(modelled::sweep_csv(r.sweep));
        json_.write(modelled::sweep_json(r.plan, r.sweep));
        svg_.write(modelled::sweep_svg(r.plan, r.sweep));
        csv_.commit();
        json_.commit();
        svg_.commit();
    }

  private:
    modelled::OutputFile csv_, json_, svg_;
};

SweepResult sweep_local(const Options& given, const std::function<void(size_t, size_t)>& told) {
    SweepResult r{plan_of(Command::sweep, given), {}};
    // Told from the sweep's threads, where an exception would end the process: a progress
    // bar that fails (a closed standard error) is reported as Python reports such faults
    // and the sweep goes on.
    const auto progress = [&told](size_t done, size_t total) {
        py::gil_scoped_acquire locked;
        try {
            told(done, total);
        } catch (py::error_already_set& e) {
            e.discard_as_unraisable("simdisque's progress bar");
        }
    };
    r.sweep = interruptible([&](const std::atomic<bool>& stop) {
        return told ? modelled::run_sweep(r.plan, progress, &stop)
                    : modelled::run_sweep(r.plan, {}, &stop);
    });
    return r;
}

// The figures a sweep keeps of one run, per policy, PointFigures' doubles in their order.
constexpr size_t kept_per_policy = modelled::point_figures.size();
static_assert(sizeof(modelled::PointFigures) == kept_per_policy * sizeof(double));

// One point of a sweep, as one Dask task runs it: a row of each policy's figures.
py::array_t<double> sweep_point(const Options& given, size_t point) {
    const modelled::Plan plan = plan_of(Command::sweep, given);
    std::vector<double> kept;
    {
        py::gil_scoped_release unlocked;
        for (const modelled::PointFigures& f : modelled::sweep_point(plan, point)) {
            for (double modelled::PointFigures::*figure : modelled::point_figures)
                kept.push_back(f.*figure);
        }
    }
    return column(std::move(kept));
}

// The sweep of every point's figures, a row per point in point order, as simdisque-lab
// sweep gathers them.
SweepResult
sweep_gather(const Options& given,
             const py::array_t<double, py::array::c_style | py::array::forcecast>& points) {
    SweepResult r{plan_of(Command::sweep, given), {}};
    const size_t policies = r.plan.policies.size();
    if (points.ndim() != 2 || static_cast<size_t>(points.shape(1)) != policies * kept_per_policy)
        throw model::BadInput("sweep: the points do not fit the sweep's rates, replications "
                              "and policies");
    const size_t n = static_cast<size_t>(points.shape(0)) * policies;
    std::vector<modelled::PointFigures> figures(n);
    const double* x = points.data();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < kept_per_policy; ++j)
            figures[i].*modelled::point_figures[j] = x[i * kept_per_policy + j];
    r.sweep = modelled::gather_sweep(r.plan, figures);
    return r;
}

size_t sweep_size(const Options& given) {
    return modelled::sweep_points(plan_of(Command::sweep, given));
}

// simdisque-lab validate: the figures as its outputs give them, and every request's service
// beside its measured time, a column each.
py::dict validate(const Options& given, bool records) {
    std::vector<std::string> words{"simdisque-lab", "validate"};
    for (const auto& [name, value] : given) {
        if (name == "TRACE") continue;
        words.push_back(name);
        if (!value.empty()) words.push_back(value);
    }
    if (const auto trace = given.find("TRACE"); trace != given.end())
        words.push_back(trace->second);
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    const modelled::Plan plan =
        modelled::make_plan(Command::validate, given,
                            modelled::command_line(static_cast<int>(argv.size()), argv.data()));
    modelled::Validation v;
    modelled::Loaded loaded;
    {
        py::gil_scoped_release unlocked;
        loaded = modelled::load_requests(plan);
        v = modelled::validate(plan, loaded, records);
    }
    py::dict out;
    out["json"] = modelled::validation_json(plan, v);
    out["csv"] = modelled::validation_csv(v);
    out["table"] = modelled::validation_table(plan, v);
    out["svg"] = modelled::validation_cdf(plan, v);
    if (!records) {
        out["records"] = py::none();
        return out;
    }
    Records r;
    r.size(1, v.served.size());
    std::vector<uint8_t> hit;
    hit.reserve(v.served.size());
    for (const model::Served& s : v.served) {
        r.add(0, s, loaded.requests[s.request].block);
        hit.push_back(s.cache_hit);
    }
    py::dict c;
    c["request"] = column(std::move(r.request));
    c["block"] = column(std::move(r.block));
    c["arrival_ms"] = column(std::move(r.arrival_ms));
    c["start_ms"] = column(std::move(r.start_ms));
    c["end_ms"] = column(std::move(r.end_ms));
    c["cylinder"] = column(std::move(r.cylinder));
    c["sector"] = column(std::move(r.sector));
    c["sectors"] = column(std::move(r.sectors));
    c["op"] = column(std::move(r.op));
    c["seek_cylinders"] = column(std::move(r.seek_cylinders));
    c["seek_ms"] = column(std::move(r.seek_ms));
    c["latency_ms"] = column(std::move(r.latency_ms));
    c["transfer_ms"] = column(std::move(r.transfer_ms));
    c["response_ms"] = column(std::move(r.response_ms));
    c["measured_ms"] = column(std::move(v.measured_ms));
    c["baseline_ms"] = column(std::move(v.baseline_ms));
    c["cache_hit"] = column(std::move(hit));
    out["records"] = c;
    return out;
}

// simdisque-lab sweep's options, as its help describes them, for python3 -m simdisque.
py::list sweep_options() {
    py::list out;
    for (const modelled::OptionDescription& o : modelled::option_descriptions()) {
        if (!modelled::takes(o, Command::sweep)) continue;
        out.append(py::make_tuple(o.name, o.value, o.help, o.group));
    }
    return out;
}

} // namespace

void bind_modelled(py::module_& m) {
    // The measured drives' presets are looked for beside the module too: data/drives of the
    // build tree it was built in, share/simdisque/drives of the prefix it is installed under.
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&bind_modelled), &self) != 0 && self.dli_fname) {
        const std::filesystem::path dir = std::filesystem::path(self.dli_fname).parent_path();
        for (const std::filesystem::path& f :
             {dir / "drives", dir / ".." / ".." / "data" / "drives",
              dir / ".." / ".." / ".." / ".." / "share" / "simdisque" / "drives"})
            modelled::drive_folders_first().push_back(f);
    }
    m.def("disk", &disk, "The disk of simdisque-lab's disk options, field by field.");
    m.def("presets", &presets, "The preset disks, a column per field.");
    m.def("seek_ms", &seek_ms, "The disk's seek times for these distances.");
    m.def("policy_names", &policy_names, "The policies of a --policies list, as printed.");
    m.def("check_workload", &check_workload, "Refuses bad workload options.");
    m.def("generate", &generate, "The requests of a workload on a disk, as columns.");
    m.def("run", &run, py::arg("options"), py::arg("requests"), py::arg("records"),
          "A modelled run: the summary and records as columns, the JSON, the disk, the "
          "workload.");
    py::class_<SweepResult>(m, "SweepResult")
        .def("columns", &SweepResult::columns, "The sweep's CSV, a column per field.")
        .def("csv", [](const SweepResult& r) { return modelled::sweep_csv(r.sweep); })
        .def("json", [](const SweepResult& r) { return modelled::sweep_json(r.plan, r.sweep); })
        .def("svg", [](const SweepResult& r) { return modelled::sweep_svg(r.plan, r.sweep); })
        .def("table", [](const SweepResult& r) { return modelled::sweep_table(r.plan, r.sweep); });
    py::class_<SweepFiles>(m, "SweepFiles")
        .def(py::init<const std::string&>(), py::arg("prefix"),
             "Opens PREFIX.csv, PREFIX.json and PREFIX.svg beside their names.")
        .def("write", &SweepFiles::write,
             "Writes the sweep into them and renames them into place.");
    m.def("sweep_local", &sweep_local, py::arg("options"), py::arg("progress"),
          "A sweep on this machine's cores.");
    m.def("sweep_point", &sweep_point, "One point of a sweep: its figures per policy.");
    m.def("sweep_gather", &sweep_gather, "The sweep of its points' figures.");
    m.def("sweep_size", &sweep_size, "The points of a sweep: rates times replications.");
    m.def("sweep_options", &sweep_options, "simdisque-lab sweep's options.");
    m.def("validate", &validate, py::arg("options"), py::arg("records"),
          "simdisque-lab validate: its JSON, CSV, table and chart, and the per-request columns.");
    m.attr("figures_per_policy") = kept_per_policy;
}

} // namespace binding
