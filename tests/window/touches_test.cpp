// The window's keyboard, through the real SDL event queue (dummy video driver): what each
// key press or typed text gives the program's getch.
#include "platform/dos.h"
#include "platform/machine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Clavier : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        plat::Config c;
        c.backend = plat::Backend::Window;
        c.largeur_fenetre = 320;
        c.hauteur_fenetre = 240;
        plat::reset(c);
    }
    void TearDown() override { plat::reset(plat::Config{}); }
};

struct Evenement {
    bool texte;
    SDL_Keycode touche;
    Uint16 mod;
    const char* utf8;
};

Evenement appui(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    return {false, k, mod, nullptr};
}
Evenement tape(const char* utf8) {
    return {true, 0, 0, utf8};
}

void pousser(const Evenement& e) {
    SDL_Event ev{};
    if (e.texte) {
        ev.type = SDL_TEXTINPUT;
        std::strncpy(ev.text.text, e.utf8, sizeof ev.text.text - 1);
    } else {
        ev.type = SDL_KEYDOWN;
        ev.key.state = SDL_PRESSED;
        ev.key.keysym.sym = e.touche;
        ev.key.keysym.mod = e.mod;
    }
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

// The codes that the events give, read with getch up to a closing '#'.
std::vector<int> codes(const std::vector<Evenement>& evenements) {
    for (const Evenement& e : evenements)
        pousser(e);
    pousser(tape("#"));
    std::vector<int> lus;
    for (int c = dos::getch(); c != '#'; c = dos::getch())
        lus.push_back(c);
    return lus;
}

TEST_F(Clavier, key_translation_table) {
    struct Cas {
        const char* pourquoi;
        std::vector<Evenement> evenements;
        std::vector<int> attendus;
    } cas[] = {
        {"typed text comes as its characters", {tape("q"), tape("Q"), tape(" ")}, {'q', 'Q', ' '}},
        {"an AZERTY '2' is typed text '2', whatever the key", {tape("2"), tape("8")}, {'2', '8'}},
        {"accented text is code page 437", {tape("é"), tape("à"), tape("ç")}, {130, 133, 135}},
        {"text with no code page 437 character is a '?'", {tape("€")}, {'?'}},
        {"a letter key press alone gives nothing: its text does", {appui(SDLK_a)}, {}},
        {"Enter, Backspace, Esc and Tab",
         {appui(SDLK_RETURN), appui(SDLK_KP_ENTER), appui(SDLK_BACKSPACE), appui(SDLK_ESCAPE),
          appui(SDLK_TAB)},
         {13, 13, 8, 27, 9}},
        {"arrows",
         {appui(SDLK_UP), appui(SDLK_DOWN), appui(SDLK_LEFT), appui(SDLK_RIGHT)},
         {0, 72, 0, 80, 0, 75, 0, 77}},
        {"page, home, end, insert and delete keys",
         {appui(SDLK_PAGEUP), appui(SDLK_PAGEDOWN), appui(SDLK_HOME), appui(SDLK_END),
          appui(SDLK_INSERT), appui(SDLK_DELETE)},
         {0, 73, 0, 81, 0, 71, 0, 79, 0, 82, 0, 83}},
        {"F1 to F10", {appui(SDLK_F1), appui(SDLK_F5), appui(SDLK_F10)}, {0, 59, 0, 63, 0, 68}},
        {"F11 is not a key of the program", {appui(SDLK_F11)}, {}},
        {"the keypad without Num Lock is the cursor block",
         {appui(SDLK_KP_8), appui(SDLK_KP_2), appui(SDLK_KP_3)},
         {0, 72, 0, 80, 0, 81}},
        {"with Num Lock its digits come as text", {appui(SDLK_KP_8, KMOD_NUM)}, {}},
        {"Alt+Enter toggles full screen and is not a key", {appui(SDLK_RETURN, KMOD_LALT)}, {}},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(codes(c.evenements), c.attendus) << c.pourquoi;
}

TEST_F(Clavier, a_full_buffer_loses_an_extended_key_whole_never_half) {
    // 63 keys leave room for one code: the arrow's 0 and 72 do not fit, the '#' does.
    for (int i = 0; i < 63; ++i)
        pousser(tape("x"));
    pousser(appui(SDLK_UP));
    pousser(tape("#"));
    std::vector<int> lus{dos::getch()};
    while (dos::kbhit())
        lus.push_back(dos::getch());
    std::vector<int> attendus(63, 'x');
    attendus.push_back('#');
    EXPECT_EQ(lus, attendus);
}

TEST_F(Clavier, kbhit_sees_a_waiting_key_without_taking_it) {
    pousser(tape("x"));
    // kbhit looks at the window only every 1/70 s, however fast it is polled: poll it
    // for up to about two seconds, resting a millisecond every thousand polls.
    int appels = 0;
    while (!dos::kbhit() && appels < 2000000)
        if (++appels % 1000 == 0) SDL_Delay(1);
    ASSERT_LT(appels, 2000000);
    EXPECT_EQ(dos::kbhit(), 1);
    EXPECT_EQ(dos::getch(), 'x');
}

TEST_F(Clavier, closing_the_window_ends_the_program_with_status_zero) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    try {
        dos::getch();
        FAIL() << "getch returned";
    } catch (const plat::ArretProgramme& a) {
        EXPECT_EQ(a.statut, 0);
        EXPECT_EQ(std::string(a.what()), "window closed");
    }
}

} // namespace
