/*
 * Draws a small disk problem from a seed, solves it by running the disk model, and writes question
 * and answers as text or JSON. The blocks drawn are the shared key: requests() queues them in
 * order, and each served request points back to its block by index. The same blocks and disk also
 * go into a shell command that repeats the run. Both writers take the answers as a pointer, and
 * null leaves the question alone, without the command that would give the solution away.
 */
#include "modelled/exercise.h"

#include <algorithm>

#include "modelled/numbers.h"
#include "modelled/results.h"
#include "model/random.h"
#include "text/case.h"

namespace lab::modelled {

namespace {

// Picked by index from a random draw, so reordering or resizing this list changes the exercise a
// seed gives.
constexpr std::array<double, 3> seek_per_track_ms = {10, 20, 40};

std::string policy_list(const std::vector<model::Policy>& policies) {
    std::string s;
    for (const model::Policy& p : policies) {
        s += (s.empty() ? "" : ",") + text::lower_case(p.name());
    }
    return s;
}

} // namespace

model::Requests Exercise::requests() const {
    model::Requests r;
    // Each request arrives at time 0 and reads one sector. Their order matches blocks, which is
    // what lets Served::request index e.blocks later.
    for (const uint64_t b : blocks)
        r.push_back({0, b, 1, model::Op::read});
    return r;
}

std::string Exercise::command(const std::vector<model::Policy>& policies) const {
    std::string lines;
    // The doubled backslash leaves a backslash and an n in the command, which the shell's printf
    // turns into the line break; block 7 becomes "0 7 1 R\n" inside the quotes.
    for (const uint64_t b : blocks)
        lines += "0 " + std::to_string(b) + " 1 R\\n";
    return "printf '" + lines + "' | simdisque-lab run --disk ostep --cylinders " +
           std::to_string(disk.cylinders) + " --seek " + model::seek_text(disk.seek) +
           " --policies " + policy_list(policies) + " --requests answers.csv -";
}

Exercise draw_exercise(uint64_t seed, unsigned count) {
    Exercise e;
    e.seed = seed;
    // The lookup is not tested for null, so the preset table must keep an entry named ostep.
    e.disk = model::find_preset("ostep")->disk;
    // One generator feeds the draws below in a fixed order; adding or moving a draw changes the
    // exercises of existing seeds.
    model::Random random(seed);
    e.disk.cylinders = static_cast<uint32_t>(3 + random.below(3));
    // Clears the preset's own seek curve first, so that the drawn time per track in b is the only
    // term set here.
    e.disk.seek = model::Seek{};
    e.disk.seek.b = seek_per_track_ms[static_cast<size_t>(random.below(seek_per_track_ms.size()))];
    const uint64_t blocks = e.disk.blocks();
    // The loop below accepts distinct blocks only, so asking for more than the disk holds would
    // never end. On 3 tracks of 12 sectors with one head there are 36 blocks, and a count of 50
    // becomes 36.
    count = static_cast<unsigned>(std::min<uint64_t>(count, blocks));
    while (e.blocks.size() < count) {
        const uint64_t b = random.below(blocks);
        // A repeated block is dropped but its draw is spent, so the generator has moved on for the
        // next one.
        if (std::find(e.blocks.begin(), e.blocks.end(), b) == e.blocks.end()) e.blocks.push_back(b);
    }
    return e;
}

std::vector<Answer> answer(const Exercise& e, const std::vector<model::Policy>& policies) {
    std::vector<Answer> answers;
    const model::Requests requests = e.requests();
    for (const model::Policy& p : policies) {
        Answer a{p, {}, 0};
        model::Sink sink;
        // The sink writes into the local answer by reference, so the run must finish before the
        // answer is moved into the list.
        sink.served = [&a](const model::Served& s) { a.services.push_back(s); };
        model::run(e.disk, p, requests, sink);
        // Takes the latest end time over the services instead of relying on the last entry; with
        // no requests the total stays 0.
        for (const model::Served& s : a.services)
            a.total_ms = std::max(a.total_ms, s.end_ms);
        answers.push_back(std::move(a));
    }
    return answers;
}

std::string exercise_text(const Exercise& e, const std::vector<model::Policy>& policies,
                          const std::vector<Answer>* answers) {
    const model::Disk& d = e.disk;
    std::string s = "Exercise " + std::to_string(e.seed) + "\n\n";
    s += "A disk of " + std::to_string(d.cylinders) + " tracks (0.." +
         std::to_string(d.cylinders - 1) + "), one head, " + std::to_string(d.sectors) +
         " sectors a track: block b is on track b / " + std::to_string(d.sectors) +
         ", sector b mod " + std::to_string(d.sectors) + ".\n";
    s += "The platter turns once in " + shortest(d.revolution_ms()) + " ms (" +
         shortest(d.sector_ms()) + " ms a sector); a seek takes " + shortest(d.seek.b) +
         " ms a track, no controller overhead.\n";
    // The cast drops the fraction, and the sentence supplies it as "halfway": a phase of 6.5 reads
    // as halfway through sector 6. A preset with another fraction would need other words.
    s += "At time 0 the head is on track 0, halfway through sector " +
         std::to_string(static_cast<int>(d.phase_sectors)) +
         ", and these requests of one "
         "sector are waiting, in this order:\n  ";
    for (size_t i = 0; i < e.blocks.size(); ++i)
        s += (i == 0 ? "" : " ") + std::to_string(e.blocks[i]);
    std::string names;
    for (const model::Policy& p : policies)
        names += (names.empty() ? "" : ", ") + p.name();
    s += "\n\nFor each of " + names +
         ": the order of service, every request's seek, rotation "
         "and transfer time, and the time the last one completes.\n";
    // Which policy each name means, as books name them differently.
    for (const model::Policy& p : policies)
        if (p.entry && p.entry->names && p.entry->names->summary)
            s += "  " + p.name() + ": " + p.entry->names->summary + "\n";
    // The command that checks it answers it: it comes with the answers.
    if (!answers) return s;
    s += "\nCheck it with:\n  " + e.command(policies) + "\n";
    for (const Answer& a : *answers) {
        // v.request is a position in the queue, not a block number, so it is looked up in e.blocks
        // to name the block.
        s += "\n" + a.policy.name() + ": order";
        for (const model::Served& v : a.services)
            s += " " + std::to_string(e.blocks[v.request]);
        s += "; done at " + two_decimals(a.total_ms) + " ms\n";
        s += "   block  track  sector     start      seek  rotation  transfer       end\n";
        for (const model::Served& v : a.services) {
            // Pads on the left to width w and never cuts, so an oversized number pushes its row
            // out of line but stays whole.
            const auto col = [](const std::string& x, size_t w) {
                return x.size() >= w ? x : std::string(w - x.size(), ' ') + x;
            };
            s += col(std::to_string(e.blocks[v.request]), 8) + col(std::to_string(v.cylinder), 7) +
                 col(std::to_string(v.sector), 8) + col(two_decimals(v.start_ms), 10) +
                 col(two_decimals(v.seek_ms), 10) + col(two_decimals(v.latency_ms), 10) +
                 col(two_decimals(v.transfer_ms), 10) + col(two_decimals(v.end_ms), 10) + "\n";
        }
        double seek = 0, rotation = 0, transfer = 0;
        for (const model::Served& v : a.services) {
            seek += v.seek_ms;
            rotation += v.latency_ms;
            transfer += v.transfer_ms;
        }
        // The label's 8 characters and these 25 spaces make 33, the width of the block, track,
        // sector and start columns (8 + 7 + 8 + 10), so the sums land under seek, rotation and
        // transfer.
        s += "   total" + std::string(25, ' ') + [&] {
            const auto col = [](const std::string& x, size_t w) {
                return x.size() >= w ? x : std::string(w - x.size(), ' ') + x;
            };
            // The last figure is the completion time of the whole run, not a sum of the end
            // column.
            return col(two_decimals(seek), 10) + col(two_decimals(rotation), 10) +
                   col(two_decimals(transfer), 10) + col(two_decimals(a.total_ms), 10);
        }() + "\n";
    }
    return s;
}

std::string exercise_json(const Exercise& e, const std::vector<model::Policy>& policies,
                          const std::vector<Answer>* answers) {
    const model::Disk& d = e.disk;
    std::string s = "{\n  \"seed\": " + std::to_string(e.seed) + ",\n  \"disk\": {" +
                    disk_fields_json(d) + "},\n  \"blocks\": [";
    for (size_t i = 0; i < e.blocks.size(); ++i)
        s += (i == 0 ? "" : ", ") + std::to_string(e.blocks[i]);
    s += "]";
    // Command and answers appear together or not at all, so a reader can tell a bare question by
    // their absence.
    if (answers) {
        s += ",\n  \"command\": " + json_string(e.command(policies));
        s += ",\n  \"answers\": [";
        for (size_t i = 0; i < answers->size(); ++i) {
            const Answer& a = (*answers)[i];
            // The explicit std::string makes the following + join strings; two character literals
            // could not be added.
            s += std::string(i == 0 ? "" : ",") +
                 "\n    {\"policy\": " + json_string(a.policy.name()) +
                 ", \"total_ms\": " + shortest(a.total_ms) + ", \"requests\": [";
            // Times use shortest here, not two_decimals as in the text, so a program reads back
            // the exact doubles.
            for (size_t j = 0; j < a.services.size(); ++j) {
                const model::Served& v = a.services[j];
                s += std::string(j == 0 ? "" : ", ") +
                     "{\"block\": " + std::to_string(e.blocks[v.request]) +
                     ", \"track\": " + std::to_string(v.cylinder) +
                     ", \"sector\": " + std::to_string(v.sector) +
                     ", \"start_ms\": " + shortest(v.start_ms) +
                     ", \"seek_ms\": " + shortest(v.seek_ms) +
                     ", \"rotation_ms\": " + shortest(v.latency_ms) +
                     ", \"transfer_ms\": " + shortest(v.transfer_ms) +
                     ", \"end_ms\": " + shortest(v.end_ms) + "}";
            }
            s += "]}";
        }
        s += "\n  ]";
    }
    return s + "\n}\n";
}

} // namespace lab::modelled
