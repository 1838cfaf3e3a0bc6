#include "model/workload.h"

#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "model/random.h"
#include "model/number.h"
#include "model/reading.h"
#include "text/case.h"
#include "text/number.h"

namespace model {

namespace {

[[noreturn]] void refuse(std::string_view option, std::string_view text,
                         const std::string& reason) {
    throw BadInput(std::string(option) + " " + quoted(text) + ": " + reason);
}

// NAME or NAME:P1,P2,...
struct Form {
    std::string name;
    std::vector<std::string_view> params;
};

Form form_of(std::string_view text) {
    const size_t colon = text.find(':');
    Form f{text::lower_case(text.substr(0, colon)), {}};
    if (colon == std::string_view::npos) return f;
    std::string_view rest = text.substr(colon + 1);
    for (;;) {
        const size_t comma = rest.find(',');
        f.params.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) return f;
        rest.remove_prefix(comma + 1);
    }
}

// A parameter of an option, named in the messages by what it is ("the rate").
double number(std::string_view option, std::string_view text, std::string_view param,
              const std::string& what) {
    double v = 0;
    switch (text::read_decimal(param, v)) {
    case text::NumberRead::ok:
        return v;
    case text::NumberRead::out_of_range:
        refuse(option, text,
               what + " " + quoted(param) + " is out of range (-" + text::largest_decimal + ".." +
                   text::largest_decimal + ")");
    case text::NumberRead::not_a_number:
    case text::NumberRead::not_whole:
        break;
    }
    refuse(option, text, what + " " + quoted(param) + " is not a decimal number");
}

double positive(std::string_view option, std::string_view text, std::string_view param,
                const std::string& what) {
    const double v = number(option, text, param, what);
    if (!(v > 0)) refuse(option, text, what + " must be more than 0");
    return v;
}

double fraction(std::string_view option, std::string_view text, std::string_view param,
                const std::string& what) {
    const double v = number(option, text, param, what);
    if (v < 0 || v > 1) refuse(option, text, what + " must be between 0 and 1");
    return v;
}

uint64_t whole(std::string_view option, std::string_view text, uint64_t least, uint64_t most) {
    uint64_t v = 0;
    const text::NumberRead r = text::read_whole(text, v);
    const std::string range = text::range_text(least, most);
    if (r == text::NumberRead::not_a_number || r == text::NumberRead::not_whole)
        refuse(option, text, "not a whole number (" + range + ")");
    if (r == text::NumberRead::out_of_range || v < least || v > most)
        refuse(option, text, "out of range (" + range + ")");
    return v;
}

void expect_params(std::string_view option, std::string_view text, const Form& f, size_t n,
                   std::string_view shape) {
    if (f.params.size() != n) refuse(option, text, "expected " + std::string(shape));
}

} // namespace

Arrivals parse_arrivals(std::string_view text) {
    constexpr std::string_view option = "--arrivals";
    const Form f = form_of(text);
    Arrivals a;
    if (f.name == "poisson" || f.name == "constant") {
        a.kind = f.name == "poisson" ? Arrivals::Kind::poisson : Arrivals::Kind::constant;
        expect_params(option, text, f, 1, f.name + ":RATE, RATE in requests per second");
        a.rate_per_s = positive(option, text, f.params[0], "the rate");
        return a;
    }
    if (f.name == "onoff") {
        a.kind = Arrivals::Kind::onoff;
        expect_params(option, text, f, 3,
                      "onoff:RATE,ON_MS,OFF_MS, RATE in requests per second during the "
                      "on-periods");
        a.rate_per_s = positive(option, text, f.params[0], "the rate");
        a.on_ms = positive(option, text, f.params[1], "the on-period");
        a.off_ms = number(option, text, f.params[2], "the off-period");
        if (a.off_ms < 0) refuse(option, text, "the off-period must be 0 or more");
        return a;
    }
    refuse(option, text,
           "not an arrival process (poisson:RATE, constant:RATE or onoff:RATE,ON_MS,OFF_MS)");
}

namespace {

// A weight after "@" or ":", a fraction; the weights of a list must sum to 1.
void check_weights(std::string_view option, std::string_view text, double sum) {
    if (std::fabs(sum - 1) > 1e-9) refuse(option, text, "the weights must sum to 1");
}

Addresses single_addresses(std::string_view text);

} // namespace

Addresses parse_addresses(std::string_view text) {
    constexpr std::string_view option = "--addresses";
    if (text.find('+') == std::string_view::npos && text.find('@') == std::string_view::npos)
        return single_addresses(text);
    Addresses mix;
    double sum = 0;
    std::string_view rest = text;
    for (;;) {
        const size_t plus = rest.find('+');
        const std::string_view part = rest.substr(0, plus);
        const size_t at = part.rfind('@');
        if (at == std::string_view::npos)
            refuse(option, text, "each part of a mix is PATTERN@WEIGHT, not " + quoted(part));
        Addresses::Part p{single_addresses(part.substr(0, at)), 0};
        p.weight = fraction(option, text, part.substr(at + 1), "the weight");
        sum += p.weight;
        mix.mix.push_back(std::move(p));
        if (plus == std::string_view::npos) break;
        rest.remove_prefix(plus + 1);
    }
    check_weights(option, text, sum);
    // A mix of one pattern is that pattern, and draws nothing to choose it.
    if (mix.mix.size() == 1) return mix.mix[0].pattern;
    return mix;
}

namespace {

Addresses single_addresses(std::string_view text) {
    constexpr std::string_view option = "--addresses";
    const Form f = form_of(text);
    Addresses a;
    if (f.name == "uniform") {
        expect_params(option, text, f, 0, "uniform, without a parameter");
        return a;
    }
    if (f.name == "hot") {
        a.kind = Addresses::Kind::hot;
        expect_params(option, text, f, 2,
                      "hot:F,P, a fraction F of the requests on the first fraction P of the "
                      "blocks");
        a.hot_requests = fraction(option, text, f.params[0], "the fraction of requests");
        a.hot_blocks = fraction(option, text, f.params[1], "the fraction of blocks");
        if (a.hot_blocks <= 0 || a.hot_blocks >= 1)
            refuse(option, text, "the fraction of blocks must be more than 0 and less than 1");
        return a;
    }
    if (f.name == "sequential") {
        a.kind = Addresses::Kind::sequential;
        expect_params(option, text, f, 1, "sequential:LEN, LEN the mean run in requests");
        a.run_requests = number(option, text, f.params[0], "the mean run");
        if (!(a.run_requests >= 1)) refuse(option, text, "the mean run must be 1 or more");
        return a;
    }
    refuse(option, text,
           "not an address pattern (uniform, hot:F,P or sequential:LEN, or a mix of them: "
           "PATTERN@WEIGHT+PATTERN@WEIGHT...)");
}

} // namespace

uint32_t parse_request_size(std::string_view text) {
    return static_cast<uint32_t>(
        whole("--request-size", text, 1, std::numeric_limits<uint32_t>::max()));
}

void parse_request_sizes(std::string_view text, Workload& w) {
    constexpr std::string_view option = "--request-size";
    Sizes sizes;
    const auto size = [&](std::string_view t) {
        uint32_t v = 0;
        try {
            v = parse_request_size(t);
        } catch (const BadInput&) {
            refuse(option, text,
                   "the size " + quoted(t) + " is not a whole number of sectors (1.." +
                       std::to_string(std::numeric_limits<uint32_t>::max()) + ")");
        }
        return v;
    };
    if (text::lower_case(text.substr(0, 8)) == "uniform:") {
        const std::string_view range = text.substr(8);
        const size_t dots = range.find("..");
        if (dots == std::string_view::npos)
            refuse(option, text, "expected uniform:LOW..HIGH, sizes in sectors");
        sizes.kind = Sizes::Kind::uniform;
        sizes.low = size(range.substr(0, dots));
        sizes.high = size(range.substr(dots + 2));
        if (sizes.low > sizes.high) refuse(option, text, "LOW must be at most HIGH");
        if (sizes.low == sizes.high) sizes = Sizes{};
        w.request_sectors =
            sizes.kind == Sizes::Kind::one ? size(range.substr(0, dots)) : sizes.high;
        w.sizes = sizes;
        return;
    }
    if (text.find(':') == std::string_view::npos && text.find('/') == std::string_view::npos) {
        w.request_sectors = parse_request_size(text);
        w.sizes = Sizes{};
        return;
    }
    sizes.kind = Sizes::Kind::weighted;
    double sum = 0;
    uint32_t largest = 0;
    std::string_view rest = text;
    for (;;) {
        const size_t slash = rest.find('/');
        const std::string_view item = rest.substr(0, slash);
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos)
            refuse(option, text, "each size of a list is SECTORS:WEIGHT, not " + quoted(item));
        const uint32_t s = size(item.substr(0, colon));
        const double weight = fraction(option, text, item.substr(colon + 1), "the weight");
        sizes.weighted.emplace_back(s, weight);
        sum += weight;
        largest = std::max(largest, s);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    check_weights(option, text, sum);
    w.request_sectors = largest;
    // One size, or one with all the weight, draws nothing.
    if (sizes.weighted.size() == 1) sizes = Sizes{};
    w.sizes = sizes;
}

std::string sizes_text(const Workload& w) {
    switch (w.sizes.kind) {
    case Sizes::Kind::one:
        return std::to_string(w.request_sectors);
    case Sizes::Kind::uniform:
        return "uniform:" + std::to_string(w.sizes.low) + ".." + std::to_string(w.sizes.high);
    case Sizes::Kind::weighted:
        break;
    }
    std::string t;
    for (const auto& [size, weight] : w.sizes.weighted)
        t += (t.empty() ? "" : "/") + std::to_string(size) + ":" + shortest_decimal(weight);
    return t;
}

double parse_reads(std::string_view text) {
    return fraction("--reads", text, text, "the fraction of reads");
}

uint64_t parse_count(std::string_view text) {
    return whole("--count", text, 1, std::numeric_limits<uint64_t>::max());
}

uint64_t parse_seed(std::string_view text) {
    return whole("--seed", text, 0, std::numeric_limits<uint64_t>::max());
}

uint32_t parse_closed(std::string_view text) {
    return static_cast<uint32_t>(whole("--closed", text, 1, std::numeric_limits<uint32_t>::max()));
}

Think parse_think(std::string_view text) {
    constexpr std::string_view option = "--think";
    const Form f = form_of(text);
    Think t;
    std::string_view value = text;
    if (text.find(':') != std::string_view::npos) {
        if (f.name != "exp" || f.params.size() != 1)
            refuse(option, text, "expected MS or exp:MS, a time in milliseconds");
        t.kind = Think::Kind::exponential;
        value = f.params[0];
    }
    t.mean_ms = number(option, text, value, "the think time");
    if (t.kind == Think::Kind::exponential && !(t.mean_ms > 0))
        refuse(option, text, "the mean think time must be more than 0");
    if (t.mean_ms < 0) refuse(option, text, "the think time must be 0 or more");
    // Far beyond any run, and far from the largest time: a sum of them stays finite.
    if (t.mean_ms > 1e12) refuse(option, text, "the think time must be at most 10^12 ms");
    return t;
}

std::string think_text(const Think& t) {
    return (t.kind == Think::Kind::exponential ? "exp:" : "") + shortest_decimal(t.mean_ms);
}

std::string arrivals_text(const Arrivals& a) {
    const std::string rate = shortest_decimal(a.rate_per_s);
    switch (a.kind) {
    case Arrivals::Kind::poisson:
        return "poisson:" + rate;
    case Arrivals::Kind::constant:
        return "constant:" + rate;
    case Arrivals::Kind::onoff:
        break;
    }
    return "onoff:" + rate + "," + shortest_decimal(a.on_ms) + "," + shortest_decimal(a.off_ms);
}

std::string addresses_text(const Addresses& a) {
    if (!a.mix.empty()) {
        std::string t;
        for (const Addresses::Part& p : a.mix)
            t += (t.empty() ? "" : "+") + addresses_text(p.pattern) + "@" +
                 shortest_decimal(p.weight);
        return t;
    }
    switch (a.kind) {
    case Addresses::Kind::uniform:
        return "uniform";
    case Addresses::Kind::hot:
        return "hot:" + shortest_decimal(a.hot_requests) + "," + shortest_decimal(a.hot_blocks);
    case Addresses::Kind::sequential:
        break;
    }
    return "sequential:" + shortest_decimal(a.run_requests);
}

namespace {

// The arrival times, one call per request in order.
class Clock {
  public:
    explicit Clock(const Arrivals& a) : a_(a), rate_per_ms_(a.rate_per_s / 1000.0) {}

    double next(Random& r, uint64_t index) {
        switch (a_.kind) {
        case Arrivals::Kind::poisson:
            t_ms_ += r.exponential(rate_per_ms_);
            return t_ms_;
        case Arrivals::Kind::constant:
            return static_cast<double>(index + 1) * 1000.0 / a_.rate_per_s;
        case Arrivals::Kind::onoff:
            break;
        }
        // A Poisson process on the clock of the on-periods alone, laid out on real time:
        // the k-th on-period starts at k * (on + off).
        t_ms_ += r.exponential(rate_per_ms_);
        const double k = std::floor(t_ms_ / a_.on_ms);
        return k * (a_.on_ms + a_.off_ms) + (t_ms_ - k * a_.on_ms);
    }

  private:
    const Arrivals& a_;
    double rate_per_ms_;
    double t_ms_ = 0; // poisson: the last arrival; onoff: the on-time elapsed
};

// The first blocks of one pattern, one call per request in order; `largest` is the largest
// size it will be asked to place.
class Placer {
  public:
    Placer(const Addresses& a, uint32_t largest, uint64_t capacity, const std::string& text)
        : a_(a), capacity_(capacity) {
        if (largest > capacity)
            throw BadInput("--request-size " + std::to_string(largest) +
                           ": larger than the disk (" + std::to_string(capacity) + " blocks)");
        if (a.kind != Addresses::Kind::hot) return;
        hot_end_ = static_cast<uint64_t>(a.hot_blocks * static_cast<double>(capacity));
        const auto refuse_region = [&](const char* which, uint64_t blocks) {
            throw BadInput("--addresses " + text + ": the " + which + " region (" +
                           std::to_string(blocks) + " of " + std::to_string(capacity) +
                           " blocks) holds no " + std::to_string(largest) + "-sector request");
        };
        if (a.hot_requests > 0 && hot_end_ < largest) refuse_region("hot", hot_end_);
        if (a.hot_requests < 1 && capacity - hot_end_ < largest)
            refuse_region("cold", capacity - hot_end_);
    }

    uint64_t next(Random& r, uint64_t sectors) {
        const uint64_t index = placed_++;
        switch (a_.kind) {
        case Addresses::Kind::uniform:
            return r.below(capacity_ - sectors + 1);
        case Addresses::Kind::hot:
            if (r.uniform() < a_.hot_requests) return r.below(hot_end_ - sectors + 1);
            return hot_end_ + r.below(capacity_ - hot_end_ - sectors + 1);
        case Addresses::Kind::sequential:
            break;
        }
        uint64_t block = next_;
        if (index == 0 || r.uniform() < 1.0 / a_.run_requests)
            block = r.below(capacity_ - sectors + 1);
        else if (capacity_ - block < sectors)
            block = 0;
        next_ = block + sectors;
        return block;
    }

  private:
    const Addresses& a_;
    uint64_t capacity_;
    uint64_t hot_end_ = 0; // hot: the first block of the cold region
    uint64_t next_ = 0;    // sequential: where its last request ended
    uint64_t placed_ = 0;  // the requests it has placed
};

// The pattern of each request: the single one, or the part of a mix its draw falls in.
class Patterns {
  public:
    Patterns(const Addresses& a, uint32_t largest, uint64_t capacity) {
        const std::string text = addresses_text(a);
        if (a.mix.empty()) {
            parts_.emplace_back(a, largest, capacity, text);
            return;
        }
        for (const Addresses::Part& p : a.mix) {
            parts_.emplace_back(p.pattern, largest, capacity, text);
            weights_.push_back(p.weight);
        }
    }

    uint64_t next(Random& r, uint64_t sectors) {
        if (weights_.empty()) return parts_[0].next(r, sectors);
        return parts_[pick(weights_, r.uniform())].next(r, sectors);
    }

    // The first whose cumulated weight passes u; the last of any weight when rounding
    // leaves u beyond them all.
    static size_t pick(const std::vector<double>& weights, double u) {
        double sum = 0;
        size_t last = 0;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (weights[i] > 0) last = i;
            sum += weights[i];
            if (u < sum) return i;
        }
        return last;
    }

  private:
    std::vector<Placer> parts_;
    std::vector<double> weights_; // empty: a single pattern
};

// A request's size: no draw for one, one uniform() draw for weighted sizes, below() for a
// uniform range.
class Sizer {
  public:
    explicit Sizer(const Workload& w) : w_(w) {
        for (const auto& sw : w.sizes.weighted)
            weights_.push_back(sw.second);
    }

    uint32_t next(Random& r) const {
        switch (w_.sizes.kind) {
        case Sizes::Kind::one:
            return w_.request_sectors;
        case Sizes::Kind::uniform:
            return w_.sizes.low +
                   static_cast<uint32_t>(r.below(uint64_t{w_.sizes.high} - w_.sizes.low + 1));
        case Sizes::Kind::weighted:
            break;
        }
        return w_.sizes.weighted[Patterns::pick(weights_, r.uniform())].first;
    }

  private:
    const Workload& w_;
    std::vector<double> weights_;
};

} // namespace

namespace {

// A think time, one call per request in order: -ln(1 - u)·MS, u the generator's uniform
// draw, for an exponential one; no draw for a constant one.
double think(const Think& t, Random& r) {
    if (t.kind == Think::Kind::constant) return t.mean_ms;
    return -logarithm(1.0 - r.uniform()) * t.mean_ms;
}

} // namespace

std::vector<double> think_times(const Think& t, uint64_t count, uint64_t seed) {
    Random r(seed);
    std::vector<double> out;
    out.reserve(count < out.max_size() ? static_cast<size_t>(count) : out.max_size());
    for (uint64_t i = 0; i < count; ++i)
        out.push_back(think(t, r));
    return out;
}

Requests generate(const Workload& w, uint64_t capacity_blocks, std::vector<double>* think_ms) {
    Random r(w.seed);
    Clock clock(w.arrivals);
    Patterns placer(w.addresses, w.request_sectors, capacity_blocks);
    const Sizer sizer(w);
    Requests requests;
    const std::string too_many = "--count " + std::to_string(w.count) + ": more requests than " +
                                 "the memory holds (" + std::to_string(sizeof(Request)) +
                                 " bytes each)";
    if (w.count > requests.max_size()) throw BadInput(too_many);
    try {
        // At most max_size(), checked above: a size_t holds it, 32 bits wide or 64.
        requests.reserve(static_cast<size_t>(w.count));
        if (w.closed && think_ms) think_ms->reserve(static_cast<size_t>(w.count));
    } catch (const std::bad_alloc&) {
        throw BadInput(too_many);
    }
    for (uint64_t i = 0; i < w.count; ++i) {
        Request q;
        if (w.closed) {
            // Issued by the completions, not by a clock.
            const double t = think(w.closed->think, r);
            if (think_ms) think_ms->push_back(t);
        } else {
            q.arrival_ms = clock.next(r, i);
        }
        // A rate near the smallest double puts the arrivals beyond every time there is.
        if (!std::isfinite(q.arrival_ms))
            throw BadInput("--arrivals " + arrivals_text(w.arrivals) + ": request " +
                           std::to_string(i + 1) + " would arrive beyond the largest time");
        q.op = r.uniform() < w.reads ? Op::read : Op::write;
        q.sectors = sizer.next(r);
        q.block = placer.next(r, q.sectors);
        requests.push_back(q);
    }
    return requests;
}

} // namespace model
