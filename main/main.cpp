// The simdisque program: reads its command line (an optional request file, --lang,
// --help, --version), starts the machine from the environment (window or headless) and runs MAIN.
// A bad argument or request file is refused before any window opens.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/arrivees.h"
#include "engine/fichier_requetes.h"
#include "interf/textes.h"
#include "cli/messages.h"
#include "cli/programs.h"
#include "cli/output.h"
#include "main/programme.h"
#include "platform/machine.h"

namespace {

constexpr int code_erreur = 2;

// The languages the catalogue has, as "fr, en".
std::string langues() {
    int n = 0;
    const catalogue* const* c = TXT_CATALOGUES(&n);
    std::string liste;
    for (int i = 0; i < n; ++i)
        liste += (i ? ", " : "") + std::string(c[i]->code);
    return liste;
}

int refuser(const std::string& message) {
    std::cerr << "simdisque: " << message << "\n";
    return code_erreur;
}

// The help or the version on the standard output, written whole or reported as any
// output is: exit 1 naming the cause.
int afficher(const std::string& texte) {
    auto faute = lab::write_stdout(texte);
    if (!faute) faute = lab::close_stdout();
    if (!faute) return 0;
    std::cerr << "simdisque: " << *faute << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> fichier;
    std::optional<std::string> langue;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--lang" || argument.starts_with("--lang=")) {
            if (argument == "--lang" && i + 1 >= argc)
                return refuser("--lang needs a language (" + langues() + ")");
            langue = argument == "--lang" ? argv[++i] : argument.substr(7);
            continue;
        }
        if (argument == "--help") return afficher(lab::help_text(lab::simdisque_program));
        if (argument == "--version")
            return afficher(std::string("simdisque ") + SIMDISQUE_VERSION + "\n");
        if (argument.size() > 1 && argument[0] == '-')
            return refuser("unknown option " + lab::shortened(argument) +
                           " (simdisque --help tells what it takes)");
        if (fichier)
            return refuser("one request file at most, got " + *fichier + " and " + argument);
        fichier = argument;
    }

    // The option wins over the environment.
    std::string origine = "--lang";
    if (!langue) {
        if (const char* env = std::getenv("SIMDISQUE_LANG"); env != nullptr && *env != '\0') {
            langue = env;
            origine = "SIMDISQUE_LANG";
        }
    }
    if (langue && !TXT_LANGUE(langue->c_str()))
        return refuser(origine + ": unknown language \"" + lab::shortened(*langue) + "\" (" +
                       langues() + ")");

    // The requests come in the order the entry screen gives them when typed one by one.
    std::vector<requete> requetes;
    if (fichier) {
        std::vector<requete> saisies;
        if (const auto e = F_OUVRIRREQUETES(*fichier, saisies)) return refuser(*e);
        requetes = O_ORDRESAISIE(saisies);
    }

    plat::demarrer_depuis_environnement();
    try {
        MAIN(fichier ? &requetes : nullptr);
        plat::fin_programme();
        return 0;
    } catch (const plat::ArretProgramme& e) {
        if (e.statut != 0) std::fprintf(stderr, "simdisque: %s\n", e.what());
        return e.statut;
    }
}
