// The key table's lookups and the type-ahead ring.
#include "platform/touches.h"

#include "platform/interne.h"

#include <string>

namespace plat {

CodesTouche codes_touche(Touche t) {
    for (const DescriptionTouche& d : table_touches)
        if (d.touche == t) {
            CodesTouche c{1, {d.code, 0}};
            if (d.scan != sans_scan) c.codes[c.n++] = d.scan;
            return c;
        }
    return {};
}

CodesTouche codes_caractere(unsigned char cp437) {
    return {1, {cp437, 0}};
}

std::optional<Touche> touche_script(std::string_view nom) {
    for (const DescriptionTouche& d : table_touches)
        if (d.script == nom) return d.touche;
    return std::nullopt;
}

CodesTouche codes_page(std::string_view cle) {
    for (const DescriptionTouche& d : table_touches)
        if (d.page == cle) return codes_touche(d.touche);
    // A single character: one UTF-8 sequence, its lead byte telling its length.
    if (cle.empty()) return {};
    const auto tete = static_cast<unsigned char>(cle[0]);
    const std::size_t longueur = tete < 0x80 ? 1 : tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : 2;
    if (cle.size() != longueur) return {};
    const std::string cp437 = utf8_vers_cp437(std::string(cle));
    if (cp437.size() != 1 || static_cast<unsigned char>(cp437[0]) < 32) return {};
    return codes_caractere(static_cast<unsigned char>(cp437[0]));
}

void Anneau::mettre(const CodesTouche& t) {
    if (codes_.size() - taille_ < static_cast<std::size_t>(t.n)) return;
    for (int i = 0; i < t.n; ++i)
        codes_[(debut_ + taille_++) % codes_.size()] = t.codes[static_cast<std::size_t>(i)];
}

int Anneau::prendre() {
    int c = codes_[debut_];
    debut_ = (debut_ + 1) % codes_.size();
    --taille_;
    return c;
}

} // namespace plat
