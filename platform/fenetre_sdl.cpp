// The window backend: the emulated screen in an SDL2 window, the user's keyboard, and the
// real clock. The only file of the program that includes SDL.
#include "platform/cadre.h"
#include "platform/interne.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace plat {

namespace {

constexpr Micro periode_presentation = un_million / images_par_seconde;

// Set once the process has begun to exit. The window is then left to the system: when the
// X server has gone away, Xlib exits the process from inside a call, and closing the
// window from the exit handlers would wait on that dead connection for ever.
bool processus_fini = false;

// A key as the program reads it: a character, or 0 then the PC scan code.
struct Traduction {
    int n = 0;
    int codes[2] = {0, 0};
};

// The keys that come as key presses rather than as typed text. Printable characters come
// from SDL_TEXTINPUT, in the user's keyboard layout.
Traduction traduire_touche(SDL_Keycode touche, Uint16 mod) {
    struct Entree {
        SDL_Keycode touche;
        int code;
        int scan;
    };
    static constexpr Entree table[] = {
        {SDLK_RETURN, 13, -1}, {SDLK_KP_ENTER, 13, -1}, {SDLK_BACKSPACE, 8, -1},
        {SDLK_ESCAPE, 27, -1}, {SDLK_TAB, 9, -1},       {SDLK_UP, 0, 72},
        {SDLK_DOWN, 0, 80},    {SDLK_LEFT, 0, 75},      {SDLK_RIGHT, 0, 77},
        {SDLK_PAGEUP, 0, 73},  {SDLK_PAGEDOWN, 0, 81},  {SDLK_HOME, 0, 71},
        {SDLK_END, 0, 79},     {SDLK_INSERT, 0, 82},    {SDLK_DELETE, 0, 83},
        {SDLK_F1, 0, 59},      {SDLK_F2, 0, 60},        {SDLK_F3, 0, 61},
        {SDLK_F4, 0, 62},      {SDLK_F5, 0, 63},        {SDLK_F6, 0, 64},
        {SDLK_F7, 0, 65},      {SDLK_F8, 0, 66},        {SDLK_F9, 0, 67},
        {SDLK_F10, 0, 68},
    };
    // Without Num Lock the keypad is the cursor block; with it, its digits come as text.
    static constexpr Entree pave[] = {
        {SDLK_KP_8, 0, 72}, {SDLK_KP_2, 0, 80},      {SDLK_KP_4, 0, 75}, {SDLK_KP_6, 0, 77},
        {SDLK_KP_9, 0, 73}, {SDLK_KP_3, 0, 81},      {SDLK_KP_7, 0, 71}, {SDLK_KP_1, 0, 79},
        {SDLK_KP_0, 0, 82}, {SDLK_KP_PERIOD, 0, 83},
    };
    auto chercher = [&](const auto& t) {
        Traduction r;
        for (const Entree& e : t)
            if (e.touche == touche) {
                r.codes[r.n++] = e.code;
                if (e.scan >= 0) r.codes[r.n++] = e.scan;
                break;
            }
        return r;
    };
    Traduction r = chercher(table);
    if (r.n == 0 && !(mod & KMOD_NUM)) r = chercher(pave);
    return r;
}

// The keys typed ahead, drained by kbhit and getch.
class Anneau {
  public:
    // A key goes in whole or not at all: when full it is lost, as in the BIOS buffer, which
    // keeps an extended key as one entry, so that its 0 never comes without its scan code.
    void mettre(const Traduction& t) {
        if (codes_.size() - taille_ < static_cast<size_t>(t.n)) return;
        for (int i = 0; i < t.n; ++i)
            codes_[(debut_ + taille_++) % codes_.size()] = t.codes[i];
    }
    bool vide() const { return taille_ == 0; }
    int prendre() {
        int c = codes_[debut_];
        debut_ = (debut_ + 1) % codes_.size();
        --taille_;
        return c;
    }
    void vider() { taille_ = 0; }

  private:
    std::array<int, 64> codes_{};
    size_t debut_ = 0;
    size_t taille_ = 0;
};

class Fenetre final : public Sortie {
  public:
    explicit Fenetre(const Config& config) {
        // SDL's video stays up for the life of the process once started: quitting it unloads
        // the X libraries, and a later window would load them all again.
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
        static const bool fin_notee = [] {
            return std::atexit([] { processus_fini = true; }) == 0;
        }();
        (void)fin_notee;
        // Without a display SDL falls back on a driver that shows nothing: the program would
        // wait for keys no one can type. Those drivers serve only when asked for by name.
        const char* pilote = SDL_GetCurrentVideoDriver();
        const char* demande = std::getenv("SDL_VIDEODRIVER");
        if (pilote &&
            (std::strcmp(pilote, "offscreen") == 0 || std::strcmp(pilote, "dummy") == 0) &&
            !(demande && std::strcmp(demande, pilote) == 0))
            throw std::runtime_error("no display to open the window on (set DISPLAY, or run with "
                                     "SIMDISQUE_VIDEO=headless)");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0"); // nearest neighbour
        fenetre_ =
            SDL_CreateWindow("simdisque", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config.largeur_fenetre, config.hauteur_fenetre, SDL_WINDOW_RESIZABLE);
        if (!fenetre_) echec("cannot open the window");
        SDL_SetWindowMinimumSize(fenetre_, 320, 240);
        rendu_ = SDL_CreateRenderer(fenetre_, -1, 0); // no vsync: a deadline paces presents
        if (!rendu_) rendu_ = SDL_CreateRenderer(fenetre_, -1, SDL_RENDERER_SOFTWARE);
        if (!rendu_) echec("cannot create a renderer for the window");
        graphique_ = SDL_CreateTexture(rendu_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, 320, 200);
        texte_ = SDL_CreateTexture(rendu_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   640, 200);
        if (!graphique_ || !texte_) echec("cannot create the screen texture");
        SDL_StartTextInput();
        debut_ = std::chrono::steady_clock::now();
        presenter();
    }

    ~Fenetre() override {
        if (!processus_fini) liberer();
    }
    Fenetre(const Fenetre&) = delete;
    Fenetre& operator=(const Fenetre&) = delete;

    Micro maintenant() override {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - debut_)
            .count();
    }

    void attendre_jusqua(Micro t) override {
        for (;;) {
            pomper();
            Micro reste = t - maintenant();
            if (reste <= 0) return;
            if (reste > 2000) {
                // Sleeps, waking early for an event.
                SDL_Event e;
                if (SDL_WaitEventTimeout(&e, static_cast<int>((reste - 1000) / 1000))) traiter(e);
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(reste));
            }
        }
    }

    void montrer() override { presenter_si_du(); }

    bool touche_prete() override {
        if (!touches_.vide()) return true;
        // The tick loop polls once per pass: look at the window only every 1/70 s.
        if (++appels_ % 64 == 0) {
            Micro t = maintenant();
            if (t - dernier_pompage_ >= periode_presentation) {
                pomper();
                presenter_si_du();
            }
        }
        return !touches_.vide();
    }

    int prendre_touche() override {
        bool a_presenter = true;
        for (;;) {
            pomper();
            if (!touches_.vide()) return touches_.prendre();
            Micro t = maintenant();
            int attente_ms = 500;
            if (curseur_visible() != curseur_montre_) a_presenter = true;
            if (curseur_attendu())
                attente_ms =
                    static_cast<int>(demi_periode_curseur - t % demi_periode_curseur) / 1000 + 1;
            if (a_presenter) {
                if (t >= prochaine_presentation_) {
                    presenter();
                    a_presenter = false;
                } else {
                    attente_ms = static_cast<int>((prochaine_presentation_ - t) / 1000) + 1;
                }
            }
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, attente_ms)) traiter(e);
        }
    }

    void ajouter_script(const std::string&) override {} // the window reads the keyboard

    // The last screen stays until a key is pressed or the window is closed.
    void fin() override {
        presenter();
        SDL_Event e;
        while (SDL_WaitEvent(&e)) {
            if (e.type == SDL_QUIT || e.type == SDL_KEYDOWN) return;
            if (e.type == SDL_WINDOWEVENT) presenter();
        }
    }

  private:
    [[noreturn]] void echec(const char* quoi) {
        std::string message = std::string(quoi) + ": " + SDL_GetError();
        liberer();
        throw std::runtime_error(message);
    }

    void liberer() {
        if (texte_) SDL_DestroyTexture(texte_);
        if (graphique_) SDL_DestroyTexture(graphique_);
        if (rendu_) SDL_DestroyRenderer(rendu_);
        if (fenetre_) SDL_DestroyWindow(fenetre_);
        texte_ = graphique_ = nullptr;
        rendu_ = nullptr;
        fenetre_ = nullptr;
        SDL_Event e; // what the closed window left in the queue is not for the next one
        while (SDL_PollEvent(&e)) {
        }
    }

    void pomper() {
        dernier_pompage_ = maintenant();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            traiter(e);
    }

    void traiter(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            throw ArretProgramme(0, "window closed");
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                presenter();
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode k = e.key.keysym.sym;
            Uint16 mod = e.key.keysym.mod;
            if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
                bool plein = SDL_GetWindowFlags(fenetre_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(fenetre_, plein ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                break;
            }
            touches_.mettre(traduire_touche(k, mod));
            break;
        }
        case SDL_TEXTINPUT:
            for (char c : utf8_vers_cp437(e.text.text))
                if (static_cast<uint8_t>(c) >= 32)
                    touches_.mettre({1, {static_cast<uint8_t>(c), 0}});
            break;
        default:
            break;
        }
    }

    static constexpr Micro demi_periode_curseur = 266'667; // the PC's cursor blinks at 1.9 Hz

    bool curseur_attendu() const { return machine().saisie && machine().mode != 0x13; }
    bool curseur_visible() {
        return curseur_attendu() && (maintenant() / demi_periode_curseur) % 2 == 0;
    }

    void presenter_si_du() {
        // A retrace comes every 1/70 s; a little slack keeps a late one from being skipped.
        if (maintenant() >= prochaine_presentation_ - 2000) presenter();
    }

  public:
    void presenter() override {
        const Machine& m = machine();
        void* pixels = nullptr;
        int pas = 0;
        SDL_Texture* tex = m.mode == 0x13 ? graphique_ : texte_;
        if (SDL_LockTexture(tex, nullptr, &pixels, &pas) != 0) return;
        if (m.mode == 0x13) {
            std::array<uint32_t, 256> argb{};
            for (size_t i = 0; i < 256; ++i)
                argb[i] = 0xFF000000u | uint32_t{niveau_8bits(m.dac[i][0])} << 16 |
                          uint32_t{niveau_8bits(m.dac[i][1])} << 8 | niveau_8bits(m.dac[i][2]);
            for (int y = 0; y < 200; ++y) {
                auto* ligne = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pas);
                const uint8_t* src = m.ecran.data() + y * 320;
                for (int x = 0; x < 320; ++x)
                    ligne[x] = argb[src[x]];
            }
        } else {
            // The 80x25 cells, each glyph row drawn in its attribute's two colours.
            std::array<uint32_t, 16> argb{};
            const auto couleurs = couleurs_texte();
            for (size_t i = 0; i < 16; ++i)
                argb[i] = 0xFF000000u | uint32_t{couleurs[i][0]} << 16 |
                          uint32_t{couleurs[i][1]} << 8 | couleurs[i][2];
            const uint8_t* police = vga::police_cp437();
            for (int l = 0; l < 25; ++l)
                for (int c = 0; c < 80; ++c) {
                    uint16_t cellule = m.cellules[static_cast<size_t>(l * 80 + c)];
                    const uint8_t* glyphe = police + (cellule & 0xFF) * 8;
                    uint32_t avant = argb[(cellule >> 8) & 0x0F];
                    uint32_t fond = argb[(cellule >> 12) & 0x07]; // bit 7 is blink, not shown
                    for (int y = 0; y < 8; ++y) {
                        auto* ligne = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                                  (l * 8 + y) * pas) +
                                      c * 8;
                        for (int x = 0; x < 8; ++x)
                            ligne[x] = (glyphe[y] & (0x80 >> x)) ? avant : fond;
                    }
                }
        }
        // The text cursor: an underline in the cell's colour, blinking while a line is typed.
        curseur_montre_ = curseur_visible();
        if (m.mode != 0x13 && curseur_montre_) {
            uint16_t cellule =
                m.cellules[static_cast<size_t>(m.curseur_ligne * 80 + m.curseur_col)];
            const auto c = couleurs_texte()[(cellule >> 8) & 0x0F];
            uint32_t couleur = 0xFF000000u | uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
            for (int y = 6; y < 8; ++y) {
                auto* ligne = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                          (m.curseur_ligne * 8 + y) * pas) +
                              m.curseur_col * 8;
                for (int x = 0; x < 8; ++x)
                    ligne[x] = couleur;
            }
        }
        SDL_UnlockTexture(tex);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(rendu_, &w, &h);
        Cadre c = cadre_image(w, h);
        SDL_Rect r{c.x, c.y, c.w, c.h};
        SDL_SetRenderDrawColor(rendu_, 0, 0, 0, 255);
        SDL_RenderClear(rendu_);
        SDL_RenderCopy(rendu_, tex, nullptr, &r);
        SDL_RenderPresent(rendu_);
        prochaine_presentation_ = maintenant() + periode_presentation;
        ++presentations_;
    }

  private:
    SDL_Window* fenetre_ = nullptr;
    SDL_Renderer* rendu_ = nullptr;
    SDL_Texture* graphique_ = nullptr;
    SDL_Texture* texte_ = nullptr;
    std::chrono::steady_clock::time_point debut_;
    Micro prochaine_presentation_ = 0;
    Micro dernier_pompage_ = 0;
    unsigned appels_ = 0;
    bool curseur_montre_ = false;
    unsigned long presentations_ = 0;
    Anneau touches_;
};

} // namespace

std::unique_ptr<Sortie> creer_sortie_fenetre(const Config& config) {
    return std::make_unique<Fenetre>(config);
}

} // namespace plat
