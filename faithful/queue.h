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
void count_in_head_moves(const Plan& p, Results& r);

// The schedule of one policy from its services: a step ends at each service and at each
// turn where nothing is served (SCAN's and C-SCAN's end cylinder, C-SCAN's return to the
// other end). A jump that lands on a request (C-LOOK's return, C-SCAN's when a request
// waits on the other end) is one step serving it.
std::vector<QueueStep> queue_steps(const Plan& p, const PolicyResult& s);

// The average seek length: the movement up to the last service over the requests served;
// none when nothing was served.
std::optional<double> average_seek(const PolicyResult& s);

// The time of a number of cylinders moved, exactly, in milliseconds: the shortest decimal
// ("3840", "38.4", "0.3"), never an exponent; with all_decimals, as many decimals as the
// time a cylinder has, so that a column's points line up ("5.0", "2.4"). cylinders >= 0.
std::string ms_text(int64_t cylinders, const CylinderTime& t, bool all_decimals = false);
// The same as a double, for a mean: cylinders (a mean movement) times the time.
double ms_value(double cylinders, const CylinderTime& t);
// The time a cylinder as typed, its trailing zeros dropped: "6", "0.5".
std::string cylinder_time_text(const CylinderTime& t);

// Which variant of the textbooks a policy's name is, as the steps' heading says it:
// "LOOK: turns at the last request (many books call this SCAN)".
// In English PCTR is SSTF and PCTP is SATF.
std::string policy_variant(std::string_view name, Language lang = Language::fr);

} // namespace lab
