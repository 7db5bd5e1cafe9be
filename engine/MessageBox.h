#pragma once
// The two panels that interrupt a turn and wait for one key: the message box with the
// three message lines, and the list of commands.

#include <array>

#include "console/Console.h"
#include "engine/GameState.h"

namespace zaldor {

// The command words as the list of commands shows them (the information page too): the
// four directions, each a line of its own, then the verbs, each an abbreviation and its
// meaning.
struct CommandWord {
    const char* abbreviation;
    const char* meaning;  // in the catalogues' context meaningContext
};
inline constexpr const char* meaningContext = "meaning";
extern const std::array<const char*, 4> directionWords;
extern const std::array<CommandWord, 13> verbWords;

// Prints a verb's line at (row, column): its meaning starts six columns after the
// abbreviation.
void printCommandWord(Console& console, int row, int column, const CommandWord& word);

// Clears the screen, shows messageText lines 1 to 3 and waits for a key.
void showMessage(Console& console, const GameState& state);

// Draws the command list over the play screen and waits for a key.
void showCommandList(Console& console);

}  // namespace zaldor
