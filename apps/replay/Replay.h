#pragma once
// The replay machinery: runs a program entry on the headless console with keys from a
// script and reports what a player would see, read from the pixels.

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "console/Printable.h"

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

// A file that the run was asked to write could not be written.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // "cannot write PATH", with the system's reason when errno gives one.
    static OutputError writing(const std::string& path);
};

// Reads a script: type, line, key, wait; # comments; blank lines skipped. Throws ScriptError
// for a line it cannot read and for a script past the limits above.
Script readScript(std::string_view script);
// The same, key by key.
std::vector<ScriptKey> parseScript(std::string_view script);


struct ReplayOptions {
    bool text = false;      // print the final screen
    bool textEach = false;  // also print the screen before each scripted key
    bool colours = false;   // follow each printed screen with its colour grid
    bool lines = false;     // print each screen as lines of text (readScreenText), not the grid;
                            // alone, the final screen
    std::string png;        // write the final screen as PNG
    std::string pngEach;    // write DIR/0001.png ... before each key
    std::string sound;      // write the sound log to this file as it comes, instead of keeping it
    bool keepSound = true;  // without `sound`: keep the log in ReplayResult::soundLog
    // Where the printed screens go as they are made; without it they are kept in
    // ReplayResult::output.
    std::function<void(std::string_view)> print;
    double watchdogSeconds = 10;  // real seconds without a wait or an end: status 4
    bool skipTitle = false;  // the program starts at the main menu, as with zaldor --skip-title
    std::string language = "cs";  // the game's language, as with zaldor --language
    // Called with the screen before each scripted key (its index from 0), for a test that
    // reads the screens its own way.
    std::function<void(std::size_t, const ScreenModel&)> beforeKey;
};

struct ReplayResult {
    int status = 0;          // the program's status; 3 when the script ran out while waiting
    bool waiting = false;    // the run ended at a wait for input
    std::string output;      // the printed screens, unless ReplayOptions::print took them
    std::vector<std::string> soundLog;  // one line per sound record, unless written to a file
    std::string error;       // a stop of the program with a message (status 70)
};

using ProgramEntry = std::function<void(Console&)>;

// Runs `entry` (by default the program's real entry) on the headless console. Any error
// of the program ends it with status 70; a file the options name that cannot be written
// throws OutputError.
ReplayResult runReplay(const Script& script, const ReplayOptions& options,
                       const ProgramEntry& entry = {});
ReplayResult runReplay(const std::vector<ScriptKey>& keys, const ReplayOptions& options,
                       const ProgramEntry& entry = {});
ReplayResult runReplay(std::string_view script, const ReplayOptions& options,
                       const ProgramEntry& entry = {});

// The screen as a player reads it: one line per text row; a cell showing exactly one glyph
// of codes 32..126, 177 or 179 in one colour on colour 0 is that character (177 and 179 as
// UTF-8), a cell all of colour 0 a blank, anything else a middle dot.
std::string screenText(const ScreenModel& screen);
// The same grid with each glyph cell shown as the lower-case hex digit of its colour.
std::string screenColours(const ScreenModel& screen);
// One text row, for tests (row counted from 1), with trailing blanks kept.
std::string screenRow(const ScreenModel& screen, int row);
// `length` cells of a row from `column` on (both counted from 1), as the text grid or, with
// `colours`, as the colour grid shows them; cells past the right edge are left out.
std::string screenCells(const ScreenModel& screen, int row, int column, std::size_t length,
                        bool colours = false);

// Writes the screen as a PNG image in its palette's colours.
void writePng(const ScreenModel& screen, const std::string& path);
// Writes an 8-bit RGB image, rows of 3 * width bytes one after another.
void writeRgbPng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace zaldor
