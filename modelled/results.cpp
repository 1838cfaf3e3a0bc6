/*
 * Turns a finished run into text: the table, the JSON, the CSV, the chart's input and the
 * per-request lines. The figures pass through one ordered list of keyed values, which the table,
 * JSON and CSV writers walk, so a figure's name, place and kind are settled once. The saturation
 * verdict is likewise worked out from the same figures in each of these writers, an empty string
 * meaning not saturated. The lines describing disk and requests are shared by the table and the
 * chart. The functions keep no state between calls and return strings, except the per-request
 * writer, which appends to its caller's buffer.
 */
#include "modelled/results.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "modelled/charts.h"
#include "modelled/drives.h"
#include "modelled/lab.h"
#include "modelled/numbers.h"
#include "model/disk.h"
#include "model/disk_fields.h"

namespace lab::modelled {

// The order is a contract: table_text pairs the first twelve entries, served to max_ms, with its
// first block's headings by position, and the remaining six with its second block's. An entry
// inserted or moved here needs the same change in those headings, and it also moves the JSON
// members and the CSV columns.
std::vector<Field> fields(const model::Figures& f) {
    return {{"served", static_cast<double>(f.served), true},
            {"throughput_per_s", f.throughput_per_s, false},
            {"utilisation", f.utilisation, false},
            {"mean_ms", f.mean_ms, false},
            {"std_ms", f.std_ms, false},
            {"cv2", f.cv2, false},
            {"p50_ms", f.p50_ms, false},
            {"p90_ms", f.p90_ms, false},
            {"p95_ms", f.p95_ms, false},
            {"p99_ms", f.p99_ms, false},
            {"p999_ms", f.p999_ms, false},
            {"max_ms", f.max_ms, false},
            {"mean_wait_ms", f.mean_wait_ms, false},
            {"mean_seek_cylinders", f.mean_seek_cylinders, false},
            {"mean_seek_ms", f.mean_seek_ms, false},
            {"mean_latency_ms", f.mean_latency_ms, false},
            {"mean_transfer_ms", f.mean_transfer_ms, false},
            {"head_movement", static_cast<double>(f.head_movement), true}};
}

namespace {

// A count travels as a double beside the other figures and is cast back here, which is exact up to
// 2^53.
std::string number(const Field& f) {
    return f.whole ? std::to_string(static_cast<uint64_t>(f.value)) : shortest(f.value);
}

std::string padded(const std::string& s, size_t width, bool left) {
    // Text as wide as its column or wider is returned uncut, pushing the rest of its line to the
    // right. Returning here also keeps the unsigned subtraction below from wrapping.
    if (s.size() >= width) return s;
    const std::string fill(width - s.size(), ' ');
    return left ? s + fill : fill + s;
}

} // namespace

// The tests run in order and the first that holds gives the reason, so a policy past several
// limits reports one. csv_text writes the wording unquoted, so a new reason must hold no comma,
// quote or line break.
std::string saturation(const model::Figures& f) {
    // Without an offered rate even a utilisation above the limit raises no flag.
    if (f.offered_per_s <= 0) return {};
    if (f.utilisation > saturated_utilisation)
        return "saturated: busy " + two_decimals(100 * f.utilisation) + " % of the time";
    // With 50.04 offered a second the limit is 0.98 * 50.04 = 49.04, so 48.96 served is flagged
    // and 49.10 is not.
    if (f.served_in_span_per_s < (1 - saturated_shortfall) * f.offered_per_s)
        return "saturated: serves " + two_decimals(f.served_in_span_per_s) + " of " +
               two_decimals(f.offered_per_s) + " a second";
    // The pending figure is a share of the requests, from 0 to 1, and is scaled to a percentage
    // for the message.
    if (f.pending_at_last_arrival > saturated_pending)
        return "saturated: " + two_decimals(100 * f.pending_at_last_arrival) +
               " % of the requests still pending at the last arrival";
    return {};
}

std::string disk_line(const Plan& plan) {
    if (plan.drive) return drive_line(*plan.drive);
    const model::Disk& d = plan.disk;
    std::string s = "disk " + plan.preset + ": ";
    // The first field is recognised by its address, to leave out its comma, so disk_fields() must
    // hand out the same storage on each call.
    for (const model::DiskField& f : model::disk_fields())
        s += (&f == model::disk_fields().data() ? "" : ", ") + model::field_words(f, d);
    if (plan.start_given)
        s += ", arm on cylinder " + std::to_string(d.start_cylinder) + " going " +
             (d.start_up ? "up" : "down");
    return s;
}

std::string workload_line(const Plan& plan, uint64_t requests) {
    const std::string n = std::to_string(requests) + " requests";
    switch (plan.source.kind) {
    case Source::Kind::file:
        return n + " from " + plan.source.file + (plan.closed ? ", " + closed_words(plan) : "");
    case Source::Kind::trace:
        return n + " from the " + model::trace_format_name(plan.source.format) + " trace " +
               plan.source.file +
               (plan.source.device
                    ? ", device " + model::device_text(plan.source.format, *plan.source.device)
                    : "") +
               (plan.closed ? ", " + closed_words(plan) : "");
    // Generated requests are described after the switch, from the workload's own settings.
    case Source::Kind::generated:
        break;
    }
    const model::Workload& w = plan.workload;
    return n + ": " +
           (w.closed ? closed_words(plan) : "arrivals " + model::arrivals_text(w.arrivals)) +
           ", addresses " + model::addresses_text(w.addresses) + ", " + model::sizes_text(w) +
           " sectors, reads " + shortest(w.reads) + ", seed " + std::to_string(w.seed);
}

std::string table_text(const Plan& plan, const Results& results) {
    std::string s = disk_line(plan) + "\n" + workload_line(plan, results.requests);
    if (plan.warmup > 0)
        s += "; the first " + std::to_string(plan.warmup) + " arrivals left out of the figures";
    s += "\n\nresponse time (ms)\n";
    // Six is the length of the heading "policy", the least the first column can be. With "BSATF:4"
    // as the longest name it grows to 7, then to 9 with the gap of two.
    size_t width = 6;
    for (const PolicyResult& r : results.policies)
        width = std::max(width, r.name.size());
    width += 2;
    const std::array<const char*, 12> first = {"served", "per s", "util", "mean", "std",   "cv2",
                                               "p50",    "p90",   "p95",  "p99",  "p99.9", "max"};
    constexpr size_t column = 10;
    s += padded("policy", width, true);
    for (const char* h : first)
        s += padded(h, column, false);
    s += "\n";
    for (const PolicyResult& r : results.policies) {
        const std::vector<Field> f = fields(r.figures);
        s += padded(r.name, width, true);
        for (size_t i = 0; i < first.size(); ++i)
            s += padded(f[i].whole ? number(f[i]) : two_decimals(f[i].value), column, false);
        // The reason follows the last column unpadded, so its length does not disturb the
        // alignment.
        if (const std::string why = saturation(r.figures); !why.empty()) s += "  " + why;
        s += "\n";
    }
    s += "\nservice (means; seek in cylinders and ms, the overhead apart)\n";
    const std::array<const char*, 6> second = {"wait ms",    "seek cyl",    "seek ms",
                                               "latency ms", "transfer ms", "head movement"};
    constexpr size_t wide = 15;
    s += padded("policy", width, true);
    for (const char* h : second)
        s += padded(h, wide, false);
    s += "\n";
    for (const PolicyResult& r : results.policies) {
        const std::vector<Field> f = fields(r.figures);
        s += padded(r.name, width, true);
        // Goes on at index 12, where the first block stopped; the six entries left must match the
        // six headings above.
        for (size_t i = first.size(); i < f.size(); ++i)
            s += padded(f[i].whole ? number(f[i]) : two_decimals(f[i].value), wide, false);
        s += "\n";
    }
    return s;
}

std::string colour_text(const model::Colour& c) {
    // Exactly "#rrggbb" and its closing null, for components up to 255: 255, 128, 0 gives
    // "#ff8000".
    std::array<char, 8> t{};
    std::snprintf(t.data(), t.size(), "#%02x%02x%02x", c.r, c.g, c.b);
    return t.data();
}

std::string disk_fields_json(const model::Disk& d) {
    std::string s;
    for (const model::DiskField& f : model::disk_fields()) {
        const std::string v = model::field_value(f, d);
        // A seek field's value is text and gets quoted; the other kinds go in bare, so field_value
        // must give them as valid JSON literals.
        s += std::string(s.empty() ? "" : ", ") + "\"" + f.json_key +
             "\": " + (f.kind == model::DiskField::Kind::seek ? json_string(v) : v);
    }
    return s;
}

std::string disk_json(const Plan& plan) {
    if (plan.drive) return drive_json(*plan.drive);
    const model::Disk& d = plan.disk;
    return "{\"preset\": " + json_string(plan.preset) + ", " + disk_fields_json(d) +
           (plan.start_given
                ? ", \"start_cylinder\": " + std::to_string(d.start_cylinder) +
                      ", \"start_direction\": " + json_string(d.start_up ? "up" : "down")
                : std::string()) +
           "}";
}

std::string workload_json(const Plan& plan) {
    std::string s = "{";
    // Each case writes its first member without a leading comma; whatever is added later brings
    // its own.
    switch (plan.source.kind) {
    case Source::Kind::file:
        s += "\"file\": " + json_string(plan.source.file);
        break;
    case Source::Kind::trace:
        s += "\"trace\": " + json_string(plan.source.file) +
             ", \"format\": " + json_string(model::trace_format_name(plan.source.format));
        // With no device chosen the member is left out, which means that the trace's requests were
        // kept whatever their device.
        if (plan.source.device)
            s += ", \"device\": " +
                 json_string(model::device_text(plan.source.format, *plan.source.device));
        break;
    case Source::Kind::generated: {
        const model::Workload& w = plan.workload;
        // request_size changes type with the workload: a bare number for a single size, a string
        // describing the sizes otherwise.
        s += "\"arrivals\": " + json_string(model::arrivals_text(w.arrivals)) +
             ", \"addresses\": " + json_string(model::addresses_text(w.addresses)) +
             ", \"request_size\": " +
             (w.sizes.kind == model::Sizes::Kind::one ? std::to_string(w.request_sectors)
                                                      : json_string(model::sizes_text(w))) +
             ", \"reads\": " + shortest(w.reads) + ", \"count\": " + std::to_string(w.count) +
             ", \"seed\": " + std::to_string(w.seed);
        break;
    }
    }
    // closed_json must give bare members, without braces or a leading comma, as they join the
    // object being built.
    if (plan.closed) s += ", " + closed_json(plan);
    return s + ", \"warmup\": " + std::to_string(plan.warmup) + "}";
}

std::string json_text(const Plan& plan, const Results& results) {
    std::string s = "{\n  \"version\": " + json_string(version()) +
                    ",\n  \"command\": " + json_string(plan.command_line) +
                    ",\n  \"disk\": " + disk_json(plan) +
                    ",\n  \"workload\": " + workload_json(plan) + ",\n  \"policies\": [";
    for (size_t i = 0; i < results.policies.size(); ++i) {
        const PolicyResult& r = results.policies[i];
        s += std::string(i == 0 ? "" : ",") + "\n    {\"name\": " + json_string(r.name);
        for (const Field& f : fields(r.figures))
            s += std::string(", \"") + f.key + "\": " + number(f);
        // Both saturation members are written for each policy, the reason as an empty string when
        // the flag is false, so a reader finds the same keys throughout.
        const std::string why = saturation(r.figures);
        s += std::string(", \"saturated\": ") + (why.empty() ? "false" : "true") +
             ", \"saturated_reason\": " + json_string(why) + "}";
    }
    return s + "\n  ]\n}\n";
}

std::string csv_text(const Results& results) {
    std::string s = "policy";
    // A default Figures serves here for its keys alone; taking them from the same list as the rows
    // keeps header and values in step.
    for (const Field& f : fields(model::Figures{}))
        s += std::string(",") + f.key;
    s += ",saturated,saturated_reason\n";
    for (const PolicyResult& r : results.policies) {
        s += r.name;
        for (const Field& f : fields(r.figures))
            s += "," + number(f);
        // The reasons hold no comma or quote, so that they need no quoting.
        const std::string why = saturation(r.figures);
        // An unsaturated row ends in ",false," with an empty last field, so it has the header's 21
        // columns: the policy, 18 figures and these two.
        s += std::string(why.empty() ? ",false," : ",true,") + why + "\n";
    }
    return s;
}

std::string cdf_text(const Plan& plan, const Results& results) {
    CdfChart chart;
    chart.title = "Response-time distribution";
    chart.details = disk_line(plan) + "\n" + workload_line(plan, results.requests);
    // The percentiles come from the figures already worked out, not from the responses again. The
    // policy's entry is dereferenced for its colour, so it must be set.
    for (const PolicyResult& r : results.policies)
        chart.curves.push_back({r.name, colour_text(r.policy.entry->colour), r.responses_ms,
                                r.figures.p50_ms, r.figures.p95_ms, r.figures.p99_ms});
    return cdf_svg(chart);
}

// The fifteen names follow the order in which append_request writes its values; change the two
// together.
const char* requests_header() {
    return "policy,request,block,arrival_ms,start_ms,end_ms,cylinder,sector,sectors,op,"
           "seek_cylinders,seek_ms,latency_ms,transfer_ms,response_ms\n";
}

namespace {

// A per-request figure, streamed as the run goes: a time past the largest double (a run
// refused at its end for it) is written as no value, never as "inf" or "nan".
std::string csv_figure(double v) {
    // The empty field still stands between its commas, so the columns after it keep their places.
    return std::isfinite(v) ? shortest(v) : std::string();
}

} // namespace

// Adds one line to the end of out and leaves what is there, so that a caller can gather many lines
// before writing them, as the run's spool does up to 64 KiB.
void append_request(std::string& out, const std::string& policy, const model::Served& r,
                    uint64_t block) {
    out += policy;
    out += ',';
    out += std::to_string(r.request);
    out += ',';
    out += std::to_string(block);
    for (const double v : {r.arrival_ms, r.start_ms, r.end_ms}) {
        out += ',';
        out += csv_figure(v);
    }
    // Any operation other than a read is written as W.
    out += ',' + std::to_string(r.cylinder) + ',' + std::to_string(r.sector) + ',' +
           std::to_string(r.sectors) + (r.op == model::Op::read ? ",R," : ",W,") +
           std::to_string(r.seek_cylinders);
    for (const double v : {r.seek_ms, r.latency_ms, r.transfer_ms, r.response_ms}) {
        out += ',';
        out += csv_figure(v);
    }
    out += '\n';
}

} // namespace lab::modelled
