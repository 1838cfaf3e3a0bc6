// Requests served on a described drive (model/drive.h), under any of the model's policies,
// with the same records as the plain disk's run (model/run.h).
#pragma once

#include <cstdint>
#include <string>

#include "model/drive.h"
#include "model/policies.h"
#include "model/request.h"
#include "model/run.h"

namespace model {

// The most cylinders a drive may have (its run keeps a table of them).
inline constexpr uint32_t max_drive_cylinders = 1u << 24;

// An empty text when the drive can be run; otherwise what is wrong with it: its zones in
// cylinder order within the drive, its spares leaving room for blocks, its slips and
// defects within their zones, its times finite and not negative (the write settle may be),
// and its longest service a finite number of ms.
std::string check(const Drive& drive);
// An empty text when the requests fit the drive and can be run; otherwise what is wrong,
// naming the first request at fault by its index in input order.
std::string check(const Drive& drive, const Requests& requests);

// Runs the policy on the drive; throws std::invalid_argument with check()'s text when the
// drive or the requests cannot be run. Served::cylinder and sector are the first block's
// physical place; a request answered from the cache has cache_hit set.
Totals run(const Drive& drive, const Policy& policy, const Requests& requests,
           const Sink& sink = {}, const RunOptions& options = {});

} // namespace model
