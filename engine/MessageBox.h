#pragma once
// The two panels that interrupt a turn and wait for one key: the message box with the
// three message lines, and the list of commands.

#include "console/Console.h"
#include "engine/GameState.h"

namespace zaldor {

// Clears the screen, shows messageText lines 1 to 3 and waits for a key.
void showMessage(Console& console, const GameState& state);

// Draws the command list over the play screen and waits for a key.
void showCommandList(Console& console);

}  // namespace zaldor
