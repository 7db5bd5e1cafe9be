#pragma once
// Runs the front end on the headless console from a script and keeps what a test looks
// at: the final screen, the virtual time, and the keys still waiting in the queue.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "tools/replay/Replay.h"

namespace zaldor::frontendtest {

struct Outcome {
    ReplayResult result;
    ScreenModel screen;
    double seconds = 0;             // the virtual clock when the entry ended
    std::vector<KeyPress> pending;  // keys left in the queue, in order
    std::vector<ScreenModel> atKeys;  // the screen just before each scripted key
    std::vector<double> keyTimes;     // the virtual time of each scripted key

    // `length` cells of text from (row, column), as a player reads them ("·" for a cell
    // that is no character, "▒" and "│" for the menu's markers).
    std::string text(int row, int column, std::size_t length) const;
    // The colour digit of each of those cells (" " blank, "·" not a character).
    std::string colours(int row, int column, std::size_t length) const;
    bool shows(std::string_view text) const;
    // The menu row whose marker is the shade block, 0 if there is not exactly one.
    int highlightedRow() const;
    bool showsMenu() const;
};

using Entry = std::function<void(Console&)>;

Outcome run(std::string_view script, const Entry& entry);

// The main menu alone, with a game state of its own.
void menuOnly(Console& console);
// The whole program: the title, then the menu.
void wholeProgram(Console& console);

inline std::string key(std::uint8_t code) { return std::string(1, static_cast<char>(code)); }

}  // namespace zaldor::frontendtest
