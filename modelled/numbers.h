// The modelled lab's numbers: two decimals after a decimal point for the tables, the
// lab's (faithful/numbers.h); the shortest decimal that reads back the same double, for JSON,
// CSV and the options' echoes, the model's (model/number.h), the one writer of that text.
#pragma once

#include <string>

#include "faithful/numbers.h"
#include "model/number.h"

namespace lab::modelled {

using lab::two_decimals;
using model::shortest;

} // namespace lab::modelled
