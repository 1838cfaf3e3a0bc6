// Runs the real simdisque-batch from a test, its standard input, output and error in
// files named after the running test in the tests' own folder (DOSSIER_ESSAIS).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

struct resultat {
    int code;
    std::string sortie, erreurs;
};

std::string lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string dans_dossier(const std::string& nom) {
    return std::string(DOSSIER_ESSAIS) + "/" + nom;
}

std::string ecrire(const std::string& nom, const std::string& texte) {
    const std::string chemin = dans_dossier(nom);
    std::ofstream(chemin, std::ios::binary) << texte;
    return chemin;
}

// Runs simdisque-batch with args, feeding entree on standard input.
resultat lancer(const std::string& args, const std::string& entree = "") {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string base = dans_dossier(info->name());
    const std::string in = ecrire(std::string(info->name()) + ".in", entree);
    // The language is the command line's, whatever the environment that runs the tests.
    const std::string commande = std::string("env -u SIMDISQUE_LANG '") + SIMDISQUE_BATCH + "' " +
                                 args + " < '" + in + "' > '" + base + ".out' 2> '" + base +
                                 ".err'";
    const int statut = std::system(commande.c_str());
    return {WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, lire(base + ".out"), lire(base + ".err")};
}

} // namespace
