// The lab page's refusals in French, for both of its doors (the textbook queues' in
// lab_module.cpp, the modelled disk's in lab_modelled.cpp): each door keeps a table of the
// refusals its form and links can meet, an English pattern (std::regex, ECMAScript) and its
// French text, $1... the parts kept as typed; the page's own refusals of a request's shape
// are known to both. A refusal no pattern knows is given as the lab gives it.
#pragma once

#include <span>
#include <string>

namespace lab::page {

struct FrenchFault {
    const char* english;
    const char* french;
};

// The message in French, by the first pattern of `table` that matches the whole of it, then
// by the page's own; as it is when none does.
std::string in_french(const std::string& message, std::span<const FrenchFault> table);

} // namespace lab::page
