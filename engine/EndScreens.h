#pragma once
// The two ends of a game: the gravestone after every death and the end-of-level screen
// with the code for the next level.

#include <string>

#include "console/Console.h"

namespace zaldor {

// Clears the screen, draws the gravestone and its epitaph in the colour in force, waits
// for a key.
void showDeathScreen(Console& console);

// Draws the congratulation panel over the last play screen, waits for a key.
void showVictoryScreen(Console& console);

// The code for the next level: four characters joined by single blanks, put together from
// their character codes each time it is asked for.
std::string levelCode();

}  // namespace zaldor
