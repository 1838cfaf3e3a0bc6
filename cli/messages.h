// The tokens a message quotes: a value typed or read is quoted whole when short, else by
// its start and its length, so that a message stays a line long whatever was typed (a
// command line takes 128 KiB an argument, a file line far more); control bytes are
// written as \xNN, so that a message cannot move a terminal's cursor.
//
//   lab::shortened("12")                    12
//   lab::shortened(std::string(1e5, '9'))   99999999999999999999999999999999... (100000 characters)
#pragma once

#include <string>
#include <string_view>

namespace lab {

// The token whole when it is at most 40 characters written out, else its first 32 and
// its length.
std::string shortened(std::string_view token);

// The token's first 32 characters written out, then "...".
std::string cut(std::string_view token);

// A message made elsewhere (a command-line parser's) with each of its blank-separated words
// shortened, so that an option typed huge is quoted short.
std::string with_words_shortened(std::string_view message);

} // namespace lab
