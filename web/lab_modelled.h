// The lab page's door into the modelled disk (lab.html#mode=modelled): simdisque-lab run's
// options as a JSON object in, the command's own outputs as one JSON object out, so that the
// page shows and animates exactly what the command prints and writes for the same options.
// lab_module.cpp exports the two calls to the page (simdisque_lab_modelled_describe and
// simdisque_lab_modelled); they are built natively as well, for the tests.
//
//   describe: {"max_requests": 20000, "max_policies": 4,
//              "presets": [{"name": "ostep", "source": "...", "cylinders": 3, "heads": 1,
//                           "sectors_per_track": 12, "rpm": ..., "seek": "linear:0,40",
//                           "overhead_ms": 0, "phase_sectors": 6.5}, ...]   the plain disks
//              "policies": [{"key": "fcfs", "name": "FCFS", "parameter": null | {"letter":
//                            "W", "default": "4"}, "help": "...", "fr": {"name", "variant"},
//                            "en": {"name", "variant"}, "colour": "#rrggbb"}, ...]}
//                                                     the modelled table, in its order
//   request:  {"options": {"--disk": "ostep", "--policies": "fcfs,sstf", ...},
//              "requests": "0 10 1 R\n0 18 1 R\n"}   a request file's text; without it, the
//                                                     generated workload of the options
//   answer:   {"fault": "...", "fault_fr": "..."}    a refusal, as simdisque-lab prints it
//                                                     after "simdisque-lab: ", and in French
//             {"command": ["simdisque-lab", "run", ..., "--format", "json", "--requests",
//                          "requests.csv", "requests.txt"],
//              "disk": {"cylinders", "heads", "sectors_per_track", "rpm", "seek",
//                       "overhead_ms", "phase_sectors", "start_cylinder", "start_direction",
//                       "blocks", "seek_ms": [t(0), t(1), ...], "seek_distances": [...]?},
//              "results": {...}, "csv": "policy,request,..."}
//
// "command" is the argv of the same run on the command line, every option of the request
// written out, the request file last when one was given (run in a folder holding it as
// requests.txt); "results" is what that command prints, the very text, and "csv" what it
// writes to requests.csv. "seek_ms" is the seek curve at every distance 0..cylinders-1, or,
// past 4096 cylinders, at the 4096 distances of "seek_distances", 0 to cylinders-1.
//
// The page plays the plain disks only (a described drive is refused by name), at most
// max_requests requests (counted before any is generated or read) and max_policies policies,
// a request text of at most 1 MiB (a request of more than 8 MiB is not parsed), on one
// thread. The options that name files or threads
// (FILE, --format, --requests, --write-requests, --cdf, --from, --device, --jobs) are the
// door's own. A request text is written to requests.txt in the current folder (the root of
// the module's file system) for the run to read, and removed once read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lab::page {

inline constexpr uint64_t modelled_max_requests = 20000;
inline constexpr size_t modelled_max_policies = 4;
inline constexpr size_t modelled_max_request_bytes = size_t{1} << 20;

std::string modelled_describe();
std::string modelled_answer(std::string_view request);

} // namespace lab::page
