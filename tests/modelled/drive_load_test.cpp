// Described drives as --disk names them: the eight presets shipped as drive files, our
// drive file read back to the same drive, and the refusals of a bad one.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "model/drive_file.h"
#include "model/reading.h"
#include "modelled/drive_load.h"

namespace {

namespace modelled = lab::modelled;

const std::vector<std::filesystem::path> built = {BUILT_DRIVES};
const std::string data = DATA_DRIVES;
const std::string fixtures = TEST_DRIVES;

std::string refusal(const std::function<void()>& f) {
    try {
        f();
    } catch (const model::BadInput& e) {
        return e.what();
    }
    return "(read)";
}

TEST(drive_load, each_preset_is_its_parv_as_a_drive_file) {
    const char* folders[] = {"dec_rz26",   "hp_c2247a",  "hp_c2490a", "st41601n",
                             "cheetah4LP", "cheetah9LP", "barracuda", "atlas_III"};
    ASSERT_EQ(modelled::drive_presets().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const std::string name = modelled::drive_presets()[i];
        SCOPED_TRACE(name);
        const model::DriveReading preset = modelled::load_drive(name, built);
        EXPECT_TRUE(preset.warnings.empty());
        EXPECT_EQ(preset.drive.name, name);
        // Named in any case.
        EXPECT_EQ(modelled::load_drive(std::string(folders[i]), built).drive.name, name);
        model::Drive parv =
            modelled::load_drive(data + "/" + folders[i] + "/" + folders[i] + ".parv").drive;
        EXPECT_NE(preset.drive.source.find(std::string(folders[i]) + ".parv, DiskSim 4.0's "
                                                                     "validation drive"),
                  std::string::npos)
            << preset.drive.source;
        parv.name = preset.drive.name;
        parv.source = preset.drive.source;
        EXPECT_EQ(modelled::drive_file_json(parv), modelled::drive_file_json(preset.drive));
    }
}

TEST(drive_load, a_drive_file_reads_back_to_the_same_drive) {
    for (const std::string& disk : {std::string("cheetah9lp"), std::string("hp_c2247a"),
                                    fixtures + "/hp97560_like/hp97560x.diskspecs"}) {
        SCOPED_TRACE(disk);
        const model::Drive d = modelled::load_drive(disk, built).drive;
        const std::string text = modelled::drive_file_json(d);
        const model::Drive back = modelled::read_drive_json(text, "back.json");
        EXPECT_EQ(modelled::drive_file_json(back), text);
        EXPECT_EQ(back.name, d.name);
        EXPECT_EQ(back.seek.table, d.seek.table);
        EXPECT_EQ(back.zones.back().slips, d.zones.back().slips);
        EXPECT_EQ(back.bus_read_block_ms, d.bus_read_block_ms);
    }
}

TEST(drive_load, a_minimal_drive_file_takes_the_records_defaults) {
    const model::Drive d = modelled::read_drive_json(
        R"({"drive_file": 1, "cylinders": 10, "surfaces": 2, "block_count": 1000, "rpm": 7200,
            "zones": [{"first_cylinder": 0, "last_cylinder": 9, "blocks_per_track": 50}],
            "seek": {"kind": "formula", "formula": "linear:1,0.5"}})",
        "dir/small.json");
    EXPECT_EQ(d.name, "small");
    EXPECT_EQ(d.zones.at(0).blocks_per_track, 50u);
    EXPECT_EQ(d.seek.kind, model::DriveSeek::Kind::formula);
    EXPECT_EQ(d.seek.formula.b, 0.5);
    EXPECT_FALSE(d.bus_read_block_ms);
    EXPECT_EQ(d.cache.segments, 0u);
}

TEST(drive_load, a_bad_drive_file_is_refused_by_its_key_or_line) {
    const std::string ok = R"("drive_file": 1, "cylinders": 10, "surfaces": 2,
        "block_count": 1000)";
    // The rpm and the seek unless `more` gives its own: a key is given once.
    const auto with = [&](const std::string& zones, const std::string& more = "") {
        const auto unless = [&](const char* key, const char* field) {
            return more.find(key) == std::string::npos ? std::string(", ") + field : "";
        };
        return "{" + ok + unless("\"rpm\"", R"("rpm": 7200)") +
               unless("\"seek\"", R"("seek": {"kind": "extracted", "table_ms": [[1, 2]]})") +
               ", \"zones\": [" + zones + "]" + more + "}";
    };
    const std::string zone = R"({"first_cylinder": 0, "last_cylinder": 9, "blocks_per_track": 5})";
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {"{\n\"drive_file\": 1,\n\"cylinders\": ,\n}", "d.json:3: unexpected ','; expected"},
        {"[1]", "d.json: expected an object { ... }"},
        {R"({"drive_file": 2})", "d.json: not a simdisque drive file"},
        {"{\"drive_file\": 1, \"cylinders\": 4}", "d.json: no \"surfaces\""},
        {with(zone, ", \"colour\": 3"), "d.json: unknown key \"colour\""},
        {with(zone + "," + R"({"blocks_per_track": -4})"),
         "d.json: zones[1].blocks_per_track: expected a whole number in 0..4294967295"},
        {with(R"({"spares": 1.5})"), "d.json: zones[0].spares: expected a whole number"},
        {with(zone, R"(, "mapping": "spiral")"),
         "d.json: mapping: expected one of conventional, serpentine, serpentine_disk"},
        {with(zone, R"(, "cache": {"segments": true})"),
         "d.json: cache.segments: expected a whole number"},
        {with(zone, R"(, "overheads": {"read_hit_after_read_ms": "fast"})"),
         "d.json: overheads.read_hit_after_read_ms: expected a number"},
        {with(R"({"defects": [[1, 2, 3]]})"), "d.json: zones[0].defects[0]: expected a pair"},
        {with(zone, R"(, "seek": {"kind": "formula", "formula": "cubic:1"})"),
         "d.json: seek.formula: "},
        {with(zone, R"(, "seek": {"table_ms": [[2, 1], [2, 3]]})"),
         "d.json: seek.table_ms[1]: expected distances rising from 1"},
        {with(zone, R"(, "rpm": 1e999)"), "d.json: number overflow parsing '1e999'"},
        {"{\"drive_file\": 1, \"x\": " + std::string(40, '[') + std::string(40, ']') + "}",
         "d.json: arrays and objects nested more than 16 deep"},
        // A key given twice, whose first value the JSON library dropped without a word.
        {with(zone, R"(, "rpm": 5400, "rpm": 7200)"),
         "d.json: the key \"rpm\" is given twice in one object"},
        {with(R"({"first_cylinder": 0, "last_cylinder": 9, "last_cylinder": 3})"),
         "d.json: the key \"last_cylinder\" is given twice in one object"},
    };
    for (const Case& c : cases) {
        const std::string message = refusal([&] { modelled::read_drive_json(c.text, "d.json"); });
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << "\n  gives: " << message;
    }
}

TEST(drive_load, a_disk_value_is_a_preset_or_a_path_by_its_extension) {
    for (const char* file : {"a/b", "x.json", "./cheetah9lp", "drive.parv"})
        EXPECT_TRUE(modelled::names_a_file(file)) << file;
    for (const char* name : {"cheetah9lp", "hp97560", "ATLAS_III"})
        EXPECT_FALSE(modelled::names_a_file(name)) << name;
    EXPECT_TRUE(modelled::is_drive_preset("Cheetah9LP"));
    EXPECT_FALSE(modelled::is_drive_preset("hp97560"));
    EXPECT_FALSE(modelled::is_drive_preset("hp97560_like"));
    EXPECT_EQ(refusal([] { modelled::load_drive("hp97560_like", built); }),
              "--disk \"hp97560_like\": no such preset (hp97560, ostep, dec_rz26, hp_c2247a, "
              "hp_c2490a, st41601n, cheetah4lp, cheetah9lp, barracuda, atlas_iii)");
    EXPECT_EQ(refusal([] { modelled::load_drive("drive.txt", built); }),
              "--disk \"drive.txt\": a drive file is read by its extension: .parv or .diskspecs "
              "(DiskSim's), .json (simdisque-lab drive show --format json)");
    EXPECT_EQ(refusal([] { modelled::load_drive("nowhere/x.json", built); }),
              "nowhere/x.json: cannot be opened");
    EXPECT_NE(refusal([] {
                  modelled::load_drive("barracuda", {});
              }).find("its drive file barracuda.json is in none of the folders"),
              std::string::npos);
}

TEST(drive_load, every_key_of_the_drive_file_is_documented) {
    std::ifstream in(LAB_MD);
    std::stringstream doc;
    doc << in.rdbuf();
    const std::string lab = doc.str();
    ASSERT_FALSE(lab.empty());
    const nlohmann::json j = nlohmann::json::parse(
        modelled::drive_file_json(modelled::load_drive("cheetah9lp", built).drive));
    std::vector<std::string> missing;
    const std::function<void(const nlohmann::json&)> keys = [&](const nlohmann::json& v) {
        if (v.is_array() && !v.empty()) keys(v.front());
        if (!v.is_object()) return;
        for (const auto& [k, item] : v.items()) {
            if (lab.find("`" + k + "`") == std::string::npos) missing.push_back(k);
            keys(item);
        }
    };
    keys(j);
    std::string names;
    for (const std::string& k : missing)
        names += k + " ";
    EXPECT_EQ(names, "");
}

} // namespace
