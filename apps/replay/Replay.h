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
#include "game/Script.h"

namespace zaldor {

// A file that the run was asked to write could not be written.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // "cannot write PATH", with the system's reason when errno gives one.
    static OutputError writing(const std::string& path);
};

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
