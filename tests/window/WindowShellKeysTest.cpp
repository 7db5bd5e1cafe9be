#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <string>

#include "console/ScreenModel.h"
#include "platforms/window/SdlKeys.h"
#include "shell/ShellTerminal.h"

namespace zaldor {
namespace {

TEST(WindowKeysInTheShell, AsTerminalBytes) {
    struct Case {
        SDL_Keycode key;
        std::uint16_t modifiers;
        const char* bytes;  // nullptr: the key sends nothing itself
    };
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, "\r"},
        {SDLK_KP_ENTER, KMOD_NUM, "\r"},  // as the main Enter, Num Lock or not
        {SDLK_BACKSPACE, KMOD_NONE, "\x7f"},
        {SDLK_TAB, KMOD_NONE, "\t"},
        {SDLK_TAB, KMOD_LSHIFT, "\x1b[Z"},
        {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
        {SDLK_UP, KMOD_NONE, "\x1b[A"},
        {SDLK_DOWN, KMOD_NONE, "\x1b[B"},
        {SDLK_RIGHT, KMOD_NONE, "\x1b[C"},
        {SDLK_LEFT, KMOD_NONE, "\x1b[D"},
        {SDLK_LEFT, KMOD_LCTRL, "\x1b[1;5D"},
        {SDLK_HOME, KMOD_NONE, "\x1b[H"},
        {SDLK_END, KMOD_NONE, "\x1b[F"},
        {SDLK_INSERT, KMOD_NONE, "\x1b[2~"},
        {SDLK_DELETE, KMOD_NONE, "\x1b[3~"},
        {SDLK_PAGEUP, KMOD_NONE, "\x1b[5~"},
        {SDLK_PAGEDOWN, KMOD_NONE, "\x1b[6~"},
        {SDLK_F1, KMOD_NONE, "\x1bOP"},
        {SDLK_F4, KMOD_NONE, "\x1bOS"},
        {SDLK_F5, KMOD_NONE, "\x1b[15~"},
        {SDLK_F10, KMOD_NONE, "\x1b[21~"},
        {SDLK_F12, KMOD_NONE, "\x1b[24~"},
        {SDLK_KP_8, KMOD_NONE, "\x1b[A"},  // the keypad without Num Lock
        {SDLK_KP_8, KMOD_NUM, nullptr},     // with it the digit comes as text
        {SDLK_c, KMOD_LCTRL, "\x03"},       // the interrupt character
        {SDLK_d, KMOD_RCTRL, "\x04"},       // the end of input
        {SDLK_z, KMOD_LCTRL, "\x1a"},
        {SDLK_LEFTBRACKET, KMOD_LCTRL, "\x1b"},
        {SDLK_SPACE, KMOD_LCTRL, std::string_view("\0", 1).data()},
        {SDLK_x, KMOD_LCTRL | KMOD_LALT, "\x1b\x18"},
        {SDLK_a, KMOD_NONE, nullptr},  // characters come with the text input
        {SDLK_a, KMOD_LSHIFT, nullptr},
        {SDLK_LCTRL, KMOD_LCTRL, nullptr},
        {SDLK_1, KMOD_LCTRL, nullptr},
    };
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    ShellTerminal terminal(screen);
    for (const Case& c : cases) {
        const bool sent = typeIntoTerminal(terminal, c.key, c.modifiers);
        const std::string bytes = terminal.takeInput();
        const std::string name = SDL_GetKeyName(c.key) + std::string(" with ") + std::to_string(c.modifiers);
        if (!c.bytes) {
            EXPECT_FALSE(sent) << name;
            EXPECT_EQ(bytes, "") << name;
        } else {
            EXPECT_TRUE(sent) << name;
            EXPECT_EQ(bytes, c.key == SDLK_SPACE ? std::string(1, '\0') : std::string(c.bytes)) << name;
        }
    }
    // Cursor keys in the terminal's application mode, as full-screen programs ask for.
    terminal.write("\x1b[?1h");
    typeIntoTerminal(terminal, SDLK_UP, KMOD_NONE);
    EXPECT_EQ(terminal.takeInput(), "\x1bOA");
}

}  // namespace
}  // namespace zaldor
