// The disk's fields as every front end shows them, one row each: the option that sets it,
// its key in the JSON and in the Python dict, its unit, its words in the disk line and its
// help. simdisque-lab's disk line, its JSON (and an exercise's), the Python module's dict and
// the options' help are written from these rows, in their order; a field added to the disk
// is one row here.
//
// Where the arm stands at t = 0 is not a row: it is shown only when it was placed, in words
// of its own ("arm on cylinder 40 going down").
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/disk.h"

namespace model {

struct DiskField {
    enum class Kind : uint8_t { count, decimal, seek };

    const char* option;   // "--overhead"
    const char* value;    // the option's value in the help ("MS")
    const char* json_key; // "overhead_ms"
    const char* key;      // the Python dict's key: "overhead"
    const char* unit;     // "ms", "sectors", "rpm"; "" for a count of itself
    const char* words;    // the disk line's words, '#' where the value goes: "overhead # ms"
    const char* help;     // the option's help
    Kind kind;
    uint32_t Disk::*count = nullptr; // for a count
    double Disk::*decimal = nullptr; // for a decimal
};

std::span<const DiskField> disk_fields();
// The field of that option ("--rpm"); null when none.
const DiskField* find_disk_field(std::string_view option);

// The field's value as every output writes it: a count in digits, a decimal as the shortest
// decimal that reads back, the seek curve in its option's form.
std::string field_value(const DiskField& f, const Disk& d);
// Its piece of the disk line: "1962 cylinders", "overhead 0 ms".
std::string field_words(const DiskField& f, const Disk& d);

} // namespace model
