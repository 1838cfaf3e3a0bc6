// DiskSim's parameter files and the drive read from them under libFuzzer: the input is one
// or more files set apart by lines "%%" (the first read as top.parv, the others as f1, f2,
// ... that it may source or name as its seek table). Whatever the bytes, the reading
// either refuses them with BadInput, a line long, or gives a drive, which, when a run
// takes it, serves a few requests in finite times of 0 ms or more; it never ends in a
// crash, a hang or an unbounded allocation.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "model/disksim_params.h"
#include "model/drive_file.h"
#include "model/reading.h"
#include "tests/fuzz/run_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> files;
    size_t from = 0;
    for (int n = 0;; ++n) {
        const size_t at = all.find("\n%%\n", from);
        files[n == 0 ? "top.parv" : "f" + std::to_string(n)] = all.substr(from, at - from);
        if (at == std::string::npos) break;
        from = at + 4;
    }
    const model::disksim::FileReader read = [&](const std::string& path, size_t limit,
                                                std::string& text, std::string& why) {
        const auto it = files.find(path);
        if (it == files.end() || it->second.size() > limit) {
            why = "cannot be opened";
            return false;
        }
        text = it->second;
        return true;
    };
    for (const bool with_bus : {true, false}) {
        try {
            const model::disksim::Document doc =
                model::disksim::parse_params(files["top.parv"], "top.parv", read);
            const model::DriveReading r = model::drive_of(doc, with_bus, read);
            if (r.drive.zones.empty()) std::abort();
            run_accepted_drive(r.drive);
        } catch (const model::BadInput& e) {
            if (std::string(e.what()).size() > 600) std::abort();
        }
    }
    return 0;
}
