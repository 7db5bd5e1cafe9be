// The page's keys hold to the window's: the same key pressed in either gives the program
// the same key presses, the same lone press, or the same full-screen switch.

#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include "platforms/window/SdlKeys.h"
#include "platforms/web/WebKeys.h"

namespace zaldor {
namespace {

// The common form into which both sides are brought, since the window and the page report their
// effects in different enums and the page may give several keys at once.
struct Outcome {
    int effect;  // 0 nothing, 1 keys, 2 a lone press, 3 full screen
    std::vector<KeyPress> keys;
    // Compares the effect and then the keys in order, so a key sent twice or in another order
    // counts as a difference.
    bool operator==(const Outcome&) const = default;
};

// The window: the key down, and the text input event that follows a key typing `text`.
Outcome inWindow(SDL_Keycode key, std::uint16_t modifiers, std::string_view text) {
    const KeyDown down = translateKeyDown(key, modifiers);
    // The first three effects settle the outcome at key down and leave the text unused. Only None
    // goes on to the text input.
    switch (down.effect) {
    case KeyEffect::Queue: return {1, {down.key}};
    case KeyEffect::Press: return {2, {}};
    case KeyEffect::ToggleFullscreen: return {3, {}};
    case KeyEffect::None: break;
    }
    // Empty text means that no text event follows, so nothing happens; otherwise keys are assumed
    // until the conversion shows what is left.
    Outcome typed{text.empty() ? 0 : 1, {}};
    for (std::uint8_t code : textToCp437(text)) typed.keys.push_back(KeyPress::character(code));
    // Text of which the code page has no character still counts as a lone press. For "\xC5\xBE"
    // the conversion gives no codes, so the effect goes from 1 to 2.
    if (typed.keys.empty() && !text.empty()) typed.effect = 2;
    return typed;
}

// The page has no second event for text: its key name already carries the typed character, so one
// translation has to give what the window gets from two steps.
Outcome inPage(std::string_view key, WebModifiers modifiers) {
    const WebKeyDown down = translateWebKey(key, modifiers);
    switch (down.effect) {
    case WebKeyEffect::Queue: return {1, down.keys};
    case WebKeyEffect::Press: return {2, {}};
    case WebKeyEffect::ToggleFullscreen: return {3, {}};
    case WebKeyEffect::None: break;
    }
    return {0, {}};
}

TEST(WebKeysAsWindow, EveryKeyOfTheConsoleGivesWhatTheWindowGives) {
    // The flags are positional: shift first, ctrl second, alt third. The fourth stays false in all
    // of these.
    constexpr WebModifiers none{}, shift{true, false, false, false}, ctrl{false, true, false, false},
        alt{false, false, true, false};
    // Each row describes one key press twice. The page names the character produced, while SDL
    // names the key and brings the character separately: "?" is the slash key with Shift, followed
    // by the text "?".
    struct Case {
        const char* domKey;
        WebModifiers web;
        SDL_Keycode sdlKey;
        std::uint16_t sdlModifiers;
        const char* text;  // what the window's text input brings
    };
    // Rows with text pass through both steps of the window: for the keypad 8 with Num Lock, the
    // key down gives None, then the text "8" gives one character, and the page's "8" must give the
    // same single key.
    const Case cases[] = {
        {"Enter", none, SDLK_RETURN, KMOD_NONE, ""},
        {"Enter", alt, SDLK_RETURN, KMOD_LALT, ""},
        {"Backspace", none, SDLK_BACKSPACE, KMOD_NONE, ""},
        {"Escape", none, SDLK_ESCAPE, KMOD_NONE, ""},
        {"Tab", none, SDLK_TAB, KMOD_NONE, ""},
        {"Tab", shift, SDLK_TAB, KMOD_LSHIFT, ""},
        {"ArrowUp", none, SDLK_UP, KMOD_NONE, ""},
        {"ArrowDown", none, SDLK_DOWN, KMOD_NONE, ""},
        {"ArrowLeft", none, SDLK_LEFT, KMOD_NONE, ""},
        {"ArrowRight", none, SDLK_RIGHT, KMOD_NONE, ""},
        {"ArrowLeft", ctrl, SDLK_LEFT, KMOD_LCTRL, ""},
        {"ArrowRight", ctrl, SDLK_RIGHT, KMOD_LCTRL, ""},
        {"ArrowUp", ctrl, SDLK_UP, KMOD_LCTRL, ""},
        {"Home", none, SDLK_HOME, KMOD_NONE, ""},
        {"Home", ctrl, SDLK_HOME, KMOD_LCTRL, ""},
        {"End", none, SDLK_END, KMOD_NONE, ""},
        {"End", ctrl, SDLK_END, KMOD_LCTRL, ""},
        {"PageUp", none, SDLK_PAGEUP, KMOD_NONE, ""},
        {"PageUp", ctrl, SDLK_PAGEUP, KMOD_LCTRL, ""},
        {"PageDown", none, SDLK_PAGEDOWN, KMOD_NONE, ""},
        {"PageDown", ctrl, SDLK_PAGEDOWN, KMOD_LCTRL, ""},
        {"Insert", none, SDLK_INSERT, KMOD_NONE, ""},
        {"Delete", none, SDLK_DELETE, KMOD_NONE, ""},
        {"F1", none, SDLK_F1, KMOD_NONE, ""},
        {"F5", none, SDLK_F5, KMOD_NONE, ""},
        {"F10", none, SDLK_F10, KMOD_NONE, ""},
        {"F3", shift, SDLK_F3, KMOD_LSHIFT, ""},
        {"F3", ctrl, SDLK_F3, KMOD_LCTRL, ""},
        {"F3", alt, SDLK_F3, KMOD_LALT, ""},
        {"F11", none, SDLK_F11, KMOD_NONE, ""},
        {"F12", none, SDLK_F12, KMOD_NONE, ""},
        {"c", ctrl, SDLK_c, KMOD_LCTRL, ""},
        {"a", ctrl, SDLK_a, KMOD_LCTRL, ""},
        {"Shift", shift, SDLK_LSHIFT, KMOD_LSHIFT, ""},
        {"Control", ctrl, SDLK_LCTRL, KMOD_LCTRL, ""},
        {"Alt", alt, SDLK_LALT, KMOD_LALT, ""},
        {"CapsLock", none, SDLK_CAPSLOCK, KMOD_NONE, ""},
        {"a", none, SDLK_a, KMOD_NONE, "a"},
        {"A", shift, SDLK_a, KMOD_LSHIFT, "A"},
        {" ", none, SDLK_SPACE, KMOD_NONE, " "},
        {"?", shift, SDLK_SLASH, KMOD_LSHIFT, "?"},
        {"8", none, SDLK_KP_8, KMOD_NUM, "8"},
        {"\xC3\xA9", none, SDLK_e, KMOD_NONE, "\xC3\xA9"},  // e acute, in the code page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domKey);
        EXPECT_EQ(inPage(c.domKey, c.web), inWindow(c.sdlKey, c.sdlModifiers, c.text));
    }
}

}  // namespace
}  // namespace zaldor
