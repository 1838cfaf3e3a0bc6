// The program's texts: every screen, message, menu, log and picture names its text here
// and the catalogue of the language in force spells it. Each language is one file of
// interf/langues/, holding one spelling for every message; French is the program's own
// and the default.
//
// Some texts are printf formats: every language gives the same conversions in the same
// order (a test holds them against the French ones).
#pragma once

#include <cstdint>
#include <string>

enum class texte : int {
    // Request entry.
    requetes_titre,     // "Entree des requetes"
    requetes_presentes, // "Requetes deja presentes:"
    requetes_aucune,    // "Aucune."
    requetes_ligne,     // "Au temps %d ms arrivera (%d,%d)."
    requetes_inserer,   // "(I)nserer une requete."
    requetes_retourner, // "(R)etourner au menu principal."
    touche_inserer,     // the key of the line above, "i" (either case is taken)
    touche_retourner,   // "r"
    insertion_titre,
    insertion_piste,
    insertion_secteur,
    insertion_temps,
    // Text-mode title line, disk form.
    titre_texte,
    param_titre,
    param_actuels,
    param_pistes,
    param_secteurs,
    param_position,
    param_orientation,
    param_orientation_moins,
    param_orientation_plus,
    param_direction,
    param_direction_moins,
    param_direction_plus,
    param_temps_piste,
    param_temps_secteur,
    param_question,
    touche_oui, // the disk form's yes key, "o" (either case is taken)
    param_attention,
    param_demande_pistes,
    param_demande_secteurs,
    param_demande_piste_depart,
    param_demande_secteur_depart,
    param_demande_orientation1,
    param_demande_orientation2,
    param_demande_direction1,
    param_demande_direction2,
    param_demande_temps_piste,
    param_demande_temps_secteur,
    param_modifies,
    // Speed choice.
    vitesse_titre,
    vitesse_explication1,
    vitesse_explication2,
    vitesse_explication3,
    vitesse_explication4,
    vitesse_touches,
    vitesse_rapide_choisie,
    vitesse_rapide,
    vitesse_normale_choisie,
    vitesse_normale,
    // Live screen.
    ecran_temps,
    ecran_disque,
    ecran_nom,
    ecran_nom_fifo,
    ecran_nom_pctr,
    ecran_nom_scan,
    ecran_selection_aucune,
    ecran_selection,
    ecran_tete,
    ecran_en_attente,
    ecran_traitees,
    ecran_aide1,
    ecran_aide2,
    ecran_vitesse,
    ecran_pause,
    ecran_touches1, // h during a run: the playback keys, on two lines of the bottom
    ecran_touches2,
    // Results menu, completion log, chart.
    fin_titre,
    fin_temps,
    fin_non_servies,
    fin_non_servies_court,
    fin_details,
    fin_quitter,
    journal_ligne,
    journal_continuer,
    journal_quitter,
    graphique_titre,
    graphique_piste_0, // "piste": a head movement of 0 tracks
    graphique_piste_1, // "piste": of 1 track
    graphique_pistes,  // "pistes": of 2 or more
    graphique_revenir,
    graphique_curseur, // "Service %d/%d (%s) a %s ms": the service under the cursor
    touche_graphique,  // "g"
    // The strategies' names where a screen shows them: FIFO, PCTR and SCAN, and the
    // batch runner's PCTP.
    politique_fifo,
    politique_pctr,
    politique_scan,
    politique_pctp,
    // Notices of the program's flow and its closing screen.
    defauts1,
    defauts2,
    defauts3,
    rapide1,
    rapide2,
    rapide3,
    final_titre,
    final_equipe,
    final_credits, // the team lines, the guest heading and the guest line
    final_svelte,
    final_calories,
    final_continuez,
    // The pictures: their files, then the words drawn in them.
    image_titre, // "titre.pcx"
    image_debreq,
    image_debdisk,
    image_debvit,
    image_debstart,
    image_fin,
    art_simulateur,
    art_sous_titre,
    art_nom_long_fifo,
    art_nom_long_pctr,
    art_nom_long_scan,
    art_appuyez,
    art_menu,
    art_menu_sous_titre,
    art_entree_requetes,
    art_entree_disque,
    art_entree_vitesse,
    art_entree_lancer,
    art_haut,
    art_bas,
    art_espace,
    art_choisir,
    art_resultats,
    art_graphique,
    // The mark between a time's milliseconds and its tenth ("12,5" in French).
    virgule_ms,
    nombre // not a message: how many there are
};

// One language: its code ("fr") and one spelling for every message, in any order.
struct traduction {
    texte t;
    const char* chaine;
};
struct catalogue {
    const char* code;
    const char* nom; // the language's name in itself, "Français"
    const traduction* traductions;
    int n;
};

// The text of message t in the language in force.
const char* TXT(texte t);
// Puts language `code` in force; 0 when there is no such language (nothing changes).
int16_t TXT_LANGUE(const char* code);
// The code of the language in force, "fr" until another is chosen.
const char* TXT_CODE();
// Every language there is, French first.
const catalogue* const* TXT_CATALOGUES(int* n);
// A key of the screens: c is the key of message t in either case.
int16_t TXT_TOUCHE(int c, texte t);
// The name of one of the engine's policies as the screens show it: PCTR and PCTP carry
// their names of the language in force, the others their own.
const char* TXT_POLITIQUE(const char* nom);
// A tick count as the screens write milliseconds: the count divided by 10 and its
// remainder by 10, as C divides, around the language's mark (125 ticks: "12,5").
std::string TXT_MS(int64_t ticks);
