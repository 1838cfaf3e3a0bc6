/*
 * Answers the lab page's questions on the modelled disk as JSON text: what there is to choose from
 * (presets, policies, bounds), and what one run of the policies gives. A run's request becomes an
 * options map and, beside it, the words of the same command; these make a plan, whose requests are
 * loaded and run, and the run's JSON and CSV are joined in one object. The page's bounds are
 * checked along the way, as soon as each count is known. A refusal is returned by fault or thrown,
 * and comes out in the same form either way. The request text passes through one fixed file name,
 * so two answers must not run at once in the same folder.
 */
#include "web/lab_modelled.h"

#include <cstdio>
#include <fstream>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "modelled/lab.h"
#include "modelled/output.h"
#include "model/disk_fields.h"
#include "model/number.h"
#include "model/policies.h"
#include "model/reading.h"
#include "text/case.h"
#include "text/json.h"
#include "web/faults.h"

namespace lab::page {

namespace {

using json = nlohmann::ordered_json;
namespace modelled = lab::modelled;

// The name the request text is run under, in the current folder, as the command's argv
// names it.
constexpr const char* request_file = "requests.txt";
// Given as the --requests value and as the path in the run's settings; the page gets the lines
// from the string that answer's callback fills, as the "csv" member.
constexpr const char* requests_csv = "requests.csv";
// The longest seek curve given whole; a longer one is sampled at as many distances.
constexpr uint64_t seek_points = 4096;

// The refusals a link of the modelled mode can meet, in French (web/faults.h): the options'
// numbers and words, the disk, the policies, the request lines and the page's bounds.
constexpr FrenchFault french_faults[] = {
    {R"re(^(--[a-z-]+) "(.*)": not a whole number \((.*)\)$)re",
     "$1 « $2 » : pas un nombre entier ($3)"},
    {R"re(^(--[a-z-]+) "(.*)": out of range \((.*)\)$)re", "$1 « $2 » : hors limites ($3)"},
    {R"re(^(--[a-z-]+) "(.*)": not a decimal number$)re", "$1 « $2 » : pas un nombre décimal"},
    {R"re(^--start-direction "(.*)": not up or down$)re",
     "--start-direction « $1 » : ni up ni down"},
    {R"re(^(--[a-z-]+) "(.*)": the rate "(.*)" is not a decimal number$)re",
     "$1 « $2 » : le débit « $3 » n'est pas un nombre décimal"},
    {R"re(^(--[a-z-]+) "(.*)": the rate must be more than 0$)re",
     "$1 « $2 » : le débit doit être supérieur à 0"},
    {R"re(^(--[a-z-]+) "(.*)": not an arrival process \((.*)\)$)re",
     "$1 « $2 » : pas un processus d'arrivées ($3)"},
    {R"re(^(--[a-z-]+) "(.*)": expected (poisson|constant):RATE, RATE in requests per second$)re",
     "$1 « $2 » : attendu $3:RATE, RATE en requêtes par seconde"},
    {R"re(^(--[a-z-]+) "(.*)": expected (.*)$)re", "$1 « $2 » : attendu $3"},
    {R"re(^--policies "(.*)": "(.*)" is not a policy$)re",
     "--policies « $1 » : « $2 » n'est pas une stratégie"},
    {R"re(^--policies "(.*)": (\S+) takes no parameter, not "(.*)"$)re",
     "--policies « $1 » : $2 ne prend pas de paramètre, pas « $3 »"},
    {R"re(^--policies "(.*)": (\S+) takes a whole number of 1 or more, not "(.*)"$)re",
     "--policies « $1 » : $2 prend un nombre entier de 1 ou plus, pas « $3 »"},
    {R"re(^--policies "(.*)": (\S+) takes a number of 0 or more, not "(.*)"$)re",
     "--policies « $1 » : $2 prend un nombre de 0 ou plus, pas « $3 »"},
    {R"re(^--seek "(.*)": (linear|curve) takes (\d+) numbers separated by commas \((.*)\), not "(.*)"$)re",
     "--seek « $1 » : $2 prend $3 nombres séparés par des virgules ($4), pas « $5 »"},
    {R"re(^--seek "(.*)": a seek is linear:A,B or curve:A,B,C,E,THETA, not "(.*)"$)re",
     "--seek « $1 » : une recherche est linear:A,B ou curve:A,B,C,E,THETA, pas « $2 »"},
    {R"re(^--seek "(.*)": the seek's numbers are decimals of 0 or more, not "(.*)" in "(.*)"$)re",
     "--seek « $1 » : les nombres de la recherche sont des décimaux de 0 ou plus, pas « $2 » "
     "dans « $3 »"},
    {R"re(^--policies "(.*)": (\d+) policies, more than the (\d+) the page plays$)re",
     "--policies « $1 » : $2 stratégies, plus que les $3 que joue la page"},
    {R"re(^--count (\d+): more than the (\d+) requests the page plays$)re",
     "--count $1 : plus que les $2 requêtes que joue la page"},
    {R"re(^requests: more than the (\d+) requests the page plays \(line (\d+) holds request (\d+)\)$)re",
     "requests : plus que les $1 requêtes que joue la page (la ligne $2 tient la requête $3)"},
    {R"re(^requests: more than the (\d+) requests the page plays$)re",
     "requests : plus que les $1 requêtes que joue la page"},
    {R"re(^requests: (\d+) bytes, more than the (\d+) the page reads$)re",
     "requests : $1 octets, plus que les $2 que lit la page"},
    {R"re(^the page's request: (\d+) bytes, more than the (\d+) the page sends$)re",
     "la demande de la page : $1 octets, plus que les $2 qu'envoie la page"},
    {R"re(^--disk "(.*)": the page plays the plain disks: (.*), or the geometry's fields$)re",
     "--disk « $1 » : la page ne joue que les disques simples : $2, ou les champs de la "
     "géométrie"},
    {R"re(^(.*): not a key of the request$)re", "$1 : pas une clé de la demande"},
    {R"re(^options: not an object$)re", "options : pas un objet"},
    {R"re(^(.*): not an option of run$)re", "$1 : pas une option de run"},
    {R"re(^(.*): set by the page itself$)re", "$1 : fixée par la page elle-même"},
    {R"re(^the disk: (cylinders|heads|sectors) must be at least 1$)re",
     "le disque : $1 doit valoir au moins 1"},
    {R"re(^the disk: rpm must be a number above 0$)re",
     "le disque : rpm doit être un nombre supérieur à 0"},
    {R"re(^the disk: overhead must be a number of 0 ms or more$)re",
     "le disque : overhead doit être un nombre de 0 ms ou plus"},
    {R"re(^the disk: the start cylinder must be one of the disk's, (.*)$)re",
     "le disque : le cylindre de départ doit être l'un des siens, $1"},
    {R"re(^requests\.txt:(\d+): block (\d+) is beyond the disk \(blocks (.*)\)$)re",
     "requests.txt:$1 : le bloc $2 est au-delà du disque (blocs $3)"},
    {R"re(^requests\.txt:(\d+): the request of (\d+) sectors from block (\d+) runs past the end of the disk \(blocks (.*)\)$)re",
     "requests.txt:$1 : la requête de $2 secteurs depuis le bloc $3 dépasse la fin du disque "
     "(blocs $4)"},
    {R"re(^requests\.txt:(\d+): (missing|extra) field: expected (.*), found (\d+) fields$)re",
     "requests.txt:$1 : pas le bon nombre de champs : attendu $3, trouvé $4 champs"},
    {R"re(^requests\.txt:(\d+): time "(.*)" is not a decimal number of milliseconds$)re",
     "requests.txt:$1 : l'instant « $2 » n'est pas un nombre décimal de millisecondes"},
    {R"re(^requests\.txt:(\d+): time "(.*)" is negative$)re",
     "requests.txt:$1 : l'instant « $2 » est négatif"},
    {R"re(^requests\.txt:(\d+): (block|sectors) "(.*)" is not a whole number$)re",
     "requests.txt:$1 : $2 « $3 » n'est pas un nombre entier"},
    {R"re(^requests\.txt:(\d+): operation "(.*)" is neither R nor W$)re",
     "requests.txt:$1 : l'opération « $2 » n'est ni R ni W"},
    {R"re(^requests\.txt:(\d+): a request of 0 sectors$)re",
     "requests.txt:$1 : une requête de 0 secteur"},
    {R"re(^requests\.txt: no request \(one a line: (.*)\)$)re",
     "requests.txt : aucune requête (une par ligne : $1)"},
};

// The options that name the run's files and threads: the door sets them itself.
constexpr const char* door_options[] = {"FILE",  "--format", "--requests", "--write-requests",
                                        "--cdf", "--from",   "--device",   "--jobs"};

// Compact, on one line, with the closing brace as the last character: answer relies on that when
// it reopens the object. By default dump throws on a string that is not valid UTF-8; with replace,
// the bad bytes become U+FFFD and the text still goes out.
std::string dumped(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Both languages go out together, and fault_fr repeats the English when no pattern matches. A
// pattern must match the whole message, so a refusal reworded here needs its line of french_faults
// reworded with it.
std::string fault(const std::string& message) {
    return dumped(json{{"fault", message}, {"fault_fr", in_french(message, french_faults)}});
}

// For the places that cannot return an answer themselves: modelled_answer catches the exception
// and makes the same fault text of it.
[[noreturn]] void refuse(const std::string& message) {
    throw model::BadInput(message);
}

// The key of a disk field in the page's objects: the JSON's, but a track's sectors, which
// the page names sectors_per_track beside its own "sectors" of a request.
const char* page_key(const model::DiskField& f) {
    // The field is recognised by the member it points to, so the test does not depend on how its
    // key is spelt.
    return f.count == &model::Disk::sectors ? "sectors_per_track" : f.json_key;
}

// The disk's fields, each as a number (the seek curve as its option's text).
json disk_fields(const model::Disk& d) {
    // Shared by the presets and by the disk of a run, so that the page reads both under the same
    // keys, in the order of the fields' table.
    json out = json::object();
    for (const model::DiskField& f : model::disk_fields()) {
        // The kind says which of the field's pointers to member may be read. There is no default:
        // a field of a new kind would be left out of the object until it has its case here.
        switch (f.kind) {
        case model::DiskField::Kind::count:
            out[page_key(f)] = d.*f.count;
            break;
        case model::DiskField::Kind::decimal:
            out[page_key(f)] = d.*f.decimal;
            break;
        case model::DiskField::Kind::seek:
            out[page_key(f)] = model::field_value(f, d);
            break;
        }
    }
    return out;
}

// The disk as it was run: its fields, the arm's start, its number of blocks and its seek times.
// Without seek_distances, seek_ms[k] is the time for a distance of k cylinders; with it, the two
// arrays go in pairs, index by index. The disk needs at least one cylinder, as with 0 the last
// distance would wrap round to a huge number; answer calls this after the run has gone through.
json disk_of(const model::Disk& d) {
    json out = disk_fields(d);
    out["start_cylinder"] = d.start_cylinder;
    out["start_direction"] = d.start_up ? "up" : "down";
    out["blocks"] = d.blocks();
    // The arm moves at most cylinders - 1; past seek_points distances, as many spread evenly
    // from 0 to the last.
    const uint64_t last = d.cylinders - 1;
    json times = json::array();
    // 4096 cylinders make 4095 the last distance, and all 4096 times are given; from 4097
    // cylinders on, the curve is sampled.
    if (last < seek_points) {
        for (uint64_t k = 0; k <= last; ++k)
            times.push_back(d.seek.time_ms(k));
        out["seek_ms"] = std::move(times);
        return out;
    }
    json distances = json::array();
    for (uint64_t i = 0; i < seek_points; ++i) {
        // Multiplied before it is divided, so that the last sample falls exactly on the last
        // distance. For last = 10000, i = 1 gives 2, i = 2 gives 4 and i = 4095 gives 10000. As
        // last is at least 4096 here, the step is more than 1 and no distance comes twice.
        const uint64_t k = i * last / (seek_points - 1);
        distances.push_back(k);
        times.push_back(d.seek.time_ms(k));
    }
    out["seek_ms"] = std::move(times);
    out["seek_distances"] = std::move(distances);
    return out;
}

// A null pointer must not reach json's constructor, which would read it as a C string.
json text_or_null(const char* t) {
    return t ? json(t) : json(nullptr);
}

// One policy as the page lists it; "parameter" stays null for a policy that takes none.
json policy_of(const model::PolicyEntry& e) {
    json parameter = nullptr;
    if (e.parameter) {
        // Its default as a name writes it ("4", "500/5000"), after the colon.
        const std::string name = model::Policy{&e, e.default_value, e.second_default}.name();
        // The name must hold a colon: without one, find gives npos, npos + 1 is 0, and the whole
        // name would pass for the default.
        parameter = {{"letter", e.parameter}, {"default", name.substr(name.find(':') + 1)}};
    }
    // A policy without a faithful name goes by its own name in French too. A missing variant is
    // sent as null rather than left out, so that the entries all have the same members.
    const text::PolicyName& n = *e.names;
    return {{"key", text::lower_case(e.name)},
            {"name", e.name},
            {"parameter", std::move(parameter)},
            {"help", e.description},
            {"fr",
             {{"name", n.faithful ? n.faithful : e.name}, {"variant", text_or_null(n.variant_fr)}}},
            {"en", {{"name", e.name}, {"variant", text_or_null(n.variant_en)}}},
            {"colour", modelled::colour_text(e.colour)}};
}

// An option written without a value on the command line.
bool is_flag(const std::string& name) {
    // Decides whether answer writes the option's value among the command's words. A name that no
    // description holds is not a flag, so its value is written too.
    for (const modelled::OptionDescription& o : modelled::option_descriptions())
        if (o.name == name) return o.value.empty() && name.starts_with("--");
    return false;
}

// The plain presets' names, as the refusal of a described drive lists them.
std::string plain_disks() {
    std::string names;
    for (const model::Preset& p : model::presets())
        names += std::string(names.empty() ? "" : ", ") + p.name;
    return names;
}

// Refuses a request text past the page's bounds: its size, then its requests, counted as the
// reader counts them (a line of fields, a comment and blanks apart) before any is read.
void check_request_text(std::string_view text) {
    // The size comes first: it costs nothing to know, and it bounds the walk over the lines below.
    if (text.size() > modelled_max_request_bytes)
        refuse("requests: " + std::to_string(text.size()) + " bytes, more than the " +
               std::to_string(modelled_max_request_bytes) + " the page reads");
    uint64_t requests = 0, line = 0;
    while (!text.empty()) {
        // A last line without a newline gives npos: substr then takes all that is left, and the
        // whole size is removed, which ends the loop. Adding 1 to npos would give 0 and remove
        // nothing.
        const size_t end = text.find('\n');
        std::string_view l = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line;
        // Lines ended by CR LF are counted as those ended by LF alone.
        if (l.ends_with('\r')) l.remove_suffix(1);
        if (model::blank_fields(l, true).empty()) continue;
        if (++requests > modelled_max_requests)
            refuse("requests: more than the " + std::to_string(modelled_max_requests) +
                   " requests the page plays (line " + std::to_string(line) + " holds request " +
                   std::to_string(requests) + ")");
    }
}

// Binary, so that the file holds the page's bytes unchanged. The stream is tested after close,
// since buffered bytes may fail only when flushed; a file that could not be opened fails the same
// test.
void write_request_file(std::string_view text) {
    std::ofstream out(request_file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw modelled::WriteError(std::string(request_file) + ": cannot be written");
}

// Removes the request file however the run ends.
struct RequestFile {
    // Set by answer once the text is written. A run without request text leaves it false, and a
    // file of that name already in the folder is not touched.
    bool written = false;
    ~RequestFile() {
        if (written) std::remove(request_file);
    }
};

// Makes the run that a request describes, and returns its answer or a fault. Both members of the
// request are optional; a request that breaks a rule is refused, not corrected.
std::string answer(std::string_view request) {
    // A page's request holds at most 1 MiB of request text, which JSON quotes in at most six
    // characters a byte, and a few options: one eight times that size is none, and is not
    // parsed.
    constexpr size_t most = 8 * modelled_max_request_bytes;
    if (request.size() > most)
        refuse("the page's request: " + std::to_string(request.size()) + " bytes, more than the " +
               std::to_string(most) + " the page sends");
    // The false asks for a discarded value instead of an exception when the text is not JSON.
    const json given = json::parse(request, nullptr, false);
    if (given.is_discarded() || !given.is_object())
        return fault("the page's request is not a JSON object");
    // A misspelt key is refused here; ignored, it would give a run other than the one asked for.
    for (const auto& [key, value] : given.items())
        if (key != "options" && key != "requests") return fault(key + ": not a key of the request");
    modelled::Options options;
    // Filled in step with the options: the map is what is run, these words are what the answer
    // shows as its command. An option "--count" of "50" adds the two words --count and 50; a flag
    // adds its name alone.
    std::vector<std::string> argv = {"simdisque-lab", "run"};
    if (given.contains("options")) {
        const json& o = given["options"];
        if (!o.is_object()) return fault("options: not an object");
        for (const auto& [name, value] : o.items()) {
            if (!value.is_string()) return fault(name + ": not a text");
            options[name] = value.get<std::string>();
            argv.push_back(name);
            if (!is_flag(name)) argv.push_back(value.get<std::string>());
        }
    }
    // Must come before the door adds its own FILE, --format and --requests below, or it would
    // refuse those.
    for (const char* name : door_options)
        if (options.contains(name)) refuse(std::string(name) + ": set by the page itself");
    // A value that is not a preset's name, such as the path of a drive's file, stops here, before
    // any plan is made.
    if (const auto disk = options.find("--disk");
        disk != options.end() && !model::find_preset(disk->second))
        refuse("--disk " + model::quoted(disk->second) +
               ": the page plays the plain disks: " + plain_disks() + ", or the geometry's fields");

    // Declared outside the block that writes the file, as load_requests reads it further down; it
    // is removed when this function is left, by a return or by an exception.
    RequestFile file;
    if (given.contains("requests")) {
        const json& r = given["requests"];
        if (!r.is_string()) return fault("requests: not a text");
        const std::string& text = r.get_ref<const std::string&>();
        // Checked before it is written, so that a text past the bounds never reaches the disk.
        check_request_text(text);
        options["FILE"] = request_file;
        write_request_file(text);
        file.written = true;
    }
    options["--format"] = "json";
    options["--requests"] = requests_csv;
    for (const char* a : {"--format", "json", "--requests", requests_csv})
        argv.emplace_back(a);
    if (file.written) argv.emplace_back(request_file);
    // These point into argv's strings, so argv must not change from here until the command line is
    // made. No null pointer ends the list, unlike main's argv: the count alone gives its length.
    std::vector<const char*> words;
    for (const std::string& a : argv)
        words.push_back(a.c_str());

    modelled::Plan plan =
        modelled::make_plan(modelled::Command::run, options,
                            modelled::command_line(static_cast<int>(words.size()), words.data()));
    plan.jobs = 1; // the page has one thread
    // Counted in the plan rather than in the option's text, as one word can stand for many
    // policies. Without --policies, the message quotes "all".
    if (plan.policies.size() > modelled_max_policies)
        refuse("--policies " +
               model::quoted(options.contains("--policies") ? options.at("--policies") : "all") +
               ": " + std::to_string(plan.policies.size()) + " policies, more than the " +
               std::to_string(modelled_max_policies) + " the page plays");
    // A generated workload's count is known before it is built, so one that is too large is
    // refused without spending the memory.
    if (plan.source.kind == modelled::Source::Kind::generated &&
        plan.workload.count > modelled_max_requests)
        refuse("--count " + std::to_string(plan.workload.count) + ": more than the " +
               std::to_string(modelled_max_requests) + " requests the page plays");
    const modelled::Loaded loaded = modelled::load_requests(plan);
    // Holds for whatever the source was, now that the requests are there to be counted.
    if (loaded.requests.size() > modelled_max_requests)
        refuse("requests: more than the " + std::to_string(modelled_max_requests) +
               " requests the page plays");

    // The header is put first, then the run adds its lines through the callback. The callback
    // holds csv by reference and the settings point into loaded, so both must outlive
    // run_policies.
    std::string csv = modelled::requests_header();
    modelled::RunSettings settings;
    settings.requests_csv = [&csv](std::string_view lines) { csv += lines; };
    settings.requests_csv_path = requests_csv;
    if (!loaded.think_ms.empty()) settings.think_ms = &loaded.think_ms;
    const modelled::Results results = modelled::run_policies(plan, loaded.requests, settings);

    // The command's JSON goes in as it prints it, between the answer's own members; the CSV,
    // the answer's bulk (some 160 bytes a request and policy), is quoted straight into it.
    std::string out = dumped(json{{"command", argv}, {"disk", disk_of(plan.disk)}});
    // Takes off the closing brace, so that two more members can follow "command" and "disk"; the
    // last brace is put back at the end. What is added must itself be valid JSON, since nothing
    // parses the joined text again.
    out.pop_back();
    out += ",\"results\":";
    out += modelled::json_text(plan, results);
    out += ",\"csv\":";
    out += text::json_string(csv);
    out += "}";
    return out;
}

} // namespace

// Needs no request. The bounds sent are the constants that answer checks against, so the page can
// hold its form to the same numbers.
std::string modelled_describe() {
    json presets = json::array();
    for (const model::Preset& p : model::presets()) {
        json preset = {{"name", p.name}, {"source", p.source}};
        // The disk's fields are merged into the preset's own object, beside its name and source,
        // not nested under a key.
        preset.update(disk_fields(p.disk));
        presets.push_back(std::move(preset));
    }
    json policies = json::array();
    for (const model::PolicyEntry& e : model::policy_table())
        policies.push_back(policy_of(e));
    return dumped(json{{"max_requests", modelled_max_requests},
                       {"max_policies", modelled_max_policies},
                       {"presets", std::move(presets)},
                       {"policies", std::move(policies)}});
}

// Turns the exceptions named below into fault texts; one of another type goes on to the caller. By
// the time a handler runs, answer's locals are gone, the request file among them.
std::string modelled_answer(std::string_view request) {
    try {
        return answer(request);
    } catch (const model::BadInput& e) {
        return fault(e.what());
    } catch (const modelled::WriteError& e) {
        return fault(e.what());
    } catch (const std::invalid_argument& e) {
        // The run's own check of the disk and the requests, as the command tells it.
        return fault(e.what());
    } catch (const std::bad_alloc&) {
        // The run's own memory has been given back by now, which leaves room to build this short
        // text.
        return fault("the page's memory is full");
    }
}

} // namespace lab::page
