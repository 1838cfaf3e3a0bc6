// A textbook queue answered as the books answer it: every figure in cylinders of head
// movement, and the schedule step by step with its average seek length.
#pragma once

#include <string>
#include <string_view>

#include "faithful/plan.h"
#include "faithful/run.h"

namespace lab {

// Fills each policy's steps and rewrites the figures of a queue's run in head moves: a
// service's time, the response times, the last service and the run's length all count the
// cylinders the head had moved, so that a request's response is the movement up to its
// service (every request of a queue is due at once). The paths keep their ticks: the trace
// and the chart count their moves as they write them (path_time).
void count_in_head_moves(const plan& p, results& r);

// The schedule of one policy from its services: a step ends at each service and at each
// turn where nothing is served (SCAN's and C-SCAN's end cylinder, C-SCAN's return to the
// other end); C-LOOK's return is a step of its own, the service where it ends another.
std::vector<queue_step> queue_steps(const plan& p, const policy_result& s);

// The average seek length: the movement up to the last service over the requests served;
// none when nothing was served.
std::optional<double> average_seek(const policy_result& s);

// Which variant of the textbooks a policy's name is, as the steps' heading says it:
// "LOOK: turns at the last request (many books call this SCAN)".
std::string policy_variant(std::string_view name);

} // namespace lab
