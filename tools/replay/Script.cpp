/*
 * Turns replay script text into a flat list of key presses, each with the wait before it and the
 * line it came from. parseScript cuts the text into lines and picks a directive from each. Typed
 * text goes through toCodePage, which yields one key per character, and named keys are looked up
 * in a table built on first use. A wait adds no key of its own but is held until the next key
 * takes it. Bad input ends the parse with a ScriptError carrying the line number, so a caller gets
 * the whole list or nothing.
 */
#include <charconv>
#include <cmath>
#include <map>

#include "console/Font.h"
#include "tools/replay/Replay.h"

namespace zaldor {

namespace {

const std::map<std::string, ScriptKey>& namedKeys() {
    static const std::map<std::string, ScriptKey> table = [] {
        std::map<std::string, ScriptKey> t;
        auto ch = [&](const char* name, std::uint8_t code) {
            t[name].key = KeyPress::character(code);
        };
        auto ext = [&](const char* name, std::uint8_t code) {
            t[name].key = KeyPress::extended(code);
        };
        ch("Enter", keys::Enter);
        ch("Escape", keys::Escape);
        ch("Backspace", keys::Backspace);
        ch("Tab", keys::Tab);
        ch("Space", ' ');
        ch("Ctrl+C", keys::CtrlC);
        ext("Up", scan::Up);
        ext("Down", scan::Down);
        ext("Left", scan::Left);
        ext("Right", scan::Right);
        ext("Home", scan::Home);
        ext("End", scan::End);
        ext("PageUp", scan::PageUp);
        ext("PageDown", scan::PageDown);
        ext("Insert", scan::Insert);
        ext("Delete", scan::Delete);
        ext("Ctrl+Left", scan::CtrlLeft);
        ext("Ctrl+Right", scan::CtrlRight);
        ext("Ctrl+End", scan::CtrlEnd);
        // F1 to F10 are computed as offsets from scan::F1, so F10 is scan::F1 + 9. This relies on
        // the ten codes being consecutive.
        for (int f = 1; f <= 10; ++f)
            ext(("F" + std::to_string(f)).c_str(), static_cast<std::uint8_t>(scan::F1 + f - 1));
        // These entries keep their default key and only set the modifier flag, which parseScript
        // copies into the result.
        for (const char* name : {"Shift", "Ctrl", "Alt"}) t[name].modifier = true;
        return t;
    }();
    return table;
}

// Decodes UTF-8 text into code page 437 codes.
std::vector<std::uint8_t> toCodePage(std::string_view text, int lineNumber) {
    std::vector<std::uint8_t> codes;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        std::size_t length = 1;
        // The high bits of the lead byte give the sequence length, and its remaining bits start
        // the code point. For example, C3 A9 has lead C3, so length 2 and cp 3; the next byte adds
        // 29 hex, giving E9.
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            length = 4;
        } else {
            throw ScriptError(lineNumber, "text is not UTF-8");
        }
        // Must come before the loop below, which reads text[i + k] without a bounds check.
        if (i + length > text.size()) throw ScriptError(lineNumber, "text is not UTF-8");
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) throw ScriptError(lineNumber, "text is not UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        const int code = unicodeToCp437(cp);
        if (code < 0) throw ScriptError(lineNumber, "a character outside the PC character set");
        codes.push_back(static_cast<std::uint8_t>(code));
        i += length;
    }
    return codes;
}

}  // namespace

std::vector<ScriptKey> parseScript(std::string_view script) {
    std::vector<ScriptKey> keys;
    double pendingWait = 0;
    int lineNumber = 0;
    // The first key added after a wait takes all of it and resets it to zero. After "wait 1",
    // "wait 0.5" and "type ab", a waits 1.5 seconds and b waits none.
    auto add = [&](KeyPress press, bool modifier, const std::string& line) {
        ScriptKey key;
        key.key = press;
        key.modifier = modifier;
        key.waitBefore = pendingWait;
        pendingWait = 0;
        key.line = line;
        key.lineNumber = lineNumber;
        keys.push_back(std::move(key));
    };

    std::size_t pos = 0;
    while (pos <= script.size()) {
        std::size_t end = script.find('\n', pos);
        if (end == std::string_view::npos) end = script.size();
        std::string line(script.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        // Scripts with CRLF line ends parse the same as those with LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();

        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            // The last line has no newline after it, so blank and comment lines need this exit as
            // well as the one at the loop's end.
            if (end == script.size()) break;
            continue;
        }
        const std::string body = line.substr(first);
        const std::size_t blank = body.find(' ');
        const std::string directive = body.substr(0, blank);
        // Everything after the first space is kept, so further leading spaces and trailing ones
        // are typed as text.
        const std::string argument = blank == std::string::npos ? "" : body.substr(blank + 1);

        if (directive == "type" || directive == "line") {
            // An empty argument gives no characters, so a bare "line" presses just Enter.
            for (std::uint8_t code : toCodePage(argument, lineNumber))
                add(KeyPress::character(code), false, body);
            if (directive == "line") add(KeyPress::character(keys::Enter), false, body);
        } else if (directive == "key") {
            std::string name = argument;
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
            auto found = namedKeys().find(name);
            if (found == namedKeys().end())
                throw ScriptError(lineNumber, "unknown key name \"" + name + "\"");
            add(found->second.key, found->second.modifier, body);
        } else if (directive == "wait") {
            std::string number = argument;
            while (!number.empty() && (number.back() == ' ' || number.back() == '\t')) number.pop_back();
            double seconds = 0;
            const auto [ptr, ec] =
                std::from_chars(number.data(), number.data() + number.size(), seconds);
            // from_chars stops at the first character it can't use, so "2s" is caught by the ptr
            // test. It also accepts "inf" and "nan", hence the isfinite test.
            if (number.empty() || ec != std::errc() || ptr != number.data() + number.size() ||
                !std::isfinite(seconds) || seconds < 0 || seconds > 1e6)
                throw ScriptError(lineNumber, "wait needs a number of seconds, not \"" + number + "\"");
            pendingWait += seconds;
        } else {
            throw ScriptError(lineNumber, "unknown directive \"" + directive + "\"");
        }
        if (end == script.size()) break;
    }
    return keys;
}

}  // namespace zaldor
