// The library's entry points beneath the Python module: a sweep's points run one by one and
// gathered, and the hook told of every served request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelled/lab.h"
#include "modelled/sweep.h"
#include "model/reading.h"

namespace {

using namespace lab::modelled;

Plan small_sweep() {
    return make_plan(Command::sweep, {{"--disk", "hp97560"},
                                      {"--policies", "fifo,sstf,satf"},
                                      {"--rates", "20,40"},
                                      {"--replications", "3"},
                                      {"--count", "500"},
                                      {"--seed", "7"},
                                      {"--jobs", "3"},
                                      {"--out", "never-written"}});
}

// Points run in reverse and gathered give the threaded sweep's numbers to the digit.
TEST(sweep_points, gathered_in_any_run_order_equal_the_sweep) {
    const Plan plan = small_sweep();
    const size_t policies = plan.policies.size();
    ASSERT_EQ(sweep_points(plan), 6u);
    std::vector<PointFigures> figures(sweep_points(plan) * policies);
    for (size_t point = sweep_points(plan); point-- > 0;) {
        const std::vector<PointFigures> one = sweep_point(plan, point);
        ASSERT_EQ(one.size(), policies);
        std::copy(one.begin(), one.end(), figures.begin() + static_cast<long>(point * policies));
    }
    const Sweep whole = run_sweep(plan);
    EXPECT_EQ(sweep_csv(gather_sweep(plan, figures)), sweep_csv(whole));
    EXPECT_EQ(sweep_json(plan, gather_sweep(plan, figures)), sweep_json(plan, whole));
}

TEST(sweep_points, a_point_beyond_the_sweep_or_figures_that_do_not_fit_are_refused) {
    const Plan plan = small_sweep();
    EXPECT_THROW(sweep_point(plan, sweep_points(plan)), model::BadInput);
    EXPECT_THROW(gather_sweep(plan, std::vector<PointFigures>(sweep_points(plan))),
                 model::BadInput);
}

// A sweep on a described drive runs its points on the drive, each as a run of its rate and
// seed gives them (it ran them on a plain disk of one block, and refused every size).
TEST(sweep_points, on_a_described_drive_are_its_runs) {
    const std::string drive = std::string(TEST_DRIVES) + "/hp97560_like/hp97560x.diskspecs";
    const Plan plan = make_plan(Command::sweep, {{"--disk", drive},
                                                 {"--policies", "fifo,sstf"},
                                                 {"--rates", "20"},
                                                 {"--replications", "2"},
                                                 {"--count", "300"},
                                                 {"--seed", "7"},
                                                 {"--out", "never-written"}});
    for (size_t point = 0; point < sweep_points(plan); ++point) {
        const Plan run = make_plan(Command::run, {{"--disk", drive},
                                                  {"--policies", "fifo,sstf"},
                                                  {"--arrivals", "poisson:20"},
                                                  {"--count", "300"},
                                                  {"--seed", std::to_string(7 + point)}});
        const Results expected = run_policies(run, requests_of(run));
        const std::vector<PointFigures> one = sweep_point(plan, point);
        ASSERT_EQ(one.size(), 2u);
        for (size_t p = 0; p < 2; ++p) {
            EXPECT_EQ(one[p].mean_ms, expected.policies[p].figures.mean_ms);
            EXPECT_EQ(one[p].max_ms, expected.policies[p].figures.max_ms);
        }
    }
}

// Runs whose figures each hold in a double but whose sum does not (--overhead 1.7e308, one
// request a run) have no mean to give: refused, never written as inf (nor drawn, where the
// load curve's axis went on to infinity and the sweep never ended).
TEST(sweep_points, figures_whose_sum_overflows_are_refused) {
    const Plan plan = small_sweep();
    std::vector<PointFigures> figures(sweep_points(plan) * plan.policies.size());
    for (PointFigures& f : figures)
        f.mean_ms = f.p95_ms = f.p50_ms = f.p99_ms = f.p999_ms = f.max_ms = 1.7e308;
    EXPECT_THROW(gather_sweep(plan, figures), model::BadInput);
}

// Every run's figures are kept for the curves: a sweep of more points than the memory holds
// them is refused before it runs, naming the figures (it died of std::bad_alloc).
TEST(sweep_points, more_figures_than_the_memory_holds_are_refused) {
    std::string rates = "1";
    for (int r = 2; r <= 100000; ++r)
        rates += "," + std::to_string(r);
    const Plan plan = make_plan(Command::sweep, {{"--rates", rates},
                                                 {"--replications", "100000"},
                                                 {"--count", "1"},
                                                 {"--out", "never-written"}});
    try {
        run_sweep(plan);
        ADD_FAILURE() << "ran";
    } catch (const model::BadInput& e) {
        EXPECT_NE(std::string(e.what()).find("10000000000 points"), std::string::npos) << e.what();
    }
}

// The hook sees each policy's requests, all of them, warm-up included, in the order of the
// --requests lines; the figures are those of a run without it.
TEST(served_hook, told_every_request_of_every_policy_in_service_order) {
    const Plan plan = make_plan(Command::run, {{"--disk", "hp97560"},
                                               {"--policies", "fifo,sstf,cscan"},
                                               {"--count", "400"},
                                               {"--warmup", "50"},
                                               {"--jobs", "3"}});
    const model::Requests requests = requests_of(plan);
    std::vector<std::vector<uint32_t>> told(plan.policies.size());
    std::string csv;
    RunSettings settings;
    settings.served = [&told](size_t policy, const model::Served& s) {
        told.at(policy).push_back(s.request);
    };
    settings.requests_csv = [&csv](std::string_view lines) { csv += lines; };
    const Results hooked = run_policies(plan, requests, settings);
    EXPECT_EQ(json_text(plan, hooked), json_text(plan, run_policies(plan, requests)));
    std::string expected;
    for (size_t p = 0; p < told.size(); ++p) {
        ASSERT_EQ(told[p].size(), requests.size());
        for (uint32_t r : told[p])
            expected += hooked.policies[p].name + "," + std::to_string(r) + ",";
    }
    // Each CSV line begins "policy,request,": the same sequence as the hook's.
    std::string begun;
    for (size_t at = 0; at < csv.size();) {
        const size_t second = csv.find(',', csv.find(',', at) + 1);
        begun += csv.substr(at, second + 1 - at);
        at = csv.find('\n', at) + 1;
    }
    EXPECT_EQ(begun, expected);
}

} // namespace
