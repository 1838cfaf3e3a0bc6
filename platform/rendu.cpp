#include "platform/rendu.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace plat {

bool rasteriseur_logiciel(std::string_view renderer_gl) {
    std::string nom(renderer_gl);
    std::transform(nom.begin(), nom.end(), nom.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* logiciel :
         {"llvmpipe", "softpipe", "software rasterizer", "swrast", "basic render driver"})
        if (nom.find(logiciel) != std::string::npos) return true;
    return false;
}

} // namespace plat
