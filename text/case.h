// Case folding of the names the front ends take (policies, formats, presets, choices): ASCII
// letters only, whatever the locale, so that a Python host's locale never makes a name of
// one program mean another thing in the next, nor folds a byte of UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace text {

constexpr char lower_case(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char upper_case(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string lower_case(std::string_view s);
std::string upper_case(std::string_view s);

// The same letters, in either case ("fifo" and "FIFO").
bool same_ignoring_case(std::string_view a, std::string_view b);

} // namespace text
