// The faithful engine in Python: simdisque-batch's plans made from the options a Python
// call spells, run with the interpreter's lock released, the figures handed back as
// columns.
#include "python/src/faithful.h"

#include <pybind11/stl.h>

#include <cmath>
#include <limits>

#include "faithful/plan.h"
#include "faithful/queue.h"
#include "faithful/run.h"
#include "faithful/writers.h"
#include "python/src/columns.h"

namespace binding {

namespace {

// The JSON's figures per policy, a column per field under the English names the module
// documents beside the JSON's keys.
py::dict summary_columns(const lab::Results& r) {
    std::vector<std::string> policy;
    std::vector<int64_t> last, served, unserved, track_moves, sector_moves;
    std::vector<double> mean, maximum;
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    for (const lab::PolicyResult& s : r.policies) {
        policy.emplace_back(s.name);
        last.push_back(s.last_service_tick);
        served.push_back(s.served);
        unserved.push_back(s.unserved);
        track_moves.push_back(s.track_moves);
        sector_moves.push_back(s.sector_moves);
        mean.push_back(s.mean_response_ticks.value_or(none));
        maximum.push_back(s.max_response_ticks ? static_cast<double>(*s.max_response_ticks) : none);
    }
    py::dict c;
    c["policy"] = policy;
    c["last_service_tick"] = column(std::move(last));
    c["served"] = column(std::move(served));
    c["unserved"] = column(std::move(unserved));
    c["track_moves"] = column(std::vector<int64_t>(track_moves));
    c["sector_moves"] = column(std::move(sector_moves));
    c["mean_response_ticks"] = column(std::move(mean));
    c["max_response_ticks"] = column(std::move(maximum));
    // The JSON's head_movement is the track moves, under the textbooks' name.
    c["head_movement"] = column(std::move(track_moves));
    return c;
}

py::dict faithful(const lab::Options& given) {
    lab::Plan plan;
    if (auto fault = lab::make_plan(given, plan)) throw py::value_error(*fault);
    if (plan.from == lab::Source::exercise || plan.paths_wanted())
        throw py::value_error("--exercise, --trace and --chart are the command line's");
    lab::Results r;
    {
        py::gil_scoped_release unlocked;
        if (auto fault = lab::run_plan(plan, r)) {
            py::gil_scoped_acquire locked;
            throw py::value_error(*fault);
        }
    }
    py::list order;
    std::vector<uint16_t> policy;
    std::vector<int64_t> tick, track, sector;
    for (size_t i = 0; i < r.policies.size(); ++i) {
        std::vector<int64_t> shown;
        for (const lab::Service& v : r.policies[i].log) {
            shown.push_back(lab::shown_position(plan.positions, v.track));
            policy.push_back(static_cast<uint16_t>(i));
            tick.push_back(v.tick);
            track.push_back(lab::shown_position(plan.positions, v.track));
            sector.push_back(v.sector);
        }
        order.append(column(std::move(shown)));
    }
    py::dict log;
    log["policy"] = column(std::move(policy));
    log["tick"] = column(std::move(tick));
    log["track"] = column(std::move(track));
    log["sector"] = column(std::move(sector));

    py::dict out;
    // A queue's schedules, step by step (a request of -1: a trip that serves nothing), and
    // their average seek lengths.
    py::list steps;
    std::vector<double> average_seek;
    if (plan.positions == lab::Numbering::cylinders)
        for (const lab::PolicyResult& s : r.policies) {
            std::vector<int64_t> from, to, distance, cumulative, request;
            for (const lab::QueueStep& q : s.steps) {
                from.push_back(q.from);
                to.push_back(q.to);
                distance.push_back(q.distance);
                cumulative.push_back(q.cumulative);
                request.push_back(q.request.value_or(-1));
            }
            py::dict c;
            c["from"] = column(std::move(from));
            c["to"] = column(std::move(to));
            c["distance"] = column(std::move(distance));
            c["cumulative"] = column(std::move(cumulative));
            c["request"] = column(std::move(request));
            steps.append(c);
            average_seek.push_back(
                lab::average_seek(s).value_or(std::numeric_limits<double>::quiet_NaN()));
        }
    out["steps"] = steps;
    out["average_seek"] = column(std::move(average_seek));
    out["passes"] = r.passes;
    out["summary"] = summary_columns(r);
    out["order"] = order;
    out["log"] = log;
    out["json"] = lab::json_text(r, lab::style_of(plan));
    out["table"] = lab::table_text(r, lab::style_of(plan));
    const std::optional<std::string> warning = lab::start_warning(plan);
    out["warning"] = warning ? py::object(py::str(*warning)) : py::none();
    return out;
}

} // namespace

void bind_faithful(py::module_& m) {
    m.def("faithful", &faithful, py::arg("options"),
          "A run of the faithful engine from simdisque-batch's options: the figures as "
          "columns, the orders, the log, the JSON and the table.");
}

} // namespace binding
