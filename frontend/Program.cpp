/*
 * Creates the one game state, plays the title unless skipped, then enters the never-returning
 * menu.
 */
#include "frontend/Program.h"

#include "engine/GameState.h"
#include "frontend/Menu.h"
#include "frontend/Title.h"

namespace zaldor {

void runProgram(Console& console, const ProgramStart& start) {
    GameState state;
    if (!start.skipTitle) runTitleSequence(console);
    runMainMenu(console, state);
}

}  // namespace zaldor
