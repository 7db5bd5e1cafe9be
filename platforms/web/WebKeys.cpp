#include "platforms/web/WebKeys.h"

#include <algorithm>
#include <array>
#include <optional>

#include "console/Font.h"
#include "console/KeyCodes.h"

namespace zaldor {

namespace {

WebKeyDown queued(KeyPress key) { return {WebKeyEffect::Queue, {key}, true}; }
WebKeyDown character(std::uint8_t code) { return queued(KeyPress::character(code)); }
WebKeyDown extended(std::uint8_t scanCode) { return queued(KeyPress::extended(scanCode)); }
WebKeyDown press(bool preventDefault) { return {WebKeyEffect::Press, {}, preventDefault}; }

// A cursor-block key, plain and with Ctrl (0 where Ctrl gives no code of its own). The
// keypad without Num Lock sends the same key values.
struct Navigation {
    std::string_view name;
    std::uint8_t plain;
    std::uint8_t withCtrl;
};

constexpr std::array<Navigation, 10> navigation{{
    {"ArrowUp", scan::Up, 0},
    {"ArrowDown", scan::Down, 0},
    {"ArrowLeft", scan::Left, scan::CtrlLeft},
    {"ArrowRight", scan::Right, scan::CtrlRight},
    {"Home", scan::Home, scan::CtrlHome},
    {"End", scan::End, scan::CtrlEnd},
    {"PageUp", scan::PageUp, scan::CtrlPageUp},
    {"PageDown", scan::PageDown, scan::CtrlPageDown},
    {"Insert", scan::Insert, 0},
    {"Delete", scan::Delete, 0},
}};

constexpr std::array<std::string_view, 6> modifierNames{
    "Shift", "Control", "Alt", "AltGraph", "Meta", "OS"};

// F1 to F12 as 1 to 12; nothing for any other key value.
std::optional<int> functionKey(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 12 || key[1] == '0') return std::nullopt;
    return n;
}

bool isNamedKey(std::string_view key) {
    // Every named key value is two or more ASCII letters and digits; a key that types
    // something gives that character (one code point) instead.
    return key.size() >= 2 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

}  // namespace

WebKeyDown translateWebKey(std::string_view key, WebModifiers m) {
    if (std::find(modifierNames.begin(), modifierNames.end(), key) != modifierNames.end())
        return press(false);

    if (key == "Enter") {
        if (m.alt) return {WebKeyEffect::ToggleFullscreen, {}, true};
        return character(keys::Enter);
    }
    if (key == "Backspace") return character(keys::Backspace);
    if (key == "Escape") return character(keys::Escape);
    if (key == "Tab") return m.shift ? extended(scan::ShiftTab) : character(keys::Tab);

    if (std::optional<int> n = functionKey(key)) {
        if (*n == 11) return {WebKeyEffect::ToggleFullscreen, {}, true};
        if (*n == 12) return extended(scan::F12);
        return extended(scan::functionKey(*n, m.shift, m.ctrl, m.alt));
    }

    for (const Navigation& nav : navigation) {
        if (key != nav.name) continue;
        if (m.ctrl && nav.withCtrl != 0) return extended(nav.withCtrl);
        return extended(nav.plain);
    }

    // Any other named key (Caps Lock, Print Screen, a dead key...) still ends a pause.
    if (isNamedKey(key)) return press(false);

    // A key that types a character. Ctrl (without Alt: Ctrl+Alt is Alt Gr on some systems)
    // and the system key make it a shortcut, which stays the browser's, except Ctrl+C,
    // the program's break.
    const bool altGr = m.ctrl && m.alt;
    if (m.meta || (m.ctrl && !altGr)) {
        if (m.ctrl && !m.meta && (key == "c" || key == "C")) return character(keys::CtrlC);
        return press(false);
    }
    std::vector<std::uint8_t> codes = textToCp437(key);
    if (codes.empty()) return press(true);  // a character the code page lacks
    WebKeyDown down{WebKeyEffect::Queue, {}, true};
    for (std::uint8_t code : codes) down.keys.push_back(KeyPress::character(code));
    return down;
}

std::vector<KeyPress> translateWebText(std::string_view text) {
    std::vector<KeyPress> keys;
    std::size_t from = 0;
    while (from <= text.size()) {
        // A line break is "\n", "\r" or "\r\n", each one Enter.
        std::size_t to = text.find_first_of("\r\n", from);
        if (to == std::string_view::npos) to = text.size();
        for (std::uint8_t code : textToCp437(text.substr(from, to - from)))
            keys.push_back(KeyPress::character(code));
        if (to == text.size()) break;
        keys.push_back(KeyPress::character(keys::Enter));
        from = to + (text.compare(to, 2, "\r\n") == 0 ? 2 : 1);
    }
    return keys;
}

}  // namespace zaldor
