/*
 * Turns script text into key presses and key presses back into script text. readScript cuts the
 * text into lines, converts typed text to code page 437 and gathers waits until a line that
 * presses a key takes them. writeScript goes the other way, joining characters into `type` and
 * `line` directives and naming the remaining keys. Both directions use the one table of namedKeys,
 * so a key added there can be read and written alike.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

#include "console/Font.h"
#include "console/Printable.h"
#include "game/Script.h"

namespace zaldor {

namespace {

// Built on the first call and kept for the rest of the run. Names are matched exactly, upper and
// lower case included.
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
        ext("Shift+Tab", scan::ShiftTab);
        ext("Ctrl+Home", scan::CtrlHome);
        ext("Ctrl+PageUp", scan::CtrlPageUp);
        ext("Ctrl+PageDown", scan::CtrlPageDown);
        for (int f = 1; f <= scan::keysInFunctionBlock; ++f) {
            const std::string n = std::to_string(f);
            ext(("F" + n).c_str(), scan::functionKey(f, false, false, false));
            ext(("Shift+F" + n).c_str(), scan::functionKey(f, true, false, false));
            ext(("Ctrl+F" + n).c_str(), scan::functionKey(f, false, true, false));
            ext(("Alt+F" + n).c_str(), scan::functionKey(f, false, false, true));
        }
        ext("F12", scan::F12);
        // Only the flag is set, so the three modifiers share one default key; nameOf has to skip
        // them for that reason.
        for (const char* name : {"Shift", "Ctrl", "Alt"}) t[name].modifier = true;
        return t;
    }();
    return table;
}

// Decodes UTF-8 text into code page 437 codes.
std::string toCodePage(std::string_view text, int lineNumber) {
    std::string codes;
    // A code takes at least one byte of UTF-8, so the text's size is enough room for the codes.
    codes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto decoded = decodeUtf8(text.substr(i));
        if (!decoded) throw ScriptError(lineNumber, "text is not UTF-8");
        const int code = unicodeToCp437(decoded->first);
        if (code < 0) throw ScriptError(lineNumber, "a character outside the PC character set");
        codes.push_back(static_cast<char>(code));
        // Moves on by the bytes the character took: é is two bytes in the text but one code, 130,
        // in the result.
        i += decoded->second;
    }
    return codes;
}

std::string quoted(std::string_view text) { return "\"" + printable(text, 40) + "\""; }

// Puts what headers show of a line before the codes it types.
void setShown(ScriptLine& line, const std::string& shown) {
    // `text` must hold just the typed codes here, and `shown` must fit the 16 bits of shownLength.
    // For `type ab` the text "ab" becomes "type abab" with shownLength 7, and typed() gives back
    // the last two characters.
    line.text.insert(0, shown);
    line.text.shrink_to_fit();
    line.shownLength = static_cast<std::uint16_t>(shown.size());
}

std::string_view trimmedEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The number of seconds that is the whole of `number`.
bool readSeconds(std::string_view number, double& seconds) {
    // strtod would accept an empty text as 0, and the check of number[0] below needs a first
    // character.
    if (number.empty()) return false;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    // The number must reach the end of the text: "1.5s" stops at the s and is refused.
    return ec == std::errc() && ptr == number.data() + number.size();
#else
    // A library without from_chars for numbers with a fraction (the web page's): strtod in
    // the C locale, refusing what from_chars refuses (a sign, blanks, hexadecimal).
    if (number.find_first_not_of("0123456789.eE-") != std::string_view::npos || number[0] == '-') {
        // These two pass here and are refused by the isfinite check in readScript.
        if (number != "inf" && number != "nan") return false;
    }
    const std::string copy(number);
    char* end = nullptr;
    seconds = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
#endif
}

// The name a script gives a key that is not typed as text; empty when it has none.
std::string nameOf(KeyPress key) {
    for (const auto& [name, named] : namedKeys())
        if (!named.modifier && named.key == key && name != "Space") return name;
    return {};
}

// The character codes excluded here have names in namedKeys, so writeScript can put them in a
// `key` line.
bool typedAsText(KeyPress key) {
    return !key.isExtended() && key.code != keys::Enter && key.code != keys::Backspace &&
           key.code != keys::Tab && key.code != keys::Escape && key.code != keys::CtrlC;
}

}  // namespace

// Builds the result in `out`, so a key without a name leaves `script` untouched. The keys l, o, o,
// k, Enter, Up give "line look" and "key Up"; an Enter with no characters before it gives "key
// Enter".
bool writeScript(const std::vector<KeyPress>& keys, std::string& script) {
    std::string out;
    std::string text;  // characters not yet written
    auto flush = [&](const char* directive) {
        out += directive;
        // readScript removes exactly one space after the directive, so blanks at the start of the
        // typed text survive.
        out += ' ';
        out += text;
        out += '\n';
        text.clear();
    };
    for (const KeyPress key : keys) {
        if (typedAsText(key)) {
            appendUtf8(text, cp437ToUnicode(key.code));
            continue;
        }
        if (key == KeyPress::character(keys::Enter) && !text.empty()) {
            flush("line");
            continue;
        }
        // Characters waiting here had no Enter after them, and must be written before this key to
        // keep the order.
        if (!text.empty()) flush("type");
        const std::string name = nameOf(key);
        if (name.empty()) return false;
        out += "key " + name + "\n";
    }
    if (!text.empty()) flush("type");
    script += out;
    return true;
}

ScriptError ScriptError::tooLarge() {
    return ScriptError("the script is too large (more than " + std::to_string(maxScriptBytes >> 20) + " MiB)");
}

Script readScript(std::string_view script) {
    if (script.size() > maxScriptBytes) throw ScriptError::tooLarge();
    Script parsed;
    double pendingWait = 0;
    double allWaits = 0;
    bool waited = false;
    int lineNumber = 0;
    std::string_view body;
    // Reads `body` and `lineNumber` as they stand at the call, so both must already belong to the
    // current line. The gathered wait goes to this line and is cleared: `wait 1`, `wait 0.5`, `key
    // Up` give the key a waitBefore of 1.5. A `wait 0` still sets atTime.
    auto add = [&](ScriptLine line) {
        setShown(line, printable(body));
        line.number = lineNumber;
        line.waitBefore = pendingWait;
        line.atTime = waited;
        pendingWait = 0;
        waited = false;
        parsed.lines.push_back(std::move(line));
    };

    std::size_t pos = 0;
    while (pos <= script.size()) {
        std::size_t end = script.find('\n', pos);
        if (end == std::string_view::npos) end = script.size();
        std::string_view line = script.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.size() > maxLineBytes)
            throw ScriptError(lineNumber, "the line is too long for a script (more than " +
                                              std::to_string(maxLineBytes >> 20) + " MiB)");
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            if (end == script.size()) break;
            continue;
        }
        body = line.substr(first);
        // Only a space ends the directive, not a tab. All after that first space is the argument,
        // further blanks included, since `type` and `line` type them.
        const std::size_t blank = body.find(' ');
        const std::string_view directive = body.substr(0, blank);
        const std::string_view argument =
            blank == std::string_view::npos ? std::string_view() : body.substr(blank + 1);

        if (directive == "type" || directive == "line") {
            ScriptLine typed;
            typed.text = toCodePage(argument, lineNumber);
            if (directive == "line") typed.text.push_back(static_cast<char>(keys::Enter));
            // A line without codes would count as one press of its default key, so an empty `type`
            // is dropped and any wait before it passes to the next key. An empty `line` still
            // types its Enter.
            if (!typed.text.empty()) add(std::move(typed));
        } else if (directive == "key") {
            const std::string name(trimmedEnd(argument));
            auto found = namedKeys().find(name);
            if (found == namedKeys().end())
                throw ScriptError(lineNumber, "unknown key name " + quoted(name));
            ScriptLine named;
            named.key = found->second.key;
            named.modifier = found->second.modifier;
            add(std::move(named));
        } else if (directive == "wait") {
            const std::string_view number = trimmedEnd(argument);
            double seconds = 0;
            // NaN would pass both comparisons, so isfinite is needed besides them.
            if (!readSeconds(number, seconds) || !std::isfinite(seconds) || seconds < 0 ||
                seconds > maxWaitSeconds)
                throw ScriptError(lineNumber, "wait needs a number of seconds, not " + quoted(number));
            // This sum is not cleared at a key, unlike pendingWait: two waits of 600000 are each
            // within the limit, but the second is refused.
            allWaits += seconds;
            if (allWaits > maxWaitSeconds)
                throw ScriptError(lineNumber, "the waits add up to more than " +
                                                  std::to_string(static_cast<long>(maxWaitSeconds)) +
                                                  " seconds");
            pendingWait += seconds;
            waited = true;
        } else {
            throw ScriptError(lineNumber, "unknown directive " + quoted(directive));
        }
        if (end == script.size()) break;
    }
    return parsed;
}

std::vector<ScriptKey> parseScript(std::string_view script) { return readScript(script).keys(); }

// The lines get no typed codes, so keyAt returns `key` for each. Two keys that came from one `type
// ab` become two lines with the same shown text and number.
Script Script::of(const std::vector<ScriptKey>& keys) {
    Script script;
    for (const ScriptKey& key : keys) {
        ScriptLine line;
        setShown(line, printable(key.line));
        line.number = key.lineNumber;
        line.key = key.key;
        line.modifier = key.modifier;
        line.waitBefore = key.waitBefore;
        line.atTime = key.atTime;
        script.lines.push_back(std::move(line));
    }
    return script;
}

// Only a line's first key carries its wait: `wait 2` before `type ab` gives a 2 seconds and b
// none. With long lines the copies of the shown text make this list far larger than the script.
std::vector<ScriptKey> Script::keys() const {
    std::vector<ScriptKey> keys;
    for (const ScriptLine& line : lines)
        for (std::size_t i = 0; i < line.keyCount(); ++i) {
            ScriptKey key;
            key.key = line.keyAt(i);
            key.modifier = line.typed().empty() && line.modifier;
            if (i == 0) {
                key.waitBefore = line.waitBefore;
                key.atTime = line.atTime;
            }
            key.line = line.shown();
            key.lineNumber = line.number;
            keys.push_back(std::move(key));
        }
    return keys;
}

}  // namespace zaldor
