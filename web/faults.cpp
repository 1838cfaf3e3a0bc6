#include "web/faults.h"

#include <regex>

namespace lab::page {

namespace {

// What either door says of a request the page built wrong.
constexpr FrenchFault shape_faults[] = {
    {R"re(^the page's request is not a JSON object$)re",
     "la demande de la page n'est pas un objet JSON"},
    {R"re(^(.*): not a text$)re", "$1 : pas un texte"},
};

bool translate(const std::string& message, std::span<const FrenchFault> table, std::string& out) {
    for (const FrenchFault& f : table) {
        const std::regex pattern(f.english);
        if (!std::regex_match(message, pattern)) continue;
        // A long word kept as typed is cut, its length said in the message's language.
        static const std::regex length(R"re(\.\.\. \((\d+) characters\))re");
        out = std::regex_replace(std::regex_replace(message, pattern, f.french), length,
                                 "... ($1 caractères)");
        return true;
    }
    return false;
}

} // namespace

std::string in_french(const std::string& message, std::span<const FrenchFault> table) {
    std::string out;
    if (translate(message, table, out) || translate(message, shape_faults, out)) return out;
    return message;
}

} // namespace lab::page
