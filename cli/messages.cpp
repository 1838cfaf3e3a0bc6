#include "cli/messages.h"

#include "engine/fichier_requetes.h"

namespace lab {

std::string cut(std::string_view token) {
    size_t shown = 0;
    return F_LISIBLE(token, 32, shown) + "...";
}

std::string shortened(std::string_view token) {
    size_t shown = 0;
    std::string whole = F_LISIBLE(token, 40, shown);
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
