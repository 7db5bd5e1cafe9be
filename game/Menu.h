#pragma once
// The main menu: the story, a new game, the commands-and-information page and the end,
// chosen with the arrow keys and Enter or with the hot letters.

#include "console/Console.h"
#include "engine/GameState.h"
#include "game/Keeping.h"

namespace zaldor {

// The text rows of the four items; the highlight is one of them.
inline constexpr int menuStoryRow = 10;
inline constexpr int menuNewGameRow = 11;
inline constexpr int menuInfoRow = 12;
inline constexpr int menuQuitRow = 13;

// Runs the menu from its start, again after every game. Never returns: the program ends
// by the quit item or by the quit commands of a game. With a keeper, the menu's F2, F3 and
// F4 are its, and it hears when a game begins and ends.
[[noreturn]] void runMainMenu(Console& console, GameState& state, Keeping* keeping = nullptr);

}  // namespace zaldor
