// The PNG writer of the dumps and of the window screenshots: 8-bit RGB rows, stored
// (uncompressed) deflate blocks, so no compression library is needed.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

std::vector<uint8_t> encoder_png(int largeur, int hauteur, const std::vector<uint8_t>& rgb);

} // namespace plat
