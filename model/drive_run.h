// Requests served on a described drive (model/drive.h), under any of the model's policies,
// with the same records as the plain disk's run (model/run.h).
#pragma once

#include <string>

#include "model/drive.h"
#include "model/policies.h"
#include "model/request.h"
#include "model/run.h"

namespace model {

// An empty text when the drive can be run; otherwise what is wrong with it.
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
