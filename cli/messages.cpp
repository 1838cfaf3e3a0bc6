/*
 * Cuts a message at each space or newline and passes every piece through shortened, copying the
 * separators unchanged so that its layout survives.
 */
#include "cli/messages.h"

namespace lab {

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
