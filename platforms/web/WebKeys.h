#pragma once
// From the page's keyboard to the program's key presses: a keydown event's key value and
// modifiers become what the window makes of the same key, and the page learns whether the
// browser's own use of the key is to be held back.

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/KeyQueue.h"

namespace zaldor {

struct WebModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

enum class WebKeyEffect {
    None,              // nothing for the program (a key the browser keeps for itself)
    Queue,             // key presses for the keyboard queue
    Press,             // counts as a press (it ends a pause) but is never queued
    ToggleFullscreen,  // Alt+Enter and F11 belong to the page
};

struct WebKeyDown {
    WebKeyEffect effect = WebKeyEffect::None;
    std::vector<KeyPress> keys;   // for Queue: one key, or the characters of the text
    bool preventDefault = false;  // the browser must not act on the key as well
    bool operator==(const WebKeyDown&) const = default;
};

// A keydown event: `key` is the event's key value (UTF-8), such as "a", "Enter",
// "ArrowLeft" or "Shift".
WebKeyDown translateWebKey(std::string_view key, WebModifiers modifiers);

// Text that reached the page's text field with no key of its own: what a phone's keyboard,
// an input method or a paste types (UTF-8). Each character becomes the key a keyboard
// types for it, a line break Enter; a character the code page lacks is left out.
std::vector<KeyPress> translateWebText(std::string_view text);

}  // namespace zaldor
