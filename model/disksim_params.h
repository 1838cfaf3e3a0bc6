// DiskSim's parameter files read into a tree: the grammar of its libparam, nothing of what
// the parameters mean (model/drive_file.h reads a drive out of the tree).
//
// The grammar, as DiskSim 4.0 reads it
// - A file is a sequence of block definitions `TYPE NAME { NAME = VALUE, ... }`,
//   instantiations `instantiate [ NAMES ] as BLOCK` and topologies
//   `topology TYPE NAME [ CHILDREN ]`.
// - A parameter's name is one or more words joined by single blanks ("Segment size (in
//   blks)"); `[ NAME, NAME ] = VALUE` gives several names one value. A name given twice in
//   one block is refused.
// - A value is a whole number (decimal, or 0x hexadecimal), a decimal number (digits, a
//   point, digits, and an optional e+NN exponent), a word, a list `[ VALUE, ... ]`, a
//   block `TYPE { ... }`, a block definition `TYPE NAME { ... }` or a topology
//   `TYPE NAME [ ... ]`. A list holds ranges of words too: `disk2 .. disk5`.
// - A word is a run of characters other than blanks and `{}[],=;:?`; `#` starts a comment
//   that runs to the line's end. `source FILE` anywhere stands for FILE's whole text, FILE
//   taken relative to the folder of the file that names it.
// - A block definition whose TYPE names a block defined before it takes that block's
//   parameters, its own given first; a second definition of a NAME is ignored (with a
//   warning), as DiskSim does.
//
// Bounds, so that no input can take the machine's memory or its stack: a file's size, the
// bytes of all files read together, the depth of sources (DiskSim's 32) and of nesting,
// a list's length and the values of the whole tree. A file that sources one of the files
// it is being read from is refused as a cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace model::disksim {

inline constexpr size_t max_file_bytes = 4u << 20;
inline constexpr size_t max_total_bytes = 16u << 20;
inline constexpr unsigned max_source_depth = 32;
inline constexpr unsigned max_nesting = 64;
inline constexpr size_t max_list_items = 1u << 20;
inline constexpr size_t max_values = 1u << 21;

// Where a piece of the tree was written: the file (an index into Document::files) and its
// line, counted from 1.
struct Place {
    uint32_t file = 0;
    uint32_t line = 0;
};

struct Block;
struct Topology;

struct Value {
    enum class Kind : uint8_t { whole, decimal, word, list, block, topology };
    Kind kind = Kind::word;
    std::string text;  // whole, decimal, word: as written
    int64_t whole = 0; // whole
    double number = 0; // whole and decimal
    std::vector<Value> items;
    std::shared_ptr<const Block> block;       // block
    std::shared_ptr<const Topology> topology; // topology
    Place place;

    bool is_number() const { return kind == Kind::whole || kind == Kind::decimal; }
};

struct Param {
    std::string name;
    Value value;
    Place place;
};

struct Block {
    std::string type;
    std::string name; // empty for a block given as a value without a name
    std::vector<Param> params;
    Place place;

    // The parameter of that name, exactly as written (names are case-sensitive); null
    // when the block has none.
    const Param* find(std::string_view param) const;
};

struct Topology {
    std::string type;
    std::string name;
    std::vector<Topology> children;
    Place place;
};

struct Instance {
    std::vector<std::string> names; // the instances made ("disk0")
    std::string source_block;       // the block they are made from
    Place place;
};

struct Document {
    std::vector<std::string> files; // the file read first, then each one sourced, as named
    std::vector<Block> blocks;      // the block definitions at the top, in order
    std::vector<Instance> instances;
    std::vector<Topology> topologies;
    std::vector<std::string> warnings; // "FILE:LINE: ..." for what DiskSim only warns of
    std::unordered_map<std::string, size_t> by_name; // blocks' positions, by name

    // "FILE:LINE".
    std::string where(const Place& place) const;
    // The top block of that name; null when there is none.
    const Block* find_block(std::string_view name) const;
};

// Reads a file whole: true with its bytes in text, or false with why it could not
// (why is then "cannot be opened", "is more than 4 MiB", ...). It is handed the path as
// the parser formed it, and the bound of bytes it may return.
using FileReader =
    std::function<bool(const std::string& path, size_t limit, std::string& text, std::string& why)>;

// The reader of the machine's files.
FileReader files_on_disk();

// Parses the file at path, its sources read through files. Throws model::BadInput
// "FILE:LINE: what was expected, and what was found" for a malformed file, and naming the
// file for one that cannot be read, a cycle of sources or a bound passed.
Document read_params(const std::string& path, const FileReader& files = files_on_disk());

// Parses text as the file name (a source in it read through files, relative to name's
// folder).
Document parse_params(std::string_view text, const std::string& name,
                      const FileReader& files = files_on_disk());

} // namespace model::disksim
