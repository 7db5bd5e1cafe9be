#include "platforms/window/SdlKeys.h"

#include <optional>

#include <SDL_keyboard.h>

#include "console/Font.h"
#include "shell/ShellTerminal.h"

namespace zaldor {

namespace {

constexpr KeyDown queue(std::uint8_t code) { return {KeyEffect::Queue, KeyPress::character(code)}; }
constexpr KeyDown extended(std::uint8_t scanCode) {
    return {KeyEffect::Queue, KeyPress::extended(scanCode)};
}
constexpr KeyDown press() { return {KeyEffect::Press, {}}; }

// A cursor-block key, plain and with Ctrl (0 where Ctrl gives no code of its own).
struct Navigation {
    std::uint8_t plain;
    std::uint8_t withCtrl;
};

// Without Num Lock the keypad is a second cursor block: the cursor key that a keypad key
// stands for (with Num Lock its digits come as text).
std::int32_t cursorKeyOf(std::int32_t keyCode, bool numLock) {
    if (numLock) return keyCode;
    switch (keyCode) {
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return keyCode;
    }
}

std::optional<Navigation> navigationKey(std::int32_t keyCode, bool numLock) {
    switch (cursorKeyOf(keyCode, numLock)) {
    case SDLK_UP: return Navigation{scan::Up, 0};
    case SDLK_DOWN: return Navigation{scan::Down, 0};
    case SDLK_LEFT: return Navigation{scan::Left, scan::CtrlLeft};
    case SDLK_RIGHT: return Navigation{scan::Right, scan::CtrlRight};
    case SDLK_HOME: return Navigation{scan::Home, scan::CtrlHome};
    case SDLK_END: return Navigation{scan::End, scan::CtrlEnd};
    case SDLK_PAGEUP: return Navigation{scan::PageUp, scan::CtrlPageUp};
    case SDLK_PAGEDOWN: return Navigation{scan::PageDown, scan::CtrlPageDown};
    case SDLK_INSERT: return Navigation{scan::Insert, 0};
    case SDLK_DELETE: return Navigation{scan::Delete, 0};
    default: return std::nullopt;
    }
}

}  // namespace

bool isModifierKey(std::int32_t keyCode) {
    switch (keyCode) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_MODE:  // Alt Gr on some layouts
        return true;
    default:
        return false;
    }
}

KeyDown translateKeyDown(std::int32_t keyCode, std::uint16_t modifiers) {
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool numLock = (modifiers & KMOD_NUM) != 0;

    if (isModifierKey(keyCode)) return press();

    switch (keyCode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (alt) return {KeyEffect::ToggleFullscreen, {}};
        return queue(keys::Enter);
    case SDLK_F11: return {KeyEffect::ToggleFullscreen, {}};
    case SDLK_BACKSPACE: return queue(keys::Backspace);
    case SDLK_ESCAPE: return queue(keys::Escape);
    case SDLK_TAB: return shift ? extended(scan::ShiftTab) : queue(keys::Tab);
    case SDLK_F12: return extended(scan::F12);
    default: break;
    }

    if (keyCode >= SDLK_F1 && keyCode <= SDLK_F10) {
        return extended(scan::functionKey(keyCode - SDLK_F1 + 1, shift, ctrl, alt));
    }

    if (auto key = navigationKey(keyCode, numLock)) {
        if (ctrl && key->withCtrl != 0) return extended(key->withCtrl);
        return extended(key->plain);
    }

    // Keys that type a character have key codes below the scan code range; their
    // characters come with the text input, except when Ctrl holds them back.
    if ((keyCode & SDLK_SCANCODE_MASK) == 0) {
        if (ctrl) {
            if (keyCode == SDLK_c) return queue(keys::CtrlC);
            return press();
        }
        return {};
    }
    // Keypad keys that type a character (the operators, and the digits under Num Lock).
    if (keyCode >= SDLK_KP_DIVIDE && keyCode <= SDLK_KP_PERIOD) return {};
    // Any other key (Caps Lock, Print Screen, the Windows keys...) still ends a pause.
    return press();
}

bool typeIntoTerminal(ShellTerminal& terminal, std::int32_t keyCode, std::uint16_t modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    // The left Alt is the Meta key; the right one is Alt Gr on many layouts and types
    // characters of its own.
    const bool meta = (modifiers & KMOD_LALT) != 0;
    const KeyDown down = translateKeyDown(keyCode, modifiers);
    if (down.effect == KeyEffect::Queue) {
        terminal.typeKeyPress(down.key, TerminalModifiers{(modifiers & KMOD_SHIFT) != 0, ctrl, meta});
        return true;
    }
    // Ctrl with a character key: the text input leaves those out.
    if (down.effect != KeyEffect::ToggleFullscreen && ctrl && (keyCode & SDLK_SCANCODE_MASK) == 0)
        return terminal.typeControl(static_cast<char32_t>(keyCode), meta);
    return false;
}

}  // namespace zaldor
