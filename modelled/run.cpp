#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>
#include <unistd.h>

#include "modelled/lab.h"
#include "modelled/memory.h"
#include "modelled/output.h"
#include "model/drive_run.h"
#include "model/reading.h"
#include "model/request_file.h"
#include "model/traces.h"
#include "model/workload.h"

namespace lab::modelled {

namespace {

// Each policy's lines go to an anonymous file of their own while it runs, so that the
// policies can run at once and still be written one after the other; a few dozen
// kilobytes are held at a time. The file is made in the target's own folder and unlinked
// at once, so that it takes room where the target will and a small /tmp cannot fail a run
// whose target has room; where no file can be made there (a folder closed to new files,
// the standard output) it is made in the system's temporary folder. Every fault names the
// target.
class Spool {
  public:
    explicit Spool(const std::string& target)
        : target_(target == "-" ? "standard output" : target) {
        if (target != "-") file_ = beside(target);
        if (!file_) file_ = std::tmpfile();
        if (!file_)
            throw WriteError(target_ + ": write error (a spool file: " + std::strerror(errno) +
                             ")");
    }
    ~Spool() { std::fclose(file_); }
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void add(const std::string& policy, const model::Served& s, uint64_t block) {
        append_request(buffer_, policy, s, block);
        if (buffer_.size() >= 1 << 16) drain();
    }
    void drain() {
        if (!buffer_.empty() && !failed_ &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            failed_ = errno ? errno : EIO;
        buffer_.clear();
    }
    // Hands everything spooled to out, from the start.
    void copy_to(const std::function<void(std::string_view)>& out) {
        drain();
        if (failed_ || std::fflush(file_) != 0)
            throw WriteError(target_ + ": write error (" +
                             std::strerror(failed_ ? failed_ : errno) + ")");
        std::rewind(file_);
        std::array<char, 1 << 16> chunk{};
        for (;;) {
            const size_t n = std::fread(chunk.data(), 1, chunk.size(), file_);
            if (n > 0) out(std::string_view(chunk.data(), n));
            if (n < chunk.size()) break;
        }
        if (std::ferror(file_))
            throw WriteError(target_ + ": write error (its spool could not be read back)");
    }

  private:
    // A hidden file beside the target, unlinked as soon as it is open; null when none can
    // be made there.
    static std::FILE* beside(const std::string& target) {
        const size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
        std::string name = folder + ".simdisque-spool-XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0) return nullptr;
        ::unlink(name.c_str());
        std::FILE* f = ::fdopen(fd, "w+b");
        if (!f) ::close(fd);
        return f;
    }

    std::string target_; // for messages
    std::FILE* file_ = nullptr;
    std::string buffer_;
    int failed_ = 0;
};

model::RunOptions::Closed closed_loop(const Plan& plan, const std::vector<double>* think_ms) {
    model::RunOptions::Closed c;
    c.outstanding = plan.closed->outstanding;
    if (think_ms) {
        c.think_ms = [think_ms](uint64_t k) { return (*think_ms)[static_cast<size_t>(k)]; };
    } else {
        const double t = plan.closed->think.mean_ms;
        c.think_ms = [t](uint64_t) { return t; };
    }
    return c;
}

model::Totals run_on(const Plan& plan, const model::Policy& policy, const model::Requests& requests,
                     const model::Sink& sink, const model::RunOptions& options) {
    if (plan.drive) return model::run(*plan.drive, policy, requests, sink, options);
    return model::run(plan.disk, policy, requests, sink, options);
}

model::Figures measure_on(const Plan& plan, const model::Policy& policy,
                          const model::Requests& requests, const RunSettings& settings,
                          const std::vector<double>* think_ms,
                          const std::function<void(const model::Served&)>& also) {
    model::Tally tally(plan.warmup, requests.size());
    // An open run's saturation is read from its arrivals, as model::measure reads them; a
    // closed loop has none to fall behind.
    if (!plan.closed) {
        double last_arrival_ms = 0;
        for (const model::Request& r : requests)
            last_arrival_ms = std::max(last_arrival_ms, r.arrival_ms);
        tally.offered_until(last_arrival_ms);
    }
    model::Sink sink;
    sink.served = [&](const model::Served& s) {
        tally.add(s);
        if (also) also(s);
    };
    model::RunOptions options;
    options.warmup = plan.warmup;
    options.stop = settings.stop;
    if (plan.closed) options.closed = closed_loop(plan, think_ms);
    return tally.finish(run_on(plan, policy, requests, sink, options));
}

PolicyResult run_one(const Plan& plan, size_t index, const model::Requests& requests,
                     const RunSettings& settings, const std::vector<double>* think_ms,
                     Spool* spool) {
    const model::Policy& policy = plan.policies[index];
    const bool keep_responses = settings.keep_responses;
    PolicyResult r;
    r.policy = policy;
    r.name = policy.name();
    if (keep_responses) r.responses_ms.reserve(requests.size());
    const auto also = [&](const model::Served& s) {
        if (keep_responses && s.rank >= plan.warmup) r.responses_ms.push_back(s.response_ms);
        if (spool) spool->add(r.name, s, requests[s.request].block);
        if (settings.served) settings.served(index, s);
    };
    if (plan.drive || plan.closed)
        r.figures = measure_on(plan, policy, requests, settings, think_ms, also);
    else if (keep_responses || spool || settings.served)
        r.figures = model::measure(plan.disk, policy, requests, plan.warmup, also, settings.stop);
    else
        r.figures = model::measure(plan.disk, policy, requests, plan.warmup, {}, settings.stop);
    std::sort(r.responses_ms.begin(), r.responses_ms.end());
    return r;
}

} // namespace

void check_drive_requests(const Plan& plan, const model::Requests& requests, uint64_t at_once) {
    const auto largest = std::max_element(
        requests.begin(), requests.end(),
        [](const model::Request& a, const model::Request& b) { return a.sectors < b.sectors; });
    if (largest == requests.end()) return;
    const std::string what = plan.source.kind == Source::Kind::generated
                                 ? "--request-size " + model::sizes_text(plan.workload)
                                 : "request " + std::to_string(largest - requests.begin()) + " (" +
                                       std::to_string(largest->sectors) + " sectors)";
    check_sector_memory(what, largest->sectors, at_once, "runs");
}

void check_warmup(const Plan& plan, uint64_t requests) {
    if (plan.warmup > 0 && plan.warmup >= requests)
        throw model::BadInput("--warmup " + std::to_string(plan.warmup) + ": leaves none of the " +
                              std::to_string(requests) + " requests to count");
}

model::Requests requests_of(const Plan& plan, std::string* warning) {
    Loaded loaded = load_requests(plan);
    if (warning) *warning = std::move(loaded.warning);
    return std::move(loaded.requests);
}

Loaded load_requests(const Plan& plan) {
    Loaded out;
    const uint64_t capacity = capacity_blocks(plan);
    if (plan.source.kind == Source::Kind::generated) {
        // The requests, and for each policy running at once its figures' responses and
        // the run's own four bytes a request.
        const uint64_t at_once = std::min<uint64_t>(threads(plan), plan.policies.size());
        // --cdf keeps every policy's responses to the end.
        const uint64_t kept = plan.cdf_file.empty() ? 0 : plan.policies.size() * sizeof(double);
        check_memory("--count " + std::to_string(plan.workload.count), plan.workload.count,
                     sizeof(model::Request) + at_once * (sizeof(double) + sizeof(uint32_t)) + kept,
                     1, "runs");
        out.requests = model::generate(plan.workload, capacity, &out.think_ms);
        return out;
    }
    const bool standard_input = plan.source.file == "-";
    const std::string name = standard_input ? "standard input" : plan.source.file;
    std::ifstream file;
    if (!standard_input) {
        file.open(plan.source.file, std::ios::binary);
        if (!file) throw model::BadInput(name + ": cannot be read (" + std::strerror(errno) + ")");
    }
    // The standard input reads through C's, where a closed one reads as an empty file.
    if (standard_input && ::fcntl(STDIN_FILENO, F_GETFD) == -1)
        throw model::BadInput(name + ": cannot be read (" + std::strerror(errno) + ")");
    std::istream& in = standard_input ? std::cin : file;
    const auto checked = [&] {
        if (standard_input && std::ferror(stdin)) throw model::BadInput(name + ": read error");
    };
    if (plan.source.kind == Source::Kind::file) {
        out.requests = model::read_request_file(in, name, capacity);
        checked();
        // A closed loop takes them in file order, its own think times drawn from the seed.
        if (plan.closed && plan.closed->think.kind == model::Think::Kind::exponential)
            out.think_ms =
                model::think_times(plan.closed->think, out.requests.size(), plan.workload.seed);
        return out;
    }
    model::Trace t = model::read_trace(in, name, plan.source.format, capacity, plan.source.device);
    checked();
    out.warning = model::trace_warning(name, t, capacity);
    out.requests = std::move(t.requests);
    out.measured_ms = std::move(t.measured_ms);
    if (replays(plan))
        out.think_ms = std::move(t.think_ms);
    else if (plan.closed && plan.closed->think.kind == model::Think::Kind::exponential)
        out.think_ms =
            model::think_times(plan.closed->think, out.requests.size(), plan.workload.seed);
    return out;
}

Results run_policies(const Plan& plan, const model::Requests& requests,
                     const RunSettings& settings) {
    check_warmup(plan, requests.size());
    // A closed loop's exponential think times, when the requests came without them (a
    // binding's frame), are drawn as a request file's.
    std::vector<double> drawn;
    const std::vector<double>* think = settings.think_ms;
    if (plan.closed && !think && plan.closed->think.kind == model::Think::Kind::exponential) {
        drawn = model::think_times(plan.closed->think, requests.size(), plan.workload.seed);
        think = &drawn;
    }
    if (plan.closed && !think && replays(plan))
        throw std::invalid_argument("a replayed trace's requests come with their think times");
    if (think && think->size() != requests.size())
        throw std::invalid_argument(std::to_string(think->size()) + " think times for " +
                                    std::to_string(requests.size()) + " requests");
    const size_t n = plan.policies.size();
    const size_t count = std::min<size_t>(threads(plan), n);
    if (plan.drive) check_drive_requests(plan, requests, count);
    Results out;
    out.requests = requests.size();
    out.policies.resize(n);
    std::vector<std::unique_ptr<Spool>> spools(n);
    if (settings.requests_csv)
        for (auto& s : spools)
            s = std::make_unique<Spool>(settings.requests_csv_path);
    // Each thread takes the next policy not yet taken; a policy's result goes to its own
    // place, so the order of the results never depends on which finished first.
    std::atomic<size_t> next{0};
    std::vector<std::exception_ptr> errors(n);
    const auto work = [&] {
        for (size_t i = next++; i < n; i = next++) {
            try {
                // Told to stop, a policy not yet begun is not begun: each would first go
                // through all the requests before its first check.
                if (settings.stop && settings.stop->load()) throw model::Stopped();
                out.policies[i] = run_one(plan, i, requests, settings, think, spools[i].get());
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    if (count <= 1) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (size_t t = 0; t < count; ++t)
            pool.emplace_back(work);
        for (std::thread& t : pool)
            t.join();
    }
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    if (settings.requests_csv)
        for (auto& s : spools)
            s->copy_to(settings.requests_csv);
    return out;
}

} // namespace lab::modelled
