#include "frontend/Program.h"

#include "engine/GameState.h"
#include "frontend/Menu.h"
#include "frontend/Title.h"

namespace zaldor {

void runProgram(Console& console) {
    GameState state;
    runTitleSequence(console);
    runMainMenu(console, state);
}

}  // namespace zaldor
