// Our drive file (simdisque-lab drive show --format json) under libFuzzer: whatever the
// bytes, it is refused with BadInput, a line long, or read into a drive that writes out
// and reads back to the same text and, when a run takes it, serves a few requests in
// finite times of 0 ms or more.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/reading.h"
#include "modelled/drive_load.h"
#include "tests/fuzz/run_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const model::Drive d = lab::modelled::read_drive_json(text, "fuzz.json");
        const std::string written = lab::modelled::drive_file_json(d);
        if (lab::modelled::drive_file_json(lab::modelled::read_drive_json(written, "again")) !=
            written)
            std::abort();
        run_accepted_drive(d);
    } catch (const model::BadInput& e) {
        if (std::string(e.what()).size() > 600) std::abort();
    }
    return 0;
}
