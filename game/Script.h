#pragma once
// The script of keys that the replay tool plays and that a kept game is written in: plain
// text, one directive a line (type, line, key, wait), # comments and blank lines skipped.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/KeyQueue.h"

namespace zaldor {

// One scripted key press, with the virtual seconds to let pass before it.
struct ScriptKey {
    KeyPress key;          // a modifier press has code 0 and scan 0, see `modifier`
    bool modifier = false; // a lone Shift, Ctrl or Alt
    double waitBefore = 0; // virtual seconds after the previous key
    bool atTime = false;   // a wait came before it: pressed at its time, whatever the program does
    std::string line;      // the script line it came from, for the headers
    int lineNumber = 0;
};

// One line of a script that presses keys, kept once however many keys it types, so that
// a script takes memory in proportion to its length.
struct ScriptLine {
    std::string text;      // what headers show of the line (see `printable`), then the codes it types
    double waitBefore = 0; // before its first key, as in ScriptKey
    int number = 0;
    std::uint16_t shownLength = 0;
    KeyPress key;          // the key of a `key` line
    bool modifier = false;
    bool atTime = false;   // for its first key

    // The line from its directive on, as headers show it.
    std::string_view shown() const { return std::string_view(text).substr(0, shownLength); }
    // The codes a `type` or `line` line types; empty for one `key`.
    std::string_view typed() const { return std::string_view(text).substr(shownLength); }
    std::size_t keyCount() const { return typed().empty() ? 1 : typed().size(); }
    KeyPress keyAt(std::size_t index) const {
        return typed().empty() ? key : KeyPress::character(static_cast<std::uint8_t>(typed()[index]));
    }
};

struct Script {
    std::deque<ScriptLine> lines;  // grows without copying what it holds

    // Each key of a list as a line of its own.
    static Script of(const std::vector<ScriptKey>& keys);
    // Every key on its own, each with a copy of its line.
    std::vector<ScriptKey> keys() const;
};

// What a script may hold: its size and one line's, so that an endless input (a device, a
// pipe that never ends) is a bad script rather than the end of the memory; and the virtual
// seconds its waits add up to, each wait and all of them, well inside the virtual clock.
inline constexpr std::size_t maxScriptBytes = std::size_t{16} << 20;
inline constexpr std::size_t maxLineBytes = std::size_t{8} << 20;
inline constexpr double maxWaitSeconds = 1e6;

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what), lineNumber(line) {}
    // The script is larger than maxScriptBytes.
    static ScriptError tooLarge();
    int lineNumber;  // 0 for the script as a whole

private:
    explicit ScriptError(const std::string& what) : std::runtime_error(what), lineNumber(0) {}
};

// Reads a script: type, line, key, wait; # comments; blank lines skipped. Throws ScriptError
// for a line it cannot read and for a script past the limits above.
Script readScript(std::string_view script);
// The same, key by key.
std::vector<ScriptKey> parseScript(std::string_view script);

// The keys as a script that readScript reads back to the same keys: the characters of a
// command with its Enter as one `line`, other characters as `type`, the rest as `key`.
// False (and nothing written) when a key has no name in a script.
bool writeScript(const std::vector<KeyPress>& keys, std::string& script);

}  // namespace zaldor
