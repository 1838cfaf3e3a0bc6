// A JSON string literal, as every JSON the project writes holds its texts: '"' and '\'
// escaped, a control byte as \u00XX, UTF-8 as it is, and each byte of no UTF-8 character
// (a file name's Latin-1, a cut sequence) as U+FFFD, so that the document stays JSON.
#pragma once

#include <string>
#include <string_view>

namespace text {

std::string json_string(std::string_view s);

} // namespace text
