#pragma once
// From the window's keyboard to the program's key presses: keys without a character by
// their PC scan codes, characters from text input mapped to code page 437.

#include <cstdint>

#include "console/Font.h"  // textToCp437, for the text input events
#include "console/KeyQueue.h"

namespace zaldor {

class ShellTerminal;

enum class KeyEffect {
    None,              // the key's character (if any) comes with the text input
    Queue,             // a key press for the keyboard queue
    Press,             // counts as a press (it ends a pause) but is never queued
    ToggleFullscreen,  // Alt+Enter and F11 belong to the window
};

struct KeyDown {
    KeyEffect effect = KeyEffect::None;
    KeyPress key{};
    bool operator==(const KeyDown&) const = default;
};

// A key going down: its SDL key code and the modifiers held (SDL_Keymod bits).
KeyDown translateKeyDown(std::int32_t keyCode, std::uint16_t modifiers);

// A key going down while the command interpreter runs, typed into its terminal with the
// modifiers held. False when it sends nothing: a key whose character comes with the text
// input, a modifier, or a key of the window's own (Alt+Enter, F11).
bool typeIntoTerminal(ShellTerminal& terminal, std::int32_t keyCode, std::uint16_t modifiers);

// True for Shift, Ctrl and Alt themselves.
bool isModifierKey(std::int32_t keyCode);

// The full screen presses (F11, Alt+Enter) of a batch of events, folded into at most one
// switch made after the batch. A switch can take long (with no window manager SDL waits
// for one in vain): the presses that pile up meanwhile come in one batch, and each one
// undoes the one before it, so two cancel out and the rest is one switch at most. Other
// events of the batch (the close button above all) are handled without waiting for any.
class FullscreenPresses {
public:
    void press() { odd_ = !odd_; }
    // Whether the presses since the last take call for a switch; takes them.
    bool take() {
        const bool due = odd_;
        odd_ = false;
        return due;
    }

private:
    bool odd_ = false;
};

}  // namespace zaldor
