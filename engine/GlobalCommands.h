#pragma once
// The commands that work in every room: the command list, the end of the program, the
// system's command interpreter, the examination of held items and a hidden debug command.

#include "console/Console.h"
#include "engine/GameState.h"

namespace zaldor {

// Tests `command` against every global command in turn; a match does not stop the later
// tests. Does not return after "konec" or "end".
void runGlobalCommands(Console& console, GameState& state);

// The farewell: a cleared screen, "Konec hry Kral Zaldor...........", two seconds or a
// key, and the end of the program. The main menu's quit item says it the same way.
[[noreturn]] void sayFarewell(Console& console);

// The author named in the book's examination and in the bookshop.
inline constexpr const char* bookAuthor = "Ludvika Snilka";

}  // namespace zaldor
