// The tokens a message names, written one way for every front end and both engines: a value
// typed or read is shown whole when short, else by its start and its length, so that a
// message stays a line long whatever was typed (a command line takes 128 KiB an argument, a
// file line far more); a control byte, a double quote and a backslash are written as \xNN,
// so that a message can neither move a terminal's cursor nor leave its quotes ambiguous.
//
//   text::shortened("12")                    12
//   text::shortened(std::string(1e5, '9'))   99999999999999999999999999999999... (100000
//   characters) text::quoted("a\tb")                     "a\x09b"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The token's first characters written out, as many as fit in at_most characters; shown
// tells how many of the token's characters they are.
std::string printable(std::string_view token, size_t at_most, size_t& shown);

// The token whole when it is at most 40 characters written out, else its first 32 and its
// length.
std::string shortened(std::string_view token);

// The token's first 32 characters written out, then "...".
std::string cut(std::string_view token);

// The token in double quotes, whole when it is at most 40 characters written out, else its
// first 32, "..." inside the quotes and its length after them.
std::string quoted(std::string_view token);

} // namespace text
