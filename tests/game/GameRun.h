#pragma once
// Runs the game (title, menu, pages) on the headless console from a script and keeps what a test looks
// at (the played outcome of the engine's tests, with the screen before every key).

#include <functional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "tests/engine/Played.h"

namespace zaldor::gametest {

using testing::Played;
using testing::expectPixels;

using Entry = std::function<void(Console&)>;

Played run(std::string_view script, const Entry& entry);

// The main menu alone, with a game state of its own.
void menuOnly(Console& console);
// The whole program: the title, then the menu.
void wholeProgram(Console& console);

inline std::string key(std::uint8_t code) { return std::string(1, static_cast<char>(code)); }

}  // namespace zaldor::gametest
