#include "lab/messages.h"

namespace lab {

namespace {

// The token written out, at most `most` characters of text; `shown` tells how many of the
// token's characters made them.
std::string escaped(std::string_view token, size_t most, size_t& shown) {
    std::string s;
    for (shown = 0; shown < token.size(); ++shown) {
        const auto u = static_cast<unsigned char>(token[shown]);
        const bool control = u < 0x20 || u == 0x7f;
        if (s.size() + (control ? 4 : 1) > most) break;
        if (!control) {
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

} // namespace

std::string cut(std::string_view token) {
    size_t shown = 0;
    return escaped(token, 32, shown) + "...";
}

std::string shortened(std::string_view token) {
    size_t shown = 0;
    std::string whole = escaped(token, 40, shown);
    if (shown == token.size()) return whole;
    return cut(token) + " (" + std::to_string(token.size()) + " characters)";
}

std::string with_words_shortened(std::string_view message) {
    std::string s;
    size_t begin = 0;
    while (begin < message.size()) {
        size_t end = begin;
        while (end < message.size() && message[end] != ' ' && message[end] != '\n')
            ++end;
        s += shortened(message.substr(begin, end - begin));
        if (end < message.size()) s += message[end++];
        begin = end;
    }
    return s;
}

} // namespace lab
