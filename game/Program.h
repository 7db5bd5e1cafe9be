#pragma once
// The program's entry: everything the player sees, from the title to the end.

#include "console/Console.h"

namespace zaldor {

// Where the program starts.
struct ProgramStart {
    bool skipTitle = false;  // straight to the main menu, without the title sequence
};

// Runs the program on a console; it ends only by ProgramExit (exitProgram).
void runProgram(Console& console, const ProgramStart& start = {});

}  // namespace zaldor
