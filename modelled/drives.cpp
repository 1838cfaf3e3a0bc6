/*
 * Puts a drive and a closed loop into words for people and into JSON for programs, from the same
 * fields, so a change to one form usually needs its twin changed too. The drive functions give a
 * whole line or object, while the closed-loop ones give a fragment that is empty for an open plan.
 */
#include "modelled/drives.h"

#include "modelled/numbers.h"
#include "modelled/results.h"

namespace lab::modelled {

namespace {

std::string cache_words(const model::Cache& c) {
    // Either zero means no cache, so a disabled cache that still lists segments is not announced.
    if (c.enable == 0 || c.segments == 0) return "no cache";
    return "cache of " + std::to_string(c.segments) + " segments of " +
           std::to_string(c.segment_blocks) + " blocks";
}

} // namespace

std::string drive_line(const model::Drive& d) {
    return "drive " + d.name + ": " + std::to_string(d.cylinders) + " cylinders, " +
           std::to_string(d.surfaces) + " surfaces, " + std::to_string(d.zones.size()) +
           " zones, " + std::to_string(d.block_count) + " blocks, " + shortest(d.rpm) + " rpm, " +
           cache_words(d.cache);
}

std::string drive_json(const model::Drive& d) {
    return "{\"drive\": " + json_string(d.name) + ", \"source\": " + json_string(d.source) +
           ", \"cylinders\": " + std::to_string(d.cylinders) +
           ", \"surfaces\": " + std::to_string(d.surfaces) +
           ", \"zones\": " + std::to_string(d.zones.size()) +
           ", \"blocks\": " + std::to_string(d.block_count) + ", \"rpm\": " + shortest(d.rpm) +
           ", \"cache_segments\": " + std::to_string(d.cache.enable ? d.cache.segments : 0) + "}";
}

std::string closed_words(const Plan& plan) {
    if (!plan.closed) return "";
    // A replay also has plan.closed set, so it must be told apart before the outstanding count and
    // think time are worded.
    if (replays(plan)) return "replayed one request at a time, each after the wait it gives";
    return "closed: " + std::to_string(plan.closed->outstanding) + " outstanding, think " +
           model::think_text(plan.closed->think) + " ms";
}

std::string closed_json(const Plan& plan) {
    if (!plan.closed) return "";
    // The members come without braces, to be placed inside an object. The think value is a string
    // in both cases.
    return "\"closed\": " + std::to_string(plan.closed->outstanding) + ", \"think\": " +
           json_string(replays(plan) ? "trace" : model::think_text(plan.closed->think));
}

} // namespace lab::modelled
