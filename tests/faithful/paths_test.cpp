// The trace, written from a run's segments as it goes, against the trace of the same run
// made pass by pass and noted move by move.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "faithful/paths.h"
#include "faithful/plan.h"
#include "faithful/run.h"

namespace {

// The run of the plan pass by pass, each head noted after every pass that moved it; the
// trace's lines made from those notes.
template <class T> std::string literal_trace(const lab::Plan& p) {
    std::vector<requete_de<T>> arrivals;
    // EXPECT and not ASSERT, which can only be used in a function returning void.
    EXPECT_EQ(lab::read_requests(p, arrivals), std::nullopt);
    course_de<T> c(lab::policy_entries<T>(p));
    for (const requete_de<T>& r : arrivals)
        O_AJOUTER(c.entree, r.temps, r.adr);
    // Each policy has a disk of its own, given the same settings. They are narrowed to T, so a
    // plan run on the 16-bit clock must hold values that fit it.
    for (auto& e : c.disques) {
        parametres_disque_de<T> d;
        d.maxpiste = static_cast<T>(p.disk.tracks);
        d.maxsecteur = static_cast<T>(p.disk.sectors);
        d.depart = {static_cast<T>(p.disk.start_track), static_cast<T>(p.disk.start_sector)};
        d.dir_sect = static_cast<T>(p.disk.rotation);
        d.direction = static_cast<T>(p.disk.scan_direction);
        d.tempspiste = static_cast<T>(p.disk.track_ticks);
        d.tempssect = static_cast<T>(p.disk.sector_ticks);
        D_REGLER(e.d, d);
    }
    if (p.stop_tick) c.arret = static_cast<T>(*p.stop_tick);
    std::vector<std::vector<position_datee<int64_t>>> notes(c.disques.size());
    for (size_t k = 0; k < c.disques.size(); ++k) {
        const adresse_de<T> a = c.disques[k].d->positiontete;
        // The starting position is noted at tick 0, so notes[k] is never empty and the hook below
        // can compare with its last entry.
        notes[k].push_back({0, a.piste, a.secteur});
    }
    crochets_course<T> noter;
    // Called after a pass with its tick. One disk's move says nothing of the others, so each head
    // is compared with its own last note, and a head that stayed adds none.
    noter.apres = [&](T tick) {
        for (size_t k = 0; k < c.disques.size(); ++k) {
            const adresse_de<T> a = c.disques[k].d->positiontete;
            if (a.piste != notes[k].back().piste || a.secteur != notes[k].back().secteur)
                notes[k].push_back({tick, a.piste, a.secteur});
        }
    };
    C_COURIRPARPASSES(&c, noter);
    // In cylinders the second column counts tracks moved instead of ticks, and tracks numbered
    // from 1 are shown from 0: a head noted on track 54, then 55, prints 0 and 53, then 1 and 54.
    const bool queue = p.positions == lab::Numbering::cylinders;
    std::string t = "policy,tick,track,sector\n";
    char line[96];
    for (size_t k = 0; k < c.disques.size(); ++k) {
        int64_t moved = 0;
        for (size_t i = 0; i < notes[k].size(); ++i) {
            const position_datee<int64_t>& m = notes[k][i];
            // The distance is absolute, so that moves down add up like moves up; a change of
            // sector alone adds nothing.
            if (i > 0) moved += std::llabs(m.piste - notes[k][i - 1].piste);
            // Three 64-bit numbers take at most 20 characters each, 65 with the commas, the
            // newline and the final null: the line fits in its 96.
            std::snprintf(line, sizeof line, ",%" PRId64 ",%" PRId64 ",%" PRId64 "\n",
                          queue ? moved : m.tick, queue ? m.piste - 1 : m.piste, m.secteur);
            t += c.disques[k].politique->nom;
            t += line;
        }
    }
    return t;
}

TEST(paths, the_trace_from_segments_is_the_trace_noted_move_by_move) {
    const std::string file = std::string(TEST_DIR) + "/paths-trace.csv";
    const std::vector<lab::Options> cases = {
        {{"--defaults", ""}, {"--policies", "all"}},
        {{"--defaults", ""},
         {"--clock", "wide"},
         {"--policies", "all"},
         {"--rotation", "-1"},
         {"--sectors", "1000"}},
        {{"--defaults", ""},
         {"--clock", "wide"},
         {"--policies", "scan,c-scan,fifo"},
         {"--track-time", "0"},
         {"--sector-time", "0"},
         {"--max-ms", "500"}},
        {{"--queue", "98,183,37,122,14,124,65,67"}, {"--head", "53"}, {"--policies", "all"}},
    };
    for (const lab::Options& given : cases) {
        lab::Plan p;
        ASSERT_EQ(lab::make_plan(given, p), std::nullopt);
        // Set before the run, because run_plan records the heads' paths only when they are wanted.
        p.trace_file = file;
        lab::Results r;
        ASSERT_EQ(lab::run_plan(p, r), std::nullopt);
        ASSERT_EQ(lab::write_path_files(p, r), std::nullopt);
        std::ifstream in(file, std::ios::binary);
        std::stringstream written;
        written << in.rdbuf();
        // The reference must run on the plan's own clock; the queue case gets the wide one without
        // asking for it.
        const std::string expected =
            p.ticks == lab::Clock::wide ? literal_trace<int64_t>(p) : literal_trace<int16_t>(p);
        // The number of options, 2, 5, 6 or 3, tells which case failed.
        EXPECT_EQ(written.str(), expected) << given.begin()->first << " " << given.size();
    }
    std::remove(file.c_str());
}

} // namespace
