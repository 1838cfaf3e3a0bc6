#include "text/policy_names.h"

#include <cstddef>

#include "text/case.h"

namespace text {

namespace {

bool among_aliases(std::string_view name, std::string_view aliases) {
    while (!aliases.empty()) {
        const size_t space = aliases.find(' ');
        if (same_ignoring_case(name, aliases.substr(0, space))) return true;
        if (space == std::string_view::npos) break;
        aliases.remove_prefix(space + 1);
    }
    return false;
}

} // namespace

const PolicyName* find_policy_name(std::string_view name) {
    if (name.empty()) return nullptr;
    for (const PolicyName* p : policy_names)
        if ((p->faithful && same_ignoring_case(name, p->faithful)) ||
            (p->modelled && same_ignoring_case(name, p->modelled)) ||
            among_aliases(name, p->aliases))
            return p;
    return nullptr;
}

} // namespace text
