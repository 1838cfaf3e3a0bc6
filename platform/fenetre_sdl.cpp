// The window backend: the emulated screen in an SDL2 window, the user's keyboard, and the
// real clock. The only file of the program that includes SDL.
#include "platform/cadre.h"
#include "platform/image.h"
#include "platform/interne.h"
#include "platform/rendu.h"
#include "platform/touches.h"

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

// The keys that come as key presses rather than as typed text, by the key each stands for.
// Printable characters come from SDL_TEXTINPUT, in the user's keyboard layout.
CodesTouche traduire_touche(SDL_Keycode touche, Uint16 mod) {
    struct Entree {
        SDL_Keycode sdl;
        Touche touche;
    };
    static constexpr Entree table[] = {
        {SDLK_RETURN, Touche::Entree},
        {SDLK_KP_ENTER, Touche::Entree},
        {SDLK_BACKSPACE, Touche::Retour},
        {SDLK_ESCAPE, Touche::Echap},
        {SDLK_TAB, Touche::Tab},
        {SDLK_UP, Touche::Haut},
        {SDLK_DOWN, Touche::Bas},
        {SDLK_LEFT, Touche::Gauche},
        {SDLK_RIGHT, Touche::Droite},
        {SDLK_PAGEUP, Touche::PageHaut},
        {SDLK_PAGEDOWN, Touche::PageBas},
        {SDLK_HOME, Touche::Debut},
        {SDLK_END, Touche::Fin},
        {SDLK_INSERT, Touche::Inser},
        {SDLK_DELETE, Touche::Suppr},
        {SDLK_F1, Touche::F1},
        {SDLK_F2, Touche::F2},
        {SDLK_F3, Touche::F3},
        {SDLK_F4, Touche::F4},
        {SDLK_F5, Touche::F5},
        {SDLK_F6, Touche::F6},
        {SDLK_F7, Touche::F7},
        {SDLK_F8, Touche::F8},
        {SDLK_F9, Touche::F9},
        {SDLK_F10, Touche::F10},
    };
    // Without Num Lock the keypad is the cursor block; with it, its digits come as text.
    static constexpr Entree pave[] = {
        {SDLK_KP_8, Touche::Haut},     {SDLK_KP_2, Touche::Bas},
        {SDLK_KP_4, Touche::Gauche},   {SDLK_KP_6, Touche::Droite},
        {SDLK_KP_9, Touche::PageHaut}, {SDLK_KP_3, Touche::PageBas},
        {SDLK_KP_7, Touche::Debut},    {SDLK_KP_1, Touche::Fin},
        {SDLK_KP_0, Touche::Inser},    {SDLK_KP_PERIOD, Touche::Suppr},
    };
    for (const Entree& e : table)
        if (e.sdl == touche) return codes_touche(e.touche);
    if (!(mod & KMOD_NUM))
        for (const Entree& e : pave)
            if (e.sdl == touche) return codes_touche(e.touche);
    return {};
}

// The GL that SDL's renderer drew with runs on the CPU. Its context is current just after
// the renderer is made.
bool gl_sans_gpu(SDL_Renderer* rendu) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(rendu, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false; // opengl, opengles2: the others are not GL
    using LireChaine = const unsigned char* (*)(unsigned);
    constexpr unsigned gl_renderer = 0x1F01;
    auto lire = reinterpret_cast<LireChaine>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* nom = lire ? lire(gl_renderer) : nullptr;
    return nom && rasteriseur_logiciel(reinterpret_cast<const char*>(nom));
}

// No vsync: a deadline paces the presents. Without a GPU, the window's own surface, which
// X shows through shared memory (XShm) once SDL is told not to put a GL texture behind it;
// a renderer the user named in SDL_RENDER_DRIVER is kept whatever it is.
SDL_Renderer* creer_rendu(SDL_Window* fenetre) {
    SDL_Renderer* rendu = SDL_CreateRenderer(fenetre, -1, 0);
    if (rendu && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && gl_sans_gpu(rendu)) {
        SDL_DestroyRenderer(rendu);
        rendu = nullptr;
    }
    if (rendu) return rendu;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(fenetre, -1, SDL_RENDERER_SOFTWARE);
}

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
        rendu_ = creer_rendu(fenetre_);
        if (!rendu_) echec("cannot create a renderer for the window");
        ecran_ = SDL_CreateTexture(rendu_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   image_largeur, image_hauteur);
        if (!ecran_) echec("cannot create the screen texture");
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
        if (ecran_) SDL_DestroyTexture(ecran_);
        if (rendu_) SDL_DestroyRenderer(rendu_);
        if (fenetre_) SDL_DestroyWindow(fenetre_);
        ecran_ = nullptr;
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
                    touches_.mettre(codes_caractere(static_cast<uint8_t>(c)));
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
        // The text cursor: an underline in the cell's colour, blinking while a line is typed.
        curseur_montre_ = curseur_visible();
        dessiner_image(image_, format_argb, curseur_montre_);
        SDL_UpdateTexture(ecran_, nullptr, image_.data(), image_largeur * 4);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(rendu_, &w, &h);
        Cadre c = cadre_image(w, h);
        SDL_Rect r{c.x, c.y, c.w, c.h};
        SDL_SetRenderDrawColor(rendu_, 0, 0, 0, 255);
        SDL_RenderClear(rendu_);
        SDL_RenderCopy(rendu_, ecran_, nullptr, &r);
        SDL_RenderPresent(rendu_);
        prochaine_presentation_ = maintenant() + periode_presentation;
        ++presentations_;
    }

  private:
    SDL_Window* fenetre_ = nullptr;
    SDL_Renderer* rendu_ = nullptr;
    SDL_Texture* ecran_ = nullptr;
    std::vector<uint32_t> image_stockage_ = std::vector<uint32_t>(pixels_image);
    std::span<uint32_t, pixels_image> image_{image_stockage_.data(), pixels_image};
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
