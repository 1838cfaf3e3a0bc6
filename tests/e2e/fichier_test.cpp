// simdisque FILE: a request file's requests entered at start, held against the batch
// runner's results for the same file; bad files and other arguments refused before
// anything starts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/e2e/programme.h"

namespace {

namespace fs = std::filesystem;

void ecrire(const fs::path& fichier, const std::string& contenu) {
    std::ofstream(fichier, std::ios::binary) << contenu;
}

bool contient(const std::string& texte, const std::string& morceau) {
    return texte.find(morceau) != std::string::npos;
}

// The batch runner on the same file: its exit status, standard output and error.
struct batch {
    int statut = -1;
    std::string sortie, erreurs;
};

batch lancer_batch(const fs::path& fichier, const e2e::dossier& ici, const std::string& options) {
    const fs::path sortie = ici.chemin / "batch.out", erreurs = ici.chemin / "batch.err";
    const std::string commande = std::string("'") + SIMDISQUE_BATCH + "' '" + fichier.string() +
                                 "' " + options + " >'" + sortie.string() + "' 2>'" +
                                 erreurs.string() + "'";
    const int brut = std::system(commande.c_str());
    return {WIFEXITED(brut) ? WEXITSTATUS(brut) : -1, e2e::lire(sortie), e2e::lire(erreurs)};
}

// The texts of a mode 13h dump, without their positions and colours.
std::vector<std::string> contenus(const std::string& dump) {
    std::vector<std::string> r;
    std::istringstream lignes(dump);
    std::string ligne;
    std::getline(lignes, ligne); // "mode 13h"
    while (std::getline(lignes, ligne)) {
        std::istringstream champs(ligne);
        std::string x, y, couleur, opacite;
        champs >> x >> y >> couleur >> opacite;
        std::string reste;
        std::getline(champs, reste);
        r.push_back(reste.empty() ? reste : reste.substr(1));
    }
    return r;
}

std::string millisecondes(int tick) {
    return std::to_string(tick / 10) + "," + std::to_string(tick % 10);
}

// Three requests at 12 ms entered A, B, C are listed C, A, B, as typed; a request at
// 3250 ms never arrives, so each disk leaves one unserved and the run makes 32000 passes.
const char* const fichier_requetes = R"(# a request file
0 130 2
-5	10 2
5 199 15
3250 20 1
12 50 3    # A
12 60 4    # B
12 70 5    # C
)";

TEST(fichier, starts_with_the_requests_entered_and_gives_the_batch_runners_results) {
    // Dumps: 3 the entry screen, 12 the defaults notice, 13 the results menu, 14, 17
    // and 21 the FIFO, PCTR and SCAN completion logs, 24 the closing screen.
    const e2e::dossier ici;
    const fs::path fichier = ici.chemin / "requetes.txt";
    ecrire(fichier, fichier_requetes);
    const e2e::execution e = e2e::lancer("fichier.keys", ici, {}, {fichier.string()});
    ASSERT_EQ(e.statut, 0) << e.erreurs;

    std::vector<std::string> liste;
    for (const std::string& t : contenus(e.texte(3)))
        if (t.rfind("Au temps", 0) == 0) liste.push_back(t);
    const std::vector<std::string> attendu = {
        "Au temps -5 ms arrivera (10,2).",   "Au temps 0 ms arrivera (130,2).",
        "Au temps 5 ms arrivera (199,15).",  "Au temps 12 ms arrivera (70,5).",
        "Au temps 12 ms arrivera (50,3).",   "Au temps 12 ms arrivera (60,4).",
        "Au temps 3250 ms arrivera (20,1).",
    };
    EXPECT_EQ(liste, attendu);
    // The disk form was never opened: the notice still says defaults are used for it.
    EXPECT_TRUE(contient(e.texte(12), "On utilisera des valeurs par defaut"));

    const batch b = lancer_batch(fichier, ici, "--format json");
    ASSERT_EQ(b.statut, 0) << b.erreurs;
    const nlohmann::json j = nlohmann::json::parse(b.sortie);
    const std::vector<std::string> resultats = contenus(e.texte(13));
    const int logs[3] = {14, 17, 21};
    std::string non_servies = "Non servies:";
    for (std::size_t k = 0; k < 3; k++) {
        const nlohmann::json& s = j["strategies"][k];
        const std::string nom = s["name"];
        const std::string temps =
            nom + " = " + millisecondes(s["tempsdernier"].get<int>()) + " millisecondes.";
        EXPECT_EQ(std::count(resultats.begin(), resultats.end(), temps), 1) << temps;
        non_servies += " " + nom + " " + std::to_string(s["unserved"].get<int>());

        std::vector<std::string> journal_batch, journal_vu;
        for (const nlohmann::json& l : s["log"])
            journal_batch.push_back("(" + std::to_string(l[1].get<int>()) + "," +
                                    std::to_string(l[2].get<int>()) + ") traitee a " +
                                    millisecondes(l[0].get<int>()) + " ms.");
        for (const std::string& t : contenus(e.texte(logs[k])))
            if (contient(t, "traitee a")) journal_vu.push_back(t);
        EXPECT_EQ(journal_vu, journal_batch) << nom;
        EXPECT_EQ(journal_vu.size(), 6u) << nom;
    }
    EXPECT_EQ(std::count(resultats.begin(), resultats.end(), non_servies), 1) << non_servies;
    const auto textes = e.textes();
    const std::string fin = e2e::lire(textes.back());
    EXPECT_TRUE(contient(fin, "un total de: " + std::to_string(j["temps"].get<int>())));
    EXPECT_EQ(j["temps"], 32000);
}

TEST(fichier, with_the_two_other_screens_opened_there_is_no_defaults_notice) {
    // The file's requests count as entered: the disk form answered 'n' and the fast speed
    // leave nothing to default, so the start goes straight to the run.
    const e2e::dossier ici;
    const fs::path fichier = ici.chemin / "requetes.txt";
    ecrire(fichier, fichier_requetes);
    const fs::path script = ici.chemin / "visites.keys";
    ecrire(script, "x 2 <space> n 2 2 <space> <space> 2 2 2 <space> <wait:1><space>");
    const e2e::execution e = e2e::lancer(script.string(), ici, {}, {fichier.string()});
    EXPECT_EQ(e.statut, 3) << "stopped in the FIFO log: " << e.erreurs;
    for (const auto& dump : e.textes())
        EXPECT_FALSE(contient(e2e::lire(dump), "On utilisera des valeurs par defaut")) << dump;
    const std::vector<std::string> log = contenus(e2e::lire(e.textes().back()));
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& t) { return contient(t, "traitee a"); }),
              6);
}

TEST(fichier, a_file_of_100000_requests_is_listed_in_entry_order) {
    // All at time 0: each entry sorts the list again and reverses the group, so after an
    // even number of entries it reads n, n - 2, ..., 2, then 1, 3, ..., n - 1.
    const e2e::dossier ici;
    const fs::path fichier = ici.chemin / "cent-mille.txt";
    std::string contenu;
    for (int i = 1; i <= 100000; i++)
        contenu += "0 " + std::to_string(i / 1000) + " " + std::to_string(i % 1000) + "\n";
    ecrire(fichier, contenu);
    const fs::path script = ici.chemin / "liste.keys";
    ecrire(script, "x <space>");
    const e2e::execution e = e2e::lancer(script.string(), ici, {}, {fichier.string()});
    EXPECT_EQ(e.statut, 3) << "stopped at the listing's key wait: " << e.erreurs;
    std::vector<std::string> liste;
    for (const std::string& t : contenus(e.texte(3)))
        if (t.rfind("Au temps", 0) == 0) liste.push_back(t);
    ASSERT_EQ(liste.size(), 19u) << "the rows that fit the screen";
    EXPECT_EQ(liste[0], "Au temps 0 ms arrivera (100,0).");
    EXPECT_EQ(liste[1], "Au temps 0 ms arrivera (99,998).");
    EXPECT_EQ(liste[18], "Au temps 0 ms arrivera (99,964).");
}

TEST(fichier, counts_past_16_bits_on_the_results_menu) {
    // 40000 requests timed after the run's last pass: none arrives, each disk leaves them
    // all, as the batch runner counts them.
    const e2e::dossier ici;
    const fs::path fichier = ici.chemin / "tardives.txt";
    std::string contenu;
    for (int i = 0; i < 40000; i++)
        contenu += "3250 " + std::to_string(1 + i % 200) + " 0\n";
    ecrire(fichier, contenu);
    const fs::path script = ici.chemin / "rapide.keys";
    ecrire(script, "x 2 2 <space> <space> 2 2 2 <space> x");
    const e2e::execution e = e2e::lancer(script.string(), ici, {}, {fichier.string()});
    EXPECT_EQ(e.statut, 3) << "stopped at the results menu: " << e.erreurs;
    const batch b = lancer_batch(fichier, ici, "--format json");
    ASSERT_EQ(b.statut, 0) << b.erreurs;
    const nlohmann::json j = nlohmann::json::parse(b.sortie);
    for (const nlohmann::json& s : j["strategies"])
        EXPECT_EQ(s["unserved"], 40000);
    const std::vector<std::string> resultats = contenus(e2e::lire(e.textes().back()));
    EXPECT_EQ(
        std::count(resultats.begin(), resultats.end(), "Non servies: F 40000 P 40000 S 40000"), 1);
}

TEST(fichier, a_bad_file_gets_the_batch_runners_message_and_nothing_starts) {
    const std::string fichiers[] = {
        "10 5\n",
        "1 2 3\n# fine\n\n4000 1 1\n",
        "1 2 3\r\n2 x 1\r\n",
        "0 40000 1\n",
        "0 1 2 3\n",
        "1e3 1 1\n",
        std::string(1 << 20, '\0'), // no line end, as /dev/zero: refused at its first line
    };
    for (const std::string& contenu : fichiers) {
        const e2e::dossier ici;
        const fs::path fichier = ici.chemin / "mauvais.txt";
        ecrire(fichier, contenu);
        const e2e::execution e = e2e::lancer("fichier.keys", ici, {}, {fichier.string()});
        const batch b = lancer_batch(fichier, ici, "");
        EXPECT_EQ(e.statut, 2) << contenu;
        EXPECT_EQ(b.statut, 2) << contenu;
        const std::string prefixe = "simdisque-batch: ";
        ASSERT_EQ(b.erreurs.rfind(prefixe, 0), 0u) << b.erreurs;
        // The runner alone has --clock wide, which it suggests for the times it would take.
        std::string attendu = "simdisque: " + b.erreurs.substr(prefixe.size());
        if (const size_t conseil = attendu.find("; --clock wide"); conseil != std::string::npos)
            attendu.replace(conseil, attendu.find('\n', conseil) - conseil, "");
        EXPECT_EQ(e.erreurs, attendu) << contenu;
        EXPECT_TRUE(contient(e.erreurs, fichier.string() + ":")) << e.erreurs;
        EXPECT_TRUE(e.textes().empty()) << "no screen was shown: " << contenu;
    }
}

TEST(fichier, help_version_and_refused_arguments) {
    const e2e::dossier ici;
    const fs::path un = ici.chemin / "un.txt", deux = ici.chemin / "deux.txt";
    ecrire(un, "1 2 3\n");
    ecrire(deux, "1 2 3\n");
    struct cas {
        std::vector<std::string> arguments;
        int statut;
        std::string sortie, erreur; // a part of each, "" when it must be empty
    };
    const cas cases[] = {
        {{"--help"}, 0, "Usage: simdisque [--lang LANG] [FILE]", ""},
        {{"--version"}, 0, "simdisque ", ""},
        {{"--nope"}, 2, "", "simdisque: unknown option --nope"},
        {{"-h"}, 2, "", "simdisque: unknown option -h"},
        {{un.string(), deux.string()}, 2, "", "simdisque: one request file at most"},
        {{(ici.chemin / "absent.txt").string()}, 2, "", "absent.txt: cannot be read"},
        {{ici.chemin.string()}, 2, "", ": read error"},
        {{"--lang", "de"}, 2, "", "simdisque: --lang: unknown language \"de\" (fr, en)"},
        {{"--lang"}, 2, "", "simdisque: --lang needs a language (fr, en)"},
        {{"--" + std::string(100000, 'x')}, 2, "", "x... (100002 characters) (simdisque --help"},
        {{"--lang", std::string(100000, 'x')}, 2, "", "x... (100000 characters)\" (fr, en)\n"},
    };
    for (const cas& c : cases) {
        const e2e::dossier lui;
        const e2e::execution e = e2e::lancer("fichier.keys", lui, {}, c.arguments);
        EXPECT_EQ(e.statut, c.statut) << c.arguments[0];
        if (c.sortie.empty())
            EXPECT_EQ(e.sortie, "") << c.arguments[0];
        else
            EXPECT_TRUE(contient(e.sortie, c.sortie)) << e.sortie;
        if (c.erreur.empty())
            EXPECT_EQ(e.erreurs, "") << c.arguments[0];
        else
            EXPECT_TRUE(contient(e.erreurs, c.erreur)) << e.erreurs;
        EXPECT_TRUE(e.textes().empty()) << "nothing was shown: " << c.arguments[0];
    }
}

// The help and the version are output like any other: a full disk or a closed standard
// output is exit 1 with its cause.
TEST(fichier, help_and_version_that_cannot_be_written_are_a_failure) {
    const e2e::dossier ici;
    const fs::path erreurs = ici.chemin / "err";
    for (const char* argument : {"--help", "--version"}) {
        for (const auto& [redirection, cause] :
             {std::pair{"> /dev/full", "No space left on device"},
              std::pair{">&-", "Bad file descriptor"}}) {
            const std::string commande = std::string("'") + SIMDISQUE_PROGRAMME + "' " + argument +
                                         " " + redirection + " 2>'" + erreurs.string() + "'";
            const int brut = std::system(commande.c_str());
            EXPECT_TRUE(WIFEXITED(brut) && WEXITSTATUS(brut) == 1) << argument << redirection;
            EXPECT_EQ(e2e::lire(erreurs),
                      std::string("simdisque: standard output: write error (") + cause + ")\n")
                << argument << redirection;
        }
    }
}

} // namespace
