// The page backend: the emulated screen on the canvas of a web page, the page's keyboard and
// the browser's clock. The program keeps its loops: every wait ends here in a sleep that
// hands the browser its turn (emscripten's Asyncify unwinds the program's stack and brings
// it back when the sleep ends). What the page offers it is web/bibliotheque.js; the page
// around it is web/page.js.
#include "platform/image.h"
#include "platform/interne.h"
#include "platform/touches.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

// What the page offers the program (web/bibliotheque.js). The first three sleep.
extern "C" {
void simdisque_page_dormir(int ms);
void simdisque_page_ceder();
void simdisque_page_attendre_touche(int ms); // until a key comes, or ms (negative: no limit)
void simdisque_page_presenter(const void* rgba, int premiere_ligne, int lignes);
void simdisque_page_etat(int etat);
void simdisque_page_erreur(const char* message);
}

namespace plat {

namespace {

constexpr Micro periode_presentation = un_million / images_par_seconde;
constexpr Micro demi_periode_curseur = 266'667; // the PC's cursor blinks at 1.9 Hz

// A browser timer longer than 2^31 - 1 ms fires at once: a longer sleep (a script key due in
// weeks) is taken in turns of a day, each waking only to sleep again.
constexpr Micro sommeil_max = Micro{86'400} * un_million;

int en_ms(Micro duree) {
    return static_cast<int>((std::clamp<Micro>(duree, 0, sommeil_max) + 999) / 1000);
}

// The page's view of the program, for its messages and its tests.
enum class Etat { Occupe = 0, AttendTouche = 1, Termine = 2 };

class Toile;
Toile* toile_active = nullptr;

class Toile final : public Sortie {
  public:
    Toile() : debut_ms_(emscripten_get_now()) {
        toile_active = this;
        presenter();
    }
    ~Toile() override {
        if (toile_active == this) toile_active = nullptr;
    }
    Toile(const Toile&) = delete;
    Toile& operator=(const Toile&) = delete;

    Micro maintenant() override {
        return static_cast<Micro>(std::floor((emscripten_get_now() - debut_ms_) * 1000.0));
    }

    void attendre_jusqua(Micro t) override {
        for (Micro reste = t - maintenant(); reste > 0; reste = t - maintenant())
            simdisque_page_dormir(en_ms(reste));
    }

    void montrer() override {
        if (maintenant() >= prochaine_presentation_ - 2000) presenter();
    }

    bool touche_prete() override {
        ++sondages_;
        if (touche_due()) return true;
        // The fast run polls once per pass and never waits: every 1/70 s it shows the
        // screen and lets the browser take its turn, so the page stays alive and 'q' arrives.
        if (++appels_ % 64 == 0) {
            const Micro t = maintenant();
            if (t - dernier_tour_ >= periode_presentation) {
                montrer();
                simdisque_page_ceder();
                dernier_tour_ = maintenant();
            }
        }
        return touche_due();
    }

    int prendre_touche() override {
        bool signale = false;
        for (;;) {
            if (touche_due()) {
                if (signale) simdisque_page_etat(static_cast<int>(Etat::Occupe));
                return prendre();
            }
            presenter();
            if (!signale) simdisque_page_etat(static_cast<int>(Etat::AttendTouche));
            signale = true;
            // Asleep until a key comes, the script's next key is due or the cursor blinks.
            Micro reveil = -1;
            const Micro t = maintenant();
            if (!script_.empty()) reveil = plus_tard(derniere_livraison_, script_.front().attente);
            if (curseur_attendu()) {
                const Micro bascule = (t / demi_periode_curseur + 1) * demi_periode_curseur;
                reveil = reveil < 0 ? bascule : std::min(reveil, bascule);
            }
            simdisque_page_attendre_touche(reveil < 0 ? -1 : en_ms(reveil - t));
        }
    }

    void ajouter_script(const std::string& script) override {
        ScriptLu lu = analyser_script(script);
        if (!lu.erreur.empty()) {
            simdisque_page_erreur(lu.erreur.c_str());
            return;
        }
        for (const ToucheScript& k : lu.touches)
            script_.push_back(k);
    }

    // The closing screen stays until a key; then the page says the program has ended.
    void fin() override {
        prendre_touche();
        simdisque_page_etat(static_cast<int>(Etat::Termine));
    }

    // Only what changed since the last picture is drawn and goes to the canvas: a run's
    // pass changes a few lines of text, and a retrace that finds the screen as it was shown
    // costs a comparison of the frame buffer and nothing more.
    void presenter() override {
        const bool curseur = curseur_attendu() && (maintenant() / demi_periode_curseur) % 2 == 0;
        prochaine_presentation_ = maintenant() + periode_presentation;
        const Bande changees = suivi_.changements(curseur);
        if (changees.vide()) return;
        dessiner_image(image_, format_rgba, curseur, changees);
        const int premiere = ligne_image(changees.premiere);
        simdisque_page_presenter(image_stockage_.data(), premiere,
                                 ligne_image(changees.fin) - premiere);
    }

    // A key pressed in the page, by its KeyboardEvent.key; false when it is none of the
    // program's keys (the browser keeps it).
    bool cle_page(std::string_view cle) {
        const CodesTouche codes = codes_page(cle);
        if (codes.n == 0) return false;
        clavier_.mettre(codes);
        return true;
    }

    unsigned long sondages() const { return sondages_; }

  private:
    static bool curseur_attendu() { return machine().saisie && machine().mode != 0x13; }

    // The script's keys come first, each when its wait is over; then the keyboard's.
    bool touche_due() {
        if (!script_.empty())
            return maintenant() >= plus_tard(derniere_livraison_, script_.front().attente);
        return !clavier_.vide();
    }
    int prendre() {
        if (script_.empty()) return clavier_.prendre();
        const int code = script_.front().code;
        script_.pop_front();
        derniere_livraison_ = maintenant();
        return code;
    }

    double debut_ms_;
    Micro prochaine_presentation_ = 0;
    Micro dernier_tour_ = 0;
    Micro derniere_livraison_ = 0;
    unsigned appels_ = 0;
    unsigned long sondages_ = 0;
    std::deque<ToucheScript> script_;
    Anneau clavier_;
    // The picture as the canvas shows it, and what it was drawn from.
    std::vector<uint32_t> image_stockage_ = std::vector<uint32_t>(pixels_image);
    std::span<uint32_t, pixels_image> image_{image_stockage_.data(), pixels_image};
    SuiviImage suivi_;
};

// Where the page writes a key's KeyboardEvent.key before it calls simdisque_touche.
char tampon_cle[64];

} // namespace

std::unique_ptr<Sortie> creer_sortie_fenetre(const Config&) {
    return std::make_unique<Toile>();
}

} // namespace plat

// What the page calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* simdisque_tampon_cle() {
    return plat::tampon_cle;
}

EMSCRIPTEN_KEEPALIVE int simdisque_touche() {
    plat::tampon_cle[sizeof plat::tampon_cle - 1] = '\0';
    return plat::toile_active && plat::toile_active->cle_page(plat::tampon_cle) ? 1 : 0;
}

// How many times the program has polled the keyboard: once per pass of a run.
EMSCRIPTEN_KEEPALIVE double simdisque_sondages() {
    return plat::toile_active ? static_cast<double>(plat::toile_active->sondages()) : 0.0;
}
}
