// A build without SDL: the program can only run headless.
#include "platform/interne.h"

namespace plat {

std::unique_ptr<Sortie> creer_sortie_fenetre(const Config&) {
    return nullptr;
}

} // namespace plat
