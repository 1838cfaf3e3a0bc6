// Views for checking the pictures by eye: each with the texts the program later draws
// over it or after it in its palette, at their places (written only with --png).
#pragma once

#include <vector>

#include "tools/art/pictures.h"

namespace art {

std::vector<Picture> make_previews(const std::vector<Picture>& pictures, const uint8_t* font);

} // namespace art
