// The tokens a message quotes, as every front end quotes them (text/token.h): whole when
// short, else by their start and their length, control bytes written as \xNN.
//
//   lab::shortened("12")                    12
//   lab::shortened(std::string(1e5, '9'))   99999999999999999999999999999999... (100000 characters)
#pragma once

#include <string>
#include <string_view>

#include "text/token.h"

namespace lab {

using text::cut;
using text::shortened;

// A message made elsewhere (a command-line parser's) with each of its blank-separated words
// shortened, so that an option typed huge is quoted short.
std::string with_words_shortened(std::string_view message);

} // namespace lab
