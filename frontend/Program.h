#pragma once
// The program's entry: everything the player sees, from the title to the end.

#include "console/Console.h"

namespace zaldor {

// Runs the program on a console; it ends only by ProgramExit (exitProgram).
void runProgram(Console& console);

}  // namespace zaldor
