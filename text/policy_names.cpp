#include "text/policy_names.h"

#include <cstddef>

namespace text {

namespace {

char folded(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

bool among_aliases(std::string_view name, std::string_view aliases) {
    while (!aliases.empty()) {
        const size_t space = aliases.find(' ');
        if (same_name(name, aliases.substr(0, space))) return true;
        if (space == std::string_view::npos) break;
        aliases.remove_prefix(space + 1);
    }
    return false;
}

} // namespace

const policy_name* find_policy_name(std::string_view name) {
    if (name.empty()) return nullptr;
    for (const policy_name* p : policy_names)
        if ((p->faithful && same_name(name, p->faithful)) ||
            (p->modelled && same_name(name, p->modelled)) || among_aliases(name, p->aliases))
            return p;
    return nullptr;
}

} // namespace text
