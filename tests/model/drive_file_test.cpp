// DiskSim's drive files read into a described drive: the eight measured drives as shipped
// in data/drives, the figures of one of them, the warnings on keys the model does not use,
// and the refusals.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/drive_file.h"
#include "model/reading.h"

namespace {

// Paths are formed by adding a slash and a name to these two, so the macros must expand to string
// constants naming the folders that hold the drives.
const std::string drives = DATA_DRIVES;
const std::string fixtures = TEST_DRIVES;

TEST(drive_file, the_eight_drives_read_with_their_bus_costs_and_no_warning_but_one) {
    struct Case {
        const char* parv;
        double read_ms, write_ms;
        const char* warning; // the one warning, or ""
    };
    const Case cases[] = {
        {"dec_rz26/dec_rz26.parv", 0.07069, 0.07069, ""},
        {"hp_c2247a/hp_c2247a.parv", 0.17010, 0.18686, ""},
        // Its last zone ends one cylinder past the drive's count.
        {"hp_c2490a/hp_c2490a.parv", 0.14841, 0.14841, "the drive is taken to have 2630"},
        {"st41601n/st41601n.parv", 0.09552, 0.09552, ""},
        {"cheetah4LP/cheetah4LP.parv", 0, 0, ""},
        {"cheetah9LP/cheetah9LP.parv", 0, 0, ""},
        {"barracuda/barracuda.parv", 0, 0, ""},
        {"atlas_III/atlas_III.parv", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parv);
        const model::DriveReading r = model::read_drive_file(drives + "/" + c.parv);
        // Both costs must be present before they are dereferenced. A cost of 0, as for the last
        // four drives, is still a known one, unlike the absent cost of a diskspecs read alone
        // further down.
        ASSERT_TRUE(r.drive.bus_read_block_ms && r.drive.bus_write_block_ms);
        EXPECT_EQ(*r.drive.bus_read_block_ms, c.read_ms);
        EXPECT_EQ(*r.drive.bus_write_block_ms, c.write_ms);
        // An empty text in the row stands for no warning at all. The front() in the message is
        // evaluated only when the check fails, which is when the list has a warning to show.
        if (*c.warning == 0) {
            EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
        } else {
            ASSERT_EQ(r.warnings.size(), 1u);
            EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos) << r.warnings[0];
        }
    }
}

TEST(drive_file, cheetah9lp_has_the_figures_of_its_files) {
    const model::Drive d = model::read_drive_file(drives + "/cheetah9LP/cheetah9LP.parv").drive;
    EXPECT_EQ(d.name, "SEAGATE_ST39102LW_validate");
    EXPECT_EQ(d.cylinders, 6962u);
    EXPECT_EQ(d.surfaces, 12u);
    EXPECT_EQ(d.block_count, 17783240u);
    EXPECT_EQ(d.sparing, model::Sparing::sectors_per_zone);
    ASSERT_EQ(d.zones.size(), 11u);
    const model::Zone& z = d.zones[0];
    EXPECT_EQ(z.last_cylinder, 846u);
    EXPECT_EQ(z.blocks_per_track, 254u);
    EXPECT_EQ(z.track_skew, 97);
    EXPECT_EQ(z.cylinder_skew, 133);
    EXPECT_EQ(z.spares, 1270u);
    EXPECT_EQ(z.slips.size(), 34u);
    EXPECT_EQ(z.slips.front(), 168317u);
    EXPECT_EQ(d.zones[1].first_cylinder, 848u); // cylinder 847 is in no zone
    EXPECT_EQ(d.seek.kind, model::DriveSeek::Kind::extracted);
    // The size is checked fatally before front() is taken. The table holds pairs of a distance in
    // cylinders and a time in ms, and its first pair, one cylinder in 0.831 ms, agrees with
    // single_cylinder_ms.
    ASSERT_EQ(d.seek.table.size(), 106u);
    EXPECT_EQ(d.seek.table.front(), (std::pair<uint32_t, double>{1, 0.831}));
    EXPECT_EQ(d.seek.single_cylinder_ms, 0.831);
    EXPECT_EQ(d.head_switch_ms, 0.030);
    EXPECT_EQ(d.write_settle_ms, 0.461);
    EXPECT_EQ(d.rpm, 10045);
    EXPECT_EQ(d.bulk_sector_ms, 0.105);
    EXPECT_EQ(d.overheads.at(false, false, false), 0.28362); // read miss after a read
    EXPECT_EQ(d.overheads.at(true, true, true), 0.5);        // write hit after a write
    EXPECT_EQ(d.cache.segments, 3u);
    EXPECT_EQ(d.cache.segment_blocks, 561u);
    EXPECT_EQ(d.cache.continuous_read, 4u);
    EXPECT_EQ(d.cache.fast_write, 2u);
    EXPECT_TRUE(d.cache.read_hits_on_write_data);
}

TEST(drive_file, hp_c2247a_has_its_hpl_seek_and_its_protocol_overheads) {
    const model::Drive d = model::read_drive_file(drives + "/hp_c2247a/hp_c2247a.parv").drive;
    EXPECT_EQ(d.seek.kind, model::DriveSeek::Kind::hplplus10);
    EXPECT_EQ(d.seek.hpl[0], 300);
    EXPECT_EQ(d.seek.hpl[5], -1);
    EXPECT_EQ(d.seek.first_ten[0], 2.89);
    EXPECT_EQ(d.seek.first_ten[9], 4.99);
    EXPECT_EQ(d.zones[0].empty_front, 1632u);
    EXPECT_EQ(d.zones[1].first_block_offset, 14);
    EXPECT_TRUE(d.overheads.extra_write_disconnect);
    EXPECT_EQ(d.overheads.minimum_seek_delay_ms, 0.6);
    EXPECT_EQ(d.overheads.first_reselect_ms, 0.16249);
}

TEST(drive_file, a_diskspecs_alone_warns_that_the_bus_cost_is_not_known) {
    // No parv is read here, so there is no bus around the disk: its cost stays empty instead of 0,
    // and the one warning says so. The 1961 pairs are one for each distance possible on 1962
    // cylinders.
    const model::DriveReading r =
        model::read_drive_file(fixtures + "/hp97560_like/hp97560x.diskspecs");
    EXPECT_FALSE(r.drive.bus_read_block_ms);
    EXPECT_EQ(r.drive.seek.table.size(), 1961u);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("any cost of the bus it hangs on is not known"),
              std::string::npos);
}

// The disk block of hp97560x.diskspecs with some lines changed, its model in memory.
std::string diskspecs_with(const std::map<std::string, std::string>& changed,
                           const std::string& extra = "") {
    // Each text in changed is replaced where it first occurs. One that is absent is named by
    // ADD_FAILURE, and replace then throws std::out_of_range because at is npos, which ends the
    // test.
    std::string text;
    std::string why;
    model::disksim::files_on_disk()(fixtures + "/hp97560_like/hp97560x.diskspecs", 1 << 20, text,
                                    why);
    for (const auto& [from, to] : changed) {
        const size_t at = text.find(from);
        if (at == std::string::npos) ADD_FAILURE() << from;
        text.replace(at, from.size(), to);
    }
    // The extra text goes in before the last closing brace, so it has to begin with the comma that
    // parts it from the parameter before, as the one with Frobnicate does.
    const size_t end = text.rfind('}');
    return text.substr(0, end) + extra + text.substr(end);
}

model::DriveReading read_text(const std::string& diskspecs, const std::string& model_text = "") {
    const auto real = model::disksim::files_on_disk();
    const model::disksim::FileReader files = [&](const std::string& path, size_t limit,
                                                 std::string& text, std::string& why) {
        // A path ending in hp97560x.model gets the changed text when there is one; other files,
        // such as the seek curve, still come from disk. An empty model_text therefore means the
        // model as it is on disk.
        if (!model_text.empty() && path.ends_with("hp97560x.model")) {
            text = model_text;
            return true;
        }
        return real(path, limit, text, why);
    };
    // No file test.diskspecs is needed: the name gives the folder that sources are taken from and
    // the file named in messages.
    const auto doc =
        model::disksim::parse_params(diskspecs, fixtures + "/hp97560_like/test.diskspecs", files);
    // The same reader is handed on because the model gives its seek curve as a plain file name,
    // without source, so the curve is opened while the drive is made. The flag is false for a
    // diskspecs and true for the parv further down.
    return model::drive_of(doc, false, files);
}

std::string model_text_with(const std::string& from, const std::string& to) {
    std::string text, why;
    model::disksim::files_on_disk()(fixtures + "/hp97560_like/hp97560x.model", 1 << 20, text, why);
    const size_t at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << from;
    return text.replace(at, from.size(), to);
}

TEST(drive_file, keys_the_model_does_not_use_are_named_once_when_set) {
    // Four changed keys and the unknown one are in the diskspecs, the sixth in the model. The
    // count of 7 below then shows that each is named once and nothing else is.
    const model::DriveReading r = read_text(
        diskspecs_with({{"Allow sneaky full read hits = 0", "Allow sneaky full read hits = 1"},
                        {"Allow write prebuffering = 0", "Allow write prebuffering = 1"},
                        {"Preseeking level = 0", "Preseeking level = 2"},
                        {"Read any free blocks = 0", "Read any free blocks = 1"}},
                       ",\n   Frobnicate = 3"),
        model_text_with("Percent error in rpms = 0.0", "Percent error in rpms = 0.5"));
    std::string all;
    for (const std::string& w : r.warnings)
        all += w + "\n";
    for (const char* named :
         {"\"Allow sneaky full read hits\" = 1: sneaky full read hits are not modelled",
          "\"Allow write prebuffering\" = 1: write prebuffering is not modelled",
          "\"Preseeking level\" = 2: preseeking is not modelled",
          "\"Read any free blocks\" = 1: reading any free blocks is not modelled",
          "\"Frobnicate\" = 3: not a parameter of disksim_disk the model knows; passed over",
          "\"Percent error in rpms\" = 0.5: the rotation speed is not drawn at random"})
        EXPECT_NE(all.find(named), std::string::npos) << named << "\nin:\n" << all;
    EXPECT_EQ(r.warnings.size(), 7u) << all; // the six and the bus's
    // A warning does not discard the value: the flag is set in the drive although the model does
    // not use it.
    EXPECT_TRUE(r.drive.cache.sneaky_full_read_hits);
}

TEST(drive_file, a_key_in_every_zone_is_named_once) {
    // The one zone split in two, each with a key the model does not know.
    std::string two = model_text_with("defects = []", "defects = [],\n Colour = 1");
    // The zone is taken up to the first closing brace, which is its own as long as nothing inside
    // it has braces. The copy becomes cylinders 981 to 1961 and the first zone is cut to end at
    // 980, so they neither overlap nor leave a gap.
    const size_t from = two.find("dm_layout_g1_zone {");
    const size_t to = two.find("}", from);
    std::string second = two.substr(from, to + 1 - from);
    // The 25 here and the 27 below are the lengths of the texts searched for and must change with
    // them.
    second.replace(second.find("First cylinder number = 0"), 25, "First cylinder number = 981");
    // The copy goes in before the first zone's last cylinder is changed, since 980 is a character
    // shorter than 1961 and would leave to one place off. The later search still meets the first
    // zone's number first.
    two.insert(to + 1, ",\n" + second);
    two.replace(two.find("Last cylinder number = 1961"), 27, "Last cylinder number = 980");
    const model::DriveReading r = read_text(diskspecs_with({}), two);
    ASSERT_EQ(r.drive.zones.size(), 2u);
    size_t named = 0;
    for (const std::string& w : r.warnings)
        named += w.find("\"Colour\"") != std::string::npos;
    EXPECT_EQ(named, 1u);
}

TEST(drive_file, layouts_and_values_outside_the_model_are_refused) {
    struct Case {
        std::string from, to, message;
    };
    // Each row changes one text of the model and gives a part of the refusal. A parameter is
    // removed together with its comma, so that the rest still parses and the refusal is about the
    // missing key.
    const Case cases[] = {
        {"dm_layout_g1 {", "dm_layout_g2 {",
         "the layout dm_layout_g2 (DiskSim's second generation) is not modelled"},
        {"dm_layout_g1 {", "dm_layout_g4 {",
         "the layout dm_layout_g4 (DiskSim's fourth generation) is not modelled"},
        {"Seek type = extracted", "Seek type = wobbly",
         "\"Seek type\" = \"wobbly\": expected extracted, hpl, hplplus10, linear, curve or "
         "constant"},
        {"Rotation speed (in rpms) = 4002", "Rotation speed (in rpms) = 0",
         "expected revolutions a minute, more than 0"},
        // Past the bounds, the bound is named (they said "more than 0", "0 or more").
        {"Rotation speed (in rpms) = 4002", "Rotation speed (in rpms) = 2000000",
         "\"2000000\": expected revolutions a minute, more than 0 and at most 1000000"},
        {"Skew for track switch = 0", "Skew for track switch = 1000000000.5",
         "\"1000000000.5\": expected an angle of 0 to 1000000000"},
        {"Blocks per track = 72", "Blocks per track = 0",
         "\"Blocks per track\" = \"0\": expected "
         "a whole number in 1..4294967295"},
        {"Head switch time = 0.0", "Head switch time = -1.0", "expected a time of 0 ms or more"},
        // An exponent makes a word in DiskSim's files: a number, but not as they write one.
        {"Head switch time = 0.0", "Head switch time = -1e308",
         "\"Head switch time\" = \"-1e308\": expected a number as DiskSim's files write them, "
         "digits with a sign and a point between digits (0.483, -0.642), never an exponent"},
        {"defects = []", "defects = [ 5 ]", "expected pairs of numbers"},
        {"Last cylinder number = 1961", "Last cylinder number = 1961, First cylinder number = 3",
         "parameter \"First cylinder number\" given twice"},
        {"Full seek curve = hp97560_formula.seek", "Full seek curve = nowhere.seek",
         "hp97560x.model:27: \"Full seek curve\" \"nowhere.seek\": "},
        {"Number of cylinders = 1962,", "",
         "block HP97560_like_model (dm_disk) has no \"Number of "
         "cylinders\""},
    };
    for (const Case& c : cases) {
        std::string message = "(read)";
        try {
            read_text(diskspecs_with({}), model_text_with(c.from, c.to));
        } catch (const model::BadInput& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.to << "\n  gives: " << message;
    }
}

TEST(drive_file, a_parv_instantiating_no_disk_or_two_is_refused) {
    const std::string dir = drives + "/cheetah9LP/";
    std::string text, why;
    model::disksim::files_on_disk()(dir + "cheetah9LP.parv", 1 << 20, text, why);
    // Each call edits a fresh copy of the text, so the changes do not add up. The text to replace
    // must match the file to the space, the two blanks after "as" included, because replace throws
    // when find gives npos.
    const auto read = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        try {
            // Here x.parv is only a name for the messages, but dir has to be the drive's own
            // folder so that relative sources are looked up there.
            model::drive_of(model::disksim::parse_params(t, dir + "x.parv"), true);
        } catch (const model::BadInput& e) {
            return std::string(e.what());
        }
        return std::string("(read)");
    };
    EXPECT_EQ(read("instantiate [ disk0 ]", "instantiate [ disk0, disk1 ]"),
              dir + "x.parv: 2 disks are instantiated (disk0, disk1); a drive is read from a "
                    "system of one");
    EXPECT_EQ(read("instantiate [ disk0 ] as  SEAGATE_ST39102LW_validate", ""),
              dir + "x.parv: no disksim_disk is instantiated");
    // The instance is still called disk0 while the topology now has diskX: the two are matched by
    // name.
    EXPECT_EQ(read("disksim_disk disk0 []", "disksim_disk diskX []"),
              dir + "x.parv: the disk \"disk0\" is not in the topology");
}

TEST(drive_file, seek_tables_are_read_or_refused_by_line) {
    std::vector<std::string> warnings;
    // Distances rise but may leave gaps, here from 2 to 9. A third number on a line and a blank
    // line are passed over, a tab may stand after the comma, and the count of 3 agrees with the
    // rows, so nothing is warned about.
    const auto table = model::read_seek_table(
        "Seek distances measured: 3\n1, 0.5\n2,\t0.75, 0.01\n\n9, 2\n", "s", warnings);
    EXPECT_EQ(table, (std::vector<std::pair<uint32_t, double>>{{1, 0.5}, {2, 0.75}, {9, 2}}));
    EXPECT_TRUE(warnings.empty());
    // A wrong count only warns and does not refuse the table. The list was empty until now, so it
    // can be compared as a whole.
    model::read_seek_table("Seek distances measured: 5\n1, 0.5\n", "s", warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{"s:1: says 5 seek distances and gives 1"});
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1, 0.5\n1, 0.6\n", "s:2: the distance 1 does not follow the one before, 1"},
        {"0, 0.5\n", "s:1: a seek distance of 0 cylinders"},
        {"1, -0.5\n", "s:1: a seek time below 0 ms"},
        {"1 0.5\n", "s:1: expected \"DISTANCE, MS\""},
        {"Seek distances measured: many\n", "s:1: expected \"Seek distances measured: N\""},
        {"Seek distances measured: 0\n", "s: no seek distance in the table"},
        // Numbers too large for their kind are named so, where they were told the line's form.
        {"1, 1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000.5\n",
         "s:1: the seek time \"10000000000000000000000000000000...\" (327 characters) ms is past "
         "the largest double"},
        {"99999999999999999999999, 0.5\n",
         "s:1: a seek distance of 99999999999999999999999 cylinders (1..4294967295)"},
        {"Seek distances measured: 99999999999999999999999\n",
         "s:1: the count of seek distances \"99999999999999999999999\" is out of range"},
    };
    for (const Case& c : cases) {
        std::string message = "(read)";
        try {
            model::read_seek_table(c.text, "s", warnings);
        } catch (const model::BadInput& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n  gives: " << message;
    }
}

} // namespace
