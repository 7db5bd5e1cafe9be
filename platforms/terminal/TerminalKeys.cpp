#include "platforms/terminal/TerminalKeys.h"

#include <stdexcept>
#include <string>

#include <termkey.h>

#include "console/Font.h"
#include "console/KeyCodes.h"
#include "platforms/terminal/LoadedLibrary.h"

namespace zaldor {

namespace {

constexpr TerminalKey queued(std::uint8_t code) {
    return {TerminalKey::Kind::Queue, KeyPress::character(code)};
}
constexpr TerminalKey extended(std::uint8_t scanCode) {
    return {TerminalKey::Kind::Queue, KeyPress::extended(scanCode)};
}
constexpr TerminalKey pressOnly() { return {TerminalKey::Kind::Press, {}}; }

// A cursor-block key, plain and with Ctrl (0 where Ctrl gives no code of its own).
struct Navigation {
    std::uint8_t plain;
    std::uint8_t withCtrl;
};

std::optional<Navigation> navigationKey(TermKeySym sym) {
    switch (sym) {
    case TERMKEY_SYM_UP:
    case TERMKEY_SYM_KP8: return Navigation{scan::Up, 0};
    case TERMKEY_SYM_DOWN:
    case TERMKEY_SYM_KP2: return Navigation{scan::Down, 0};
    case TERMKEY_SYM_LEFT:
    case TERMKEY_SYM_KP4: return Navigation{scan::Left, scan::CtrlLeft};
    case TERMKEY_SYM_RIGHT:
    case TERMKEY_SYM_KP6: return Navigation{scan::Right, scan::CtrlRight};
    case TERMKEY_SYM_HOME:
    case TERMKEY_SYM_FIND:  // the Home key of terminals that speak the older sequences
    case TERMKEY_SYM_KP7: return Navigation{scan::Home, scan::CtrlHome};
    case TERMKEY_SYM_END:
    case TERMKEY_SYM_SELECT:  // and their End key
    case TERMKEY_SYM_KP1: return Navigation{scan::End, scan::CtrlEnd};
    case TERMKEY_SYM_PAGEUP:
    case TERMKEY_SYM_KP9: return Navigation{scan::PageUp, scan::CtrlPageUp};
    case TERMKEY_SYM_PAGEDOWN:
    case TERMKEY_SYM_KP3: return Navigation{scan::PageDown, scan::CtrlPageDown};
    case TERMKEY_SYM_INSERT:
    case TERMKEY_SYM_KP0: return Navigation{scan::Insert, 0};
    case TERMKEY_SYM_DELETE:
    case TERMKEY_SYM_KPPERIOD: return Navigation{scan::Delete, 0};
    default: return std::nullopt;
    }
}

// The character that a keypad key types when the terminal reports it as a key of its own.
char keypadCharacter(TermKeySym sym) {
    switch (sym) {
    case TERMKEY_SYM_KPPLUS: return '+';
    case TERMKEY_SYM_KPMINUS: return '-';
    case TERMKEY_SYM_KPMULT: return '*';
    case TERMKEY_SYM_KPDIV: return '/';
    case TERMKEY_SYM_KPCOMMA: return ',';
    case TERMKEY_SYM_KPEQUALS: return '=';
    default: return 0;
    }
}

TerminalKey functionKey(int number, int modifiers) {
    // The terminal database numbers the modified function keys on: F13 to F24 are F1 to
    // F12 with Shift, then Ctrl, Ctrl+Shift, Alt and Alt+Shift.
    if (number > 12) {
        constexpr int groups[] = {0, TERMKEY_KEYMOD_SHIFT, TERMKEY_KEYMOD_CTRL,
                                  TERMKEY_KEYMOD_CTRL | TERMKEY_KEYMOD_SHIFT, TERMKEY_KEYMOD_ALT,
                                  TERMKEY_KEYMOD_ALT | TERMKEY_KEYMOD_SHIFT};
        const int group = (number - 1) / 12;
        if (group >= 6) return pressOnly();
        modifiers |= groups[group];
        number = (number - 1) % 12 + 1;
    }
    // F1 to F10 are 59 to 68; with Shift 84 to 93, with Ctrl 94 to 103, with Alt 104 to 113.
    if (number >= 1 && number <= 10) {
        const auto n = static_cast<std::uint8_t>(number - 1);
        if (modifiers & TERMKEY_KEYMOD_ALT) return extended(static_cast<std::uint8_t>(scan::AltF1 + n));
        if (modifiers & TERMKEY_KEYMOD_CTRL) return extended(static_cast<std::uint8_t>(scan::CtrlF1 + n));
        if (modifiers & TERMKEY_KEYMOD_SHIFT) return extended(static_cast<std::uint8_t>(scan::ShiftF1 + n));
        return extended(static_cast<std::uint8_t>(scan::F1 + n));
    }
    if (number == 12) return extended(scan::F12);
    // F11 belongs to the window there (full screen), so the program never sees it.
    return pressOnly();
}

TerminalKey symbolKey(TermKeySym sym, int modifiers) {
    const bool ctrl = (modifiers & TERMKEY_KEYMOD_CTRL) != 0;
    switch (sym) {
    case TERMKEY_SYM_ENTER:
    case TERMKEY_SYM_KPENTER: return queued(keys::Enter);
    case TERMKEY_SYM_BACKSPACE:
    case TERMKEY_SYM_DEL: return queued(keys::Backspace);
    case TERMKEY_SYM_ESCAPE: return queued(keys::Escape);
    case TERMKEY_SYM_TAB:
        return (modifiers & TERMKEY_KEYMOD_SHIFT) ? extended(scan::ShiftTab) : queued(keys::Tab);
    case TERMKEY_SYM_SPACE: return ctrl ? pressOnly() : queued(' ');
    default: break;
    }
    if (auto key = navigationKey(sym)) {
        if (ctrl && key->withCtrl != 0) return extended(key->withCtrl);
        return extended(key->plain);
    }
    if (const char c = keypadCharacter(sym)) return queued(static_cast<std::uint8_t>(c));
    return pressOnly();
}

TerminalKey characterKey(long codepoint, int modifiers) {
    if (modifiers & TERMKEY_KEYMOD_CTRL) {
        // Ctrl with a letter types no character; Ctrl+C is the line editor's interrupt key.
        if (codepoint == 'c' || codepoint == 'C') return queued(keys::CtrlC);
        // Ctrl+H is what many terminals send for Backspace.
        if (codepoint == 'h' || codepoint == 'H') return queued(keys::Backspace);
        return pressOnly();
    }
    if (codepoint < 0x20 || codepoint > 0x10FFFF) return pressOnly();
    const int code = unicodeToCp437(static_cast<char32_t>(codepoint));
    if (code < 0x20 || code > 0xFF) return pressOnly();
    return queued(static_cast<std::uint8_t>(code));
}

TerminalKey translate(const TermKeyKey& key) {
    switch (key.type) {
    case TERMKEY_TYPE_UNICODE: return characterKey(key.code.codepoint, key.modifiers);
    case TERMKEY_TYPE_FUNCTION: return functionKey(key.code.number, key.modifiers);
    case TERMKEY_TYPE_KEYSYM: return symbolKey(key.code.sym, key.modifiers);
    default: return pressOnly();  // an unknown sequence is still a key the user pressed
    }
}

}  // namespace

// The functions of libtermkey the decoder calls.
struct TerminalKeys::Library {
    LoadedLibrary library{"libtermkey.so.1"};
#define ZALDOR_TERMKEY(name) ZALDOR_LIBRARY_FUNCTION(library, name)
    ZALDOR_TERMKEY(termkey_new_abstract);
    ZALDOR_TERMKEY(termkey_destroy);
    ZALDOR_TERMKEY(termkey_set_canonflags);
    ZALDOR_TERMKEY(termkey_get_waittime);
    ZALDOR_TERMKEY(termkey_push_bytes);
    ZALDOR_TERMKEY(termkey_getkey);
    ZALDOR_TERMKEY(termkey_getkey_force);
#undef ZALDOR_TERMKEY
};

TerminalKeys::TerminalKeys(const char* terminalType)
    : library_(std::make_unique<const Library>()), termkey_(nullptr, DestroyTermKey{library_->termkey_destroy}) {
    // The terminal's own input modes are the session's business; the decoder only reads.
    const int flags = TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_CTRLC;
    termkey_.reset(library_->termkey_new_abstract(terminalType && *terminalType ? terminalType : "xterm", flags));
    if (!termkey_) termkey_.reset(library_->termkey_new_abstract("xterm", flags));
    if (!termkey_)
        throw std::runtime_error(std::string("cannot make a key decoder for the terminal type ") +
                                 (terminalType ? terminalType : "(none)"));
    library_->termkey_set_canonflags(termkey_.get(), TERMKEY_CANON_DELBS);
}

TerminalKeys::~TerminalKeys() = default;

int TerminalKeys::pendingMilliseconds() const { return library_->termkey_get_waittime(termkey_.get()); }

void TerminalKeys::push(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t taken = library_->termkey_push_bytes(termkey_.get(), bytes.data(), bytes.size());
        if (taken == 0 || taken == static_cast<std::size_t>(-1)) {
            // The buffer is full: what it holds is decoded by the caller's next take();
            // more than a buffer's worth at once is not typing, and the rest is dropped.
            return;
        }
        bytes.remove_prefix(taken);
    }
}

std::vector<TerminalKey> TerminalKeys::take(bool force) {
    std::vector<TerminalKey> keys;
    TermKeyKey key{};
    pending_ = false;
    for (;;) {
        TermKey* const decoder = termkey_.get();
        const TermKeyResult result = force ? library_->termkey_getkey_force(decoder, &key) : library_->termkey_getkey(decoder, &key);
        if (result == TERMKEY_RES_KEY) {
            keys.push_back(translate(key));
            continue;
        }
        if (result == TERMKEY_RES_AGAIN) pending_ = true;
        break;
    }
    return keys;
}

}  // namespace zaldor
