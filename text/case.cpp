#include "text/case.h"

namespace text {

std::string lower_case(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = lower_case(c);
    return r;
}

std::string upper_case(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = upper_case(c);
    return r;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower_case(a[i]) != lower_case(b[i])) return false;
    return true;
}

} // namespace text
