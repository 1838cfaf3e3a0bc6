#include "text/token.h"

namespace text {

namespace {

constexpr size_t longest_whole = 40;
constexpr size_t longest_start = 32;

std::string length_of(std::string_view token) {
    return " (" + std::to_string(token.size()) + " characters)";
}

} // namespace

std::string printable(std::string_view token, size_t at_most, size_t& shown) {
    std::string s;
    for (shown = 0; shown < token.size(); ++shown) {
        const auto u = static_cast<unsigned char>(token[shown]);
        const bool escaped = u < 0x20 || u == 0x7f || u == '"' || u == '\\';
        if (s.size() + (escaped ? 4 : 1) > at_most) break;
        if (!escaped) {
            s += token[shown];
            continue;
        }
        constexpr std::string_view hex = "0123456789abcdef";
        s += "\\x";
        s += hex[u >> 4];
        s += hex[u & 15];
    }
    return s;
}

std::string cut(std::string_view token) {
    size_t shown = 0;
    return printable(token, longest_start, shown) + "...";
}

std::string shortened(std::string_view token) {
    size_t shown = 0;
    std::string whole = printable(token, longest_whole, shown);
    if (shown == token.size()) return whole;
    return cut(token) + length_of(token);
}

std::string quoted(std::string_view token) {
    size_t shown = 0;
    const std::string whole = printable(token, longest_whole, shown);
    if (shown == token.size()) return "\"" + whole + "\"";
    return "\"" + cut(token) + "\"" + length_of(token);
}

} // namespace text
