#include "game/Program.h"

#include "engine/GameState.h"
#include "game/Menu.h"
#include "game/Title.h"

namespace zaldor {

void runProgram(Console& console, const ProgramStart& start) {
    GameState state;
    if (!start.skipTitle) runTitleSequence(console);
    runMainMenu(console, state);
}

}  // namespace zaldor
