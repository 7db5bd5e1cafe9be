#pragma once
// The play screen: description, command line, inventory panel and compass rose, redrawn
// every turn from the game state; then one command is read.

#include "console/Console.h"
#include "engine/GameState.h"

namespace zaldor {

// The prompt of the command line (readLine adds "? ").
inline constexpr const char* commandPrompt = N_("Co udelas ted ");

// Draws the screen, reads one line into `command` and lower-cases it (A to Z only).
void runPlayScreen(Console& console, GameState& state);

// Letters A to Z become a to z; every other character stays as typed.
std::string lowerCaseCommand(std::string text);

}  // namespace zaldor
