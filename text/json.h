// A JSON string literal, as every JSON the project writes holds its texts: '"' and '\'
// escaped, a control byte as \u00XX, every other byte as it is (the texts are UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace text {

std::string json_string(std::string_view s);

} // namespace text
