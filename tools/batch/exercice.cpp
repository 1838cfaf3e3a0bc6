#include "tools/batch/exercice.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

namespace batch {

uint64_t generateur::suivant() {
    etat_ += 0x9e3779b97f4a7c15u;
    uint64_t z = etat_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

uint64_t generateur::au_hasard(uint64_t n) {
    // The 2^64 mod n smallest draws would favour the small values: they are drawn again.
    const uint64_t reste = (UINT64_MAX - n + 1) % n; // 2^64 mod n
    for (;;) {
        const uint64_t x = suivant();
        if (x >= reste) return x % n;
    }
}

exercice TIRER_EXERCICE(uint64_t graine, int64_t cylindres, int64_t taille) {
    generateur g(graine);
    const auto n = static_cast<uint64_t>(cylindres);
    exercice e{graine, cylindres, 0, 1, {}};
    e.tete = static_cast<int64_t>(g.au_hasard(n));
    e.direction = g.au_hasard(2) == 0 ? 1 : -1;
    std::unordered_set<int64_t> pris{e.tete};
    while (static_cast<int64_t>(e.file.size()) < taille) {
        const auto c = static_cast<int64_t>(g.au_hasard(n));
        if (pris.insert(c).second) e.file.push_back(c);
    }
    return e;
}

std::string options_exercice(const exercice& e) {
    std::string file;
    for (const int64_t c : e.file)
        file += (file.empty() ? "" : ",") + std::to_string(c);
    return "--queue " + file + " --head " + std::to_string(e.tete) + " --cylinders " +
           std::to_string(e.cylindres) + " --direction " + (e.direction > 0 ? "up" : "down");
}

std::string en_exercice(const exercice& e, const std::string& commande, const bilan* reponses,
                        bool json) {
    const char* const sens = e.direction > 0 ? "up" : "down";
    if (json) {
        nlohmann::ordered_json doc;
        doc["seed"] = e.graine;
        doc["cylinders"] = e.cylindres;
        doc["head"] = e.tete;
        doc["direction"] = sens;
        doc["queue"] = e.file;
        doc["command"] = commande;
        if (reponses) doc["answers"] = en_document(*reponses, presentation::cylindres);
        return doc.dump(2) + "\n";
    }
    std::string file;
    for (const int64_t c : e.file)
        file += (file.empty() ? "" : ", ") + std::to_string(c);
    std::string t = "Exercise " + std::to_string(e.graine) + ": a disk of " +
                    std::to_string(e.cylindres) + " cylinders, 0.." +
                    std::to_string(e.cylindres - 1) + "; the head is on cylinder " +
                    std::to_string(e.tete) + ", moving " + sens + ".\n" +
                    "Requests, in arrival order: " + file + ".\n" +
                    "Give each policy's total head movement, in cylinders, and its service "
                    "order.\n\n" +
                    "Posed by:\n  " + commande + "\n";
    if (reponses) t += "\nAnswers:\n" + en_table(*reponses, presentation::cylindres);
    return t;
}

} // namespace batch
