/*
 * Checks options as typed and turns them into a Plan, stopping at the first fault. make_plan
 * resets the plan, then read_source settles which kind of run it is and refuses options that do
 * not go together, before most values are read. The general options follow, then exactly one of
 * read_textbook_queue, read_exercise or read_disk, and last the stop and the output files. The
 * order counts: the disk's ranges depend on the clock, and the stop and the handout depend on the
 * source and the exercise's size. Every reader returns a message or nothing, so a result that
 * tests true is a fault, and the plan may then be partly filled.
 */
#include "faithful/plan.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <cstdio>
#include <string_view>

#include "engine/fichier_requetes.h"
#include "cli/messages.h"
#include "faithful/numbers.h"
#include "text/case.h"
#include "text/number.h"

namespace lab {

namespace {

using Fault = std::optional<std::string>;

constexpr int64_t max_32_bits = INT32_MAX;

// Tells presence only: a flag such as --answers is in the map with an empty text and still counts
// as given.
bool given(const Options& o, const char* name) {
    return o.count(name) != 0;
}

std::string range(int64_t min, int64_t max) {
    return std::to_string(min) + ".." + std::to_string(max);
}

// A whole number within min..max.
Fault whole(const std::string& name, const std::string& text, int64_t min, int64_t max,
            int64_t& v) {
    // A text that is no whole number and a number too large for 64 bits get different messages;
    // the second joins the range message. Callers use v only when no fault comes back.
    const text::NumberRead r = text::read_whole(text, v);
    if (r == text::NumberRead::not_a_number || r == text::NumberRead::not_whole)
        return name + ": \"" + shortened(text) +
               "\" is not a whole number (decimal digits with an optional sign and exponent: "
               "200, +200, 2e2)";
    if (r == text::NumberRead::out_of_range || v < min || v > max)
        return name + ": " + shortened(text) + " is out of range (" + range(min, max) + ")";
    return std::nullopt;
}

// Milliseconds in ticks: whole on the faithful clock, with at most one decimal on the
// wide one; the ticks within min..max.
Fault milliseconds(const std::string& name, const std::string& text, Clock c, int64_t min,
                   int64_t max, int64_t& ticks) {
    // min and max are ticks, but this clock takes whole milliseconds, so the bounds are divided by
    // ten, toward zero. With 32767 ticks the largest value is 3276 ms, stored as 32760, which
    // still fits 16 bits.
    if (c == Clock::faithful) {
        int64_t ms = 0;
        const text::NumberRead r = text::read_whole(text, ms);
        if (r == text::NumberRead::not_a_number || r == text::NumberRead::not_whole)
            return name + ": \"" + shortened(text) +
                   "\" is not a whole number of milliseconds (--clock wide takes one decimal)";
        if (r == text::NumberRead::out_of_range || ms < min / 10 || ms > max / 10)
            return name + ": " + shortened(text) + " ms is out of range (" +
                   range(min / 10, max / 10) +
                   " ms: ten times it is stored in 16 bits; --clock wide takes more)";
        ticks = ms * 10;
        return std::nullopt;
    }
    // Reading with one decimal gives tenths of a millisecond, which are ticks already: "0.5" gives
    // 5 and "12" gives 120.
    const text::NumberRead r = text::read_fixed(text, 1, ticks);
    if (r == text::NumberRead::not_a_number || r == text::NumberRead::not_whole)
        return name + ": \"" + shortened(text) +
               "\" is not a number of milliseconds with at most one decimal (\"12\", \"0.5\")";
    if (r == text::NumberRead::out_of_range || ticks < min || ticks > max)
        return name + ": " + shortened(text) + " ms is out of range (" + ticks_as_ms(min) + ".." +
               ticks_as_ms(max) + " ms)";
    return std::nullopt;
}

// The largest --cylinder-time and its most decimals: a thousand seconds a cylinder, to the
// microsecond, so that a queue's times are exact products in 64-bit pieces.
constexpr int64_t max_cylinder_ms = 1000000;
constexpr int max_cylinder_decimals = 3;

// "6", "0.5", "6.125": milliseconds a cylinder, more than 0, kept exactly.
Fault read_cylinder_time(const std::string& text, CylinderTime& t) {
    const std::string expected = "--cylinder-time: \"" + shortened(text) +
                                 "\" is not a number of milliseconds (decimal digits, at most " +
                                 std::to_string(max_cylinder_decimals) +
                                 " after a point: \"6\", \"0.5\")";
    // The value is held as an integer count of thousandths, "6.125" as 6125, so no binary rounding
    // enters.
    int64_t thousandths = 0;
    const text::NumberRead r = text::read_fixed(text, max_cylinder_decimals, thousandths);
    if (r == text::NumberRead::not_a_number || r == text::NumberRead::not_whole) return expected;
    if (r == text::NumberRead::out_of_range || thousandths <= 0 ||
        thousandths > max_cylinder_ms * 1000)
        return "--cylinder-time: " + shortened(text) +
               " ms is out of range (more than 0, at most " + std::to_string(max_cylinder_ms) +
               " ms)";
    // The places as typed ("0.50" keeps two); with an exponent, the fewest that hold it.
    int decimals = 0;
    // "0.50" has its point at index 1 of 4 characters, which leaves 2 places. "5e-1" has no places
    // to count: its 500 thousandths lose two zeros, and 1 place remains.
    if (text.find_first_of("eE") == std::string::npos) {
        const size_t point = text.find('.');
        decimals = point == std::string::npos
                       ? 0
                       : std::min(max_cylinder_decimals, static_cast<int>(text.size() - point - 1));
    } else {
        decimals = max_cylinder_decimals;
        for (int64_t u = thousandths; decimals > 0 && u % 10 == 0; u /= 10)
            --decimals;
    }
    // Scales the thousandths down to the places kept: 500 with 2 places becomes 50, read as 0.50.
    // The digits dropped are zeros, so the division is exact.
    int64_t units = thousandths;
    for (int i = decimals; i < max_cylinder_decimals; ++i)
        units /= 10;
    t = {units, decimals};
    return std::nullopt;
}

// The index of text among choices, or the fault naming them.
Fault one_of(const std::string& name, const std::string& text,
             std::initializer_list<const char*> choices, size_t& index) {
    // The index follows the order of the list at the call, and callers give it its meaning, so
    // reordering a list there changes what is chosen. The comparison is exact, case included.
    index = 0;
    for (const char* c : choices) {
        if (text == c) return std::nullopt;
        ++index;
    }
    std::string list;
    for (const char* c : choices)
        list += (list.empty() ? "" : ", ") + std::string(c);
    return name + ": \"" + shortened(text) + "\" is not one of " + list;
}

// "all", in any case as the names are.
bool is_all(std::string_view name) {
    return text::same_ignoring_case(name, "all");
}

// "--policies fifo,look" in that order, or "all" for every policy.
Fault read_policies(const std::string& text, std::vector<const politique_de<int64_t>*>& list) {
    // The list arrives holding the default policies, which a typed list replaces rather than
    // extends.
    list.clear();
    if (is_all(text)) {
        // These are pointers to the table's own entries, not copies, because policy_entries later
        // computes each one's index from its address.
        for (const auto& p : D_POLITIQUES<int64_t>())
            list.push_back(&p);
        return std::nullopt;
    }
    size_t begin = 0;
    for (;;) {
        const size_t comma = text.find(',', begin);
        // After the last comma, find gives npos, and the large count that results makes substr
        // take the rest of the text.
        const std::string name = text.substr(begin, comma - begin);
        const politique_de<int64_t>* p = D_POLITIQUE<int64_t>(name);
        // A lone "all" was handled above, so here it stands beside other names, as in "fifo,all".
        if (is_all(name)) return std::string("--policies: \"all\" stands alone");
        if (!p) {
            std::string known;
            for (const auto& q : D_POLITIQUES<int64_t>())
                known += (known.empty() ? "" : ", ") + std::string(q.nom);
            return "--policies: \"" + shortened(name) + "\" is not a policy (" + known +
                   ", or all; fcfs, sstf, cscan, clook, sptf and satf are accepted too)";
        }
        // Entries are compared, not spellings, so two accepted names of one policy also count as a
        // repeat.
        if (std::find(list.begin(), list.end(), p) != list.end())
            return "--policies: " + std::string(p->nom) + " is listed twice";
        list.push_back(p);
        if (comma == std::string::npos) return std::nullopt;
        begin = comma + 1;
    }
}

// "T,S": two whole numbers within min..max, the track not 0.
Fault read_start(const std::string& text, int64_t min, int64_t max, int64_t& track,
                 int64_t& sector) {
    const size_t comma = text.find(',');
    const std::string expected = "--start: expected T,S, two whole numbers within " +
                                 range(min, max) + ", got \"" + shortened(text) + "\"";
    if (comma == std::string::npos) return expected;
    // The messages of whole are dropped in favour of the one that shows the T,S form. The text is
    // cut at its first comma only, so "1,2,3" leaves "2,3" as the sector and is refused.
    if (whole("--start", text.substr(0, comma), min, max, track) ||
        whole("--start", text.substr(comma + 1), min, max, sector))
        return expected;
    // The range may span 0 when negative tracks are allowed, so 0 is excluded apart.
    if (track == 0) return std::string("--start: the start track must not be 0");
    return std::nullopt;
}

// "98,183,37": whole numbers separated by commas, nothing else.
Fault read_queue(const std::string& text, int64_t cylinders, std::vector<int64_t>& queue) {
    // Each field between commas is an entry, even an empty one, so that the entry number in a
    // message matches what was typed.
    queue.clear();
    size_t begin = 0;
    for (int entry = 1;; ++entry) {
        const size_t comma = text.find(',', begin);
        const std::string field = text.substr(begin, comma - begin);
        int64_t c = 0;
        const text::NumberRead r = text::read_whole(field, c);
        if (r == text::NumberRead::not_a_number || r == text::NumberRead::not_whole)
            return "--queue: \"" + shortened(text) +
                   "\" is not a comma-separated list of whole numbers (entry " +
                   std::to_string(entry) + " is \"" + shortened(field) + "\")";
        if (r == text::NumberRead::out_of_range || c < 0 || c >= cylinders)
            return "--queue: cylinder " + shortened(field) + " (entry " + std::to_string(entry) +
                   ") is outside the disk's cylinders 0.." + std::to_string(cylinders - 1);
        queue.push_back(c);
        if (comma == std::string::npos) return std::nullopt;
        begin = comma + 1;
    }
}

// The longest entry a queue file may hold: a cylinder has at most ten digits, so that a
// longer entry is refused where it stands, whatever follows it, and a file of no
// separators (/dev/zero) is refused at its first characters instead of filling the memory.
constexpr size_t longest_entry = 64;

// One leading sign is allowed, but a sign alone is not a number.
bool all_digits(std::string_view s) {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The entries of a queue file, read as they come: cylinders separated by commas, blanks or
// line ends, as --queue checks them. Throws what the stream's buffer throws on a read error.
Fault read_queue_entries(std::streambuf& in, const std::string& name, int64_t cylinders,
                         std::vector<int64_t>& queue) {
    using Traits = std::char_traits<char>;
    // Kept as an int, like c below, so that the end of the input stays distinct from every
    // character a file can hold.
    const int end = Traits::eof();
    const auto blank = [](int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    int64_t entry = 0, line = 1;
    bool comma = false; // an entry must follow
    std::string field;
    int c = in.sgetc();
    for (;;) {
        while (c != end && blank(c)) {
            // Adds 1 for a line end and 0 for another blank, so that messages can name the line.
            line += c == '\n';
            c = in.snextc();
        }
        // The input may end after an entry or before the first one, but not after a comma: "98,"
        // goes on to read an empty entry instead of ending quietly.
        if (c == end && !comma) return std::nullopt;
        field.clear();
        bool longer = false;
        while (c != end && !blank(c) && c != ',') {
            // Tested before the character is added, so an entry of exactly 64 characters is still
            // read whole and the 65th stops it.
            if (field.size() == longest_entry) {
                longer = true;
                break;
            }
            field += static_cast<char>(c);
            c = in.snextc();
        }
        ++entry;
        const std::string where =
            " (entry " + std::to_string(entry) + ", line " + std::to_string(line) + ")";
        const std::string shown =
            longer ? cut(field) + " (more than " + std::to_string(longest_entry) + " characters)"
                   : shortened(field);
        int64_t v = 0;
        // A cut entry is never converted. Its first 64 characters decide the message: all digits
        // means a number too large, anything else means no number.
        const nombre_lu r =
            longer ? (all_digits(field) ? nombre_lu::trop_grand : nombre_lu::pas_un_nombre)
                   : F_ENTIER(field, v);
        if (r == nombre_lu::pas_un_nombre)
            return name + ": \"" + shown + "\"" + where +
                   " is not a whole number; cylinders are separated by commas, blanks or line ends";
        if (r == nombre_lu::trop_grand || v < 0 || v >= cylinders)
            return name + ": cylinder " + shown + where + " is outside the disk's cylinders 0.." +
                   std::to_string(cylinders - 1);
        queue.push_back(v);
        // Looks for a comma on the entry's own line. A line end is left for the top of the loop,
        // which counts it. So "98 , 37" and "98 37" both give two entries, while a comma that
        // opens the next line meets an empty entry.
        while (c != end && blank(c) && c != '\n')
            c = in.snextc();
        comma = c == ',';
        if (comma) c = in.snextc();
    }
}

// A queue file, or the standard input for "-".
Fault read_queue_file(const std::string& path, int64_t cylinders, std::vector<int64_t>& queue) {
    const std::string name = "--queue-file: " + (path == "-" ? "standard input" : path);
    queue.clear();
    std::ifstream f;
    if (path != "-") {
        f.open(path, std::ios::binary);
        if (!f) return name + ": cannot read (" + std::strerror(errno) + ")";
    }
    // Reads from the buffer directly, without the stream's formatted input, so that an exception
    // from the buffer reaches the catch below instead of becoming a state bit.
    std::streambuf& in = path == "-" ? *std::cin.rdbuf() : *f.rdbuf();
    Fault e;
    // Cleared first so that an error left by an earlier call is not reported as this one's; if
    // nothing sets it, the message falls back to EIO.
    errno = 0;
    try {
        e = read_queue_entries(in, name, cylinders, queue);
    } catch (const std::exception&) {
        // A file buffer that cannot read (a folder) throws where a stream sets its bad bit.
        return name + ": cannot read (" + std::strerror(errno != 0 ? errno : EIO) + ")";
    }
    if (e) return e;
    // The standard input reads through C's: a closed one fails there, not as an end.
    if (path == "-" && std::ferror(stdin)) return name + ": cannot read";
    // Blanks alone end the reading without a fault, so an empty list has to be refused here.
    if (queue.empty()) return name + ": holds no cylinder";
    return std::nullopt;
}

// What the textbook modes set themselves and so refuse from the command line.
constexpr const char* disk_options[] = {"--tracks",         "--sectors",    "--start",
                                        "--rotation",       "--track-time", "--sector-time",
                                        "--scan-direction", "--defaults",   "FILE"};

// Works almost wholly on which options are present, so that a bad combination is reported before a
// bad number. It also fixes p.from, on which the later readers branch.
Fault read_source(const Options& o, Plan& p) {
    const bool queue = given(o, "--queue") || given(o, "--queue-file");
    const bool exercise = given(o, "--exercise");
    if (given(o, "--queue") && given(o, "--queue-file"))
        return std::string("--queue and --queue-file exclude each other");
    if (queue && exercise)
        return std::string(given(o, "--queue") ? "--queue" : "--queue-file") +
               " and --exercise exclude each other";
    if (given(o, "--defaults") && given(o, "FILE"))
        return std::string("--defaults and FILE exclude each other");
    // The option that sets the mode, spelled for the messages below; null when the run has a disk
    // of its own to describe.
    const char* const mode = given(o, "--queue")        ? "--queue"
                             : given(o, "--queue-file") ? "--queue-file"
                             : exercise                 ? "--exercise"
                                                        : nullptr;
    if (mode) {
        for (const char* name : disk_options)
            if (given(o, name))
                return std::string(mode) + " sets the disk itself: " +
                       (std::string(name) == "FILE" ? "a request file" : name) +
                       " cannot be used with it";
        // Repeating what the mode imposes is accepted, such as --clock wide with --queue. The raw
        // text is compared because the clock is not read yet, so a misspelled clock gets this
        // message too.
        if (given(o, "--clock") && o.at("--clock") != "wide")
            return std::string(mode) + " runs on the wide clock: --clock " +
                   shortened(o.at("--clock")) + " cannot be used with it";
        if (given(o, "--order") && o.at("--order") != "file")
            return std::string(mode) + " keeps the queue's order: --order " +
                   shortened(o.at("--order")) + " cannot be used with it";
    }
    for (const char* name : {"--head", "--direction", "--previous"})
        if (given(o, name) && !queue) return std::string(name) + " needs --queue";
    if (given(o, "--cylinders") && !queue && !exercise)
        return std::string("--cylinders needs --queue or --exercise");
    for (const char* name : {"--size", "--answers"})
        if (given(o, name) && !exercise) return std::string(name) + " needs --exercise";
    if (given(o, "--direction") && given(o, "--previous"))
        return std::string("--direction and --previous exclude each other");
    // With an exercise, --steps is accepted only beside --answers, since the steps are part of the
    // answer.
    if (given(o, "--steps") && !queue && !(exercise && given(o, "--answers")))
        return std::string("--steps gives a queue's schedule step by step: it needs --queue, "
                           "or --exercise with --answers");
    if (given(o, "--cylinder-time") && !queue && !exercise)
        return std::string("--cylinder-time gives a queue's times: it needs --queue, --queue-file "
                           "or --exercise");
    if (given(o, "--handout") && !exercise)
        return std::string("--handout prints an exercise: it needs --exercise");
    if (exercise && o.count("--format") && o.at("--format") == "csv")
        return std::string("--exercise prints a table or JSON, not csv");

    // The exclusions above leave at most one of these true. With none given, the source is a
    // request file, and p.file keeps the plan's own default unless FILE is given.
    p.from = queue                    ? Source::queue
             : exercise               ? Source::exercise
             : given(o, "--defaults") ? Source::defaults
                                      : Source::file;
    if (given(o, "FILE")) p.file = o.at("FILE");
    p.steps = given(o, "--steps");
    return std::nullopt;
}

// An option that is absent leaves its field at the plan's default. The clock must be settled
// before this call, since it decides the ranges.
Fault read_disk(const Options& o, Plan& p) {
    const bool faithful = p.ticks == Clock::faithful;
    // The faithful clock accepts the whole range of 16 bits, negative values included; the wide
    // one needs counts from 1 up to 31 bits.
    const int64_t min = faithful ? INT16_MIN : 1, max = faithful ? INT16_MAX : max_32_bits;
    DiskSettings& d = p.disk;
    for (const auto& [name, field] :
         {std::pair{"--tracks", &d.tracks}, std::pair{"--sectors", &d.sectors}}) {
        if (!given(o, name)) continue;
        if (auto e = whole(name, o.at(name), min, max, *field)) return e;
        // The disk form refuses 0; negative counts are stored as typed.
        if (*field == 0) return std::string(name) + ": must not be 0";
    }
    if (given(o, "--start")) {
        // Even on the wide clock a start may be negative, hence off the disk: this is no fault
        // here, and start_warning words a warning for it.
        const int64_t min_start = faithful ? INT16_MIN : INT32_MIN;
        if (auto e = read_start(o.at("--start"), min_start, max, d.start_track, d.start_sector))
            return e;
    }
    for (const auto& [name, field] :
         {std::pair{"--rotation", &d.rotation}, std::pair{"--scan-direction", &d.scan_direction}}) {
        if (!given(o, name)) continue;
        // The range -1..1 still lets 0 through, so it is tested apart, and both cases share one
        // message.
        if (whole(name, o.at(name), -1, 1, *field) || *field == 0)
            return std::string(name) + ": must be 1 or -1, not \"" + shortened(o.at(name)) + "\"";
    }
    // The faithful clock stores times as typed (negative ones too) in 16 bits; the wide
    // clock refuses negative times, with which a move would never come, and keeps a
    // move within 31 bits, so that a sweep over every track fits its 64-bit ticks.
    const int64_t min_time = faithful ? INT16_MIN : 0,
                  max_time = faithful ? INT16_MAX : max_32_bits;
    // The bounds are in ticks, and milliseconds does the conversion: on the wide clock "0.5"
    // stores 5.
    for (const auto& [name, field] :
         {std::pair{"--track-time", &d.track_ticks}, std::pair{"--sector-time", &d.sector_ticks}}) {
        if (!given(o, name)) continue;
        if (auto e = milliseconds(name, o.at(name), p.ticks, min_time, max_time, *field)) return e;
    }
    return std::nullopt;
}

// The disk's size is read first because the head, the queue and --previous are all checked against
// it. set_textbook_disk comes last because it uses the head's cylinder and the direction found
// here.
Fault read_textbook_queue(const Options& o, Plan& p) {
    int64_t cylinders = 200;
    if (given(o, "--cylinders"))
        if (auto e = whole("--cylinders", o.at("--cylinders"), 1, max_32_bits, cylinders)) return e;
    const std::string bounds = "0.." + std::to_string(cylinders - 1);
    // The head has no default for a queue: its place changes every figure of the result.
    if (!given(o, "--head"))
        return std::string(given(o, "--queue") ? "--queue" : "--queue-file") +
               " needs --head H, the head's cylinder";
    if (auto e = whole("--head", o.at("--head"), 0, cylinders - 1, p.head_cylinder))
        return "--head: " + shortened(o.at("--head")) + " is not a cylinder of the disk (" +
               bounds + ")";
    // read_source has refused both forms together, so exactly one of them is present here.
    if (given(o, "--queue-file")) {
        p.queue_file = o.at("--queue-file");
        if (auto e = read_queue_file(p.queue_file, cylinders, p.queue)) return e;
    } else if (auto e = read_queue(o.at("--queue"), cylinders, p.queue)) {
        return e;
    }
    // Up unless --direction or --previous says otherwise; those two exclude each other, so neither
    // can overwrite the other's choice.
    int64_t direction = 1;
    if (given(o, "--direction")) {
        size_t choice = 0;
        if (auto e = one_of("--direction", o.at("--direction"), {"up", "down"}, choice)) return e;
        direction = choice == 0 ? 1 : -1;
    }
    if (given(o, "--previous")) {
        int64_t previous = 0;
        if (whole("--previous", o.at("--previous"), 0, cylinders - 1, previous))
            return "--previous: " + shortened(o.at("--previous")) +
                   " is not a cylinder of the disk (" + bounds + ")";
        // With the head on 53, a previous 40 means up and a previous 60 means down; an equal one
        // would fall to down by accident of the comparison.
        if (previous == p.head_cylinder)
            return "--previous: " + o.at("--previous") +
                   " is the head's own cylinder, which gives no direction";
        // Coming from below, the head is moving up.
        direction = previous < p.head_cylinder ? 1 : -1;
    }
    set_textbook_disk(p, cylinders, direction);
    return std::nullopt;
}

// The largest exercise the generator poses.
constexpr int64_t max_exercise_size = 10000;
constexpr int64_t max_handout_size = 200;

Fault read_exercise(const Options& o, Plan& p) {
    int64_t seed = 0;
    // The seed is read as a signed number, so it stops at the largest 64-bit signed value and the
    // conversion below loses nothing.
    if (auto e = whole("--exercise", o.at("--exercise"), 0, INT64_MAX, seed)) return e;
    p.seed = static_cast<uint64_t>(seed);
    int64_t cylinders = 200;
    // At least 2 cylinders: one for the head and a different one for a request.
    if (given(o, "--cylinders"))
        if (auto e = whole("--cylinders", o.at("--cylinders"), 2, max_32_bits, cylinders)) return e;
    if (given(o, "--size")) {
        // The head's cylinder is taken out of the count: a disk of 50 cylinders allows sizes
        // 1..49.
        const int64_t max = std::min(max_exercise_size, cylinders - 1);
        if (whole("--size", o.at("--size"), 1, max, p.exercise_size))
            return "--size: " + shortened(o.at("--size")) + " is out of range (1.." +
                   std::to_string(max) +
                   ": the queue's cylinders are distinct and differ from the head's, at most " +
                   std::to_string(max_exercise_size) + ")";
    } else if (p.exercise_size > cylinders - 1) {
        // The default size is lowered without a message to fit a small disk, whereas a typed size
        // that does not fit is refused above.
        p.exercise_size = cylinders - 1;
    }
    p.answers = given(o, "--answers");
    // Direction 1 is up. --head is refused for an exercise, so the head's cylinder still has the
    // plan's default at this point.
    set_textbook_disk(p, cylinders, 1);
    return std::nullopt;
}

// Needs p.ticks in its final state, so it runs after the textbook modes have set the wide clock.
Fault read_stop(const Options& o, Plan& p) {
    if (p.ticks == Clock::faithful) {
        if (given(o, "--max-ms"))
            return std::string("--max-ms needs the wide clock (--clock wide, or --queue)");
        return std::nullopt;
    }
    // A queue always ends (every request is on the disk and due at 0) after at most a few
    // sweeps of its cylinders, in a few stretches each: an hour of moves would cut a queue
    // of more than 36 million cylinders short.
    if (p.from != Source::queue && p.from != Source::exercise)
        p.stop_tick = default_wide_stop_ms * 10;
    if (given(o, "--max-ms")) {
        int64_t ticks = 0;
        // The bounds are in ticks, so the smallest stop is 0.1 ms; 0 is refused.
        if (auto e = milliseconds("--max-ms", o.at("--max-ms"), Clock::wide, 1, INT64_MAX, ticks))
            return e;
        p.stop_tick = ticks;
    }
    return std::nullopt;
}

// Runs last because it relies on p.from and on the exercise's size after it was fitted to the
// disk. It only records names: no file is opened here, so an unusable path shows up at writing
// time.
Fault read_path_files(const Options& o, Plan& p) {
    for (const char* name : {"--trace", "--chart"})
        if (given(o, name) && o.at(name).empty()) return std::string(name) + ": needs a file name";
    if (given(o, "--trace")) p.trace_file = o.at("--trace");
    if (given(o, "--chart")) p.chart_file = o.at("--chart");
    if (given(o, "--handout")) {
        if (o.at("--handout").empty()) return std::string("--handout: needs a file name");
        p.handout_file = o.at("--handout");
        // A handout is filled in by hand: past a few hundred requests it is no sheet for a
        // student, and a browser printing its tables takes gigabytes.
        if (p.exercise_size > max_handout_size)
            return "--handout: a handout holds at most " + std::to_string(max_handout_size) +
                   " requests, and the exercise has " + std::to_string(p.exercise_size) +
                   " (--size " + std::to_string(max_handout_size) + " or fewer)";
    }
    // The handout is not concerned by this test, as it is the exercise's own output.
    if (p.from == Source::exercise && p.paths_wanted())
        return std::string("--trace and --chart show a run; --exercise only poses one (run the "
                           "--queue command line it prints with --answers)");
    return std::nullopt;
}

} // namespace

// These entries must lie in the table that D_POLITIQUES gives, because policy_entries measures
// their distance from its start.
std::vector<const politique_de<int64_t>*> default_policies() {
    std::vector<const politique_de<int64_t>*> v;
    for (const auto& q : D_POLITIQUESFIDELES<int64_t>())
        v.push_back(&q);
    return v;
}

// Set p.head_cylinder before calling, since the start track is computed from it. Tracks count from
// 1 and cylinders from 0, so cylinder 53 is track 54. With a single sector per track, only the
// arm's movement tells the policies apart. The disk's values are listed by position, so reordering
// the fields of DiskSettings would put them in the wrong places.
void set_textbook_disk(Plan& p, int64_t cylinders, int64_t direction) {
    p.ticks = Clock::wide;
    p.file_order = true;
    p.positions = Numbering::cylinders;
    p.disk = {cylinders, 1, p.head_cylinder + 1, 0, 1, direction, 0, 0};
}

std::optional<std::string> make_plan(const Options& o, Plan& p) {
    // Starts from a fresh plan, so that one used before passes nothing on to this call.
    p = Plan{};
    p.policies = default_policies();
    if (auto e = read_source(o, p)) return e;
    size_t choice = 0;
    if (given(o, "--format")) {
        if (auto e = one_of("--format", o.at("--format"), {"table", "json", "csv"}, choice))
            return e;
        // The cast relies on Format listing table, json and csv in the order of the choices above:
        // "json" is index 1.
        p.output = static_cast<Format>(choice);
    }
    // Read before the disk, whose ranges depend on it. For a queue or an exercise only "wide" gets
    // this far, and set_textbook_disk sets the same clock again.
    if (given(o, "--clock")) {
        if (auto e = one_of("--clock", o.at("--clock"), {"faithful", "wide"}, choice)) return e;
        p.ticks = choice == 0 ? Clock::faithful : Clock::wide;
    }
    if (given(o, "--order")) {
        if (auto e = one_of("--order", o.at("--order"), {"entry", "file"}, choice)) return e;
        p.file_order = choice == 1;
    }
    if (given(o, "--policies"))
        if (auto e = read_policies(o.at("--policies"), p.policies)) return e;
    if (given(o, "--lang")) {
        if (auto e = one_of("--lang", o.at("--lang"), {"fr", "en"}, choice)) return e;
        p.lang = choice == 0 ? Language::fr : Language::en;
    }
    // Absent, the optional stays empty, and that is how the writers know to leave out the times in
    // milliseconds.
    if (given(o, "--cylinder-time")) {
        CylinderTime t;
        if (auto e = read_cylinder_time(o.at("--cylinder-time"), t)) return e;
        p.ms_per_cylinder = t;
    }

    // Exactly one of the three readers fills the disk, so disk options never mix with a textbook's
    // disk.
    if (p.from == Source::queue) {
        if (auto e = read_textbook_queue(o, p)) return e;
    } else if (p.from == Source::exercise) {
        if (auto e = read_exercise(o, p)) return e;
    } else if (auto e = read_disk(o, p)) {
        return e;
    }
    if (auto e = read_stop(o, p)) return e;
    return read_path_files(o, p);
}

// The plan holds entries of the 64-bit table. An entry's distance from the table's start is its
// index, and the same index is taken in the table for T: the third entry there gives own[2]. Both
// tables must therefore list the policies in the same order.
template <class T> std::vector<const politique_de<T>*> policy_entries(const Plan& p) {
    const auto wide = D_POLITIQUES<int64_t>();
    const auto own = D_POLITIQUES<T>();
    std::vector<const politique_de<T>*> v;
    for (const politique_de<int64_t>* q : p.policies)
        v.push_back(&own[static_cast<size_t>(q - wide.data())]);
    return v;
}

// The template's body is in this source file, so the two tick types used elsewhere are
// instantiated here; another type would fail at link time.
template std::vector<const politique_de<int16_t>*> policy_entries<int16_t>(const Plan&);
template std::vector<const politique_de<int64_t>*> policy_entries<int64_t>(const Plan&);

// Tracks run from 1 to d.tracks and sectors from 0 to d.sectors - 1. A start elsewhere gives a
// warning and not a fault, so the caller may still run the plan. With a negative number of tracks
// or sectors no start fits, and the warning is given whatever the start.
std::optional<std::string> start_warning(const Plan& p) {
    const DiskSettings& d = p.disk;
    if (d.start_track >= 1 && d.start_track <= d.tracks && d.start_sector >= 0 &&
        d.start_sector < d.sectors)
        return std::nullopt;
    return "warning: the head starts at " + std::to_string(d.start_track) + "," +
           std::to_string(d.start_sector) + ", off a disk of " + std::to_string(d.tracks) +
           " tracks of " + std::to_string(d.sectors) + " sectors; --start T,S sets it";
}

} // namespace lab
