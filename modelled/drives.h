// A described drive and a closed loop as the run's outputs name them: the line the table
// and the charts are headed with, and their JSON objects.
#pragma once

#include <string>

#include "modelled/plan.h"
#include "model/drive.h"

namespace lab::modelled {

// "drive cheetah9lp: 6962 cylinders, 12 surfaces, 11 zones, ..." and its JSON object, the
// run's "disk".
std::string drive_line(const model::Drive& d);
std::string drive_json(const model::Drive& d);

// A closed plan's loop: "closed: 4 outstanding, think exp:5 ms", or a replay's words; and
// its JSON members ("closed": 4, "think": "exp:5"; a replay's think is "trace").
std::string closed_words(const Plan& plan);
std::string closed_json(const Plan& plan);

} // namespace lab::modelled
