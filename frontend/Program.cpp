#include "frontend/Program.h"

#include "engine/GameState.h"
#include "engine/Runner.h"

namespace zaldor {

void runProgram(Console& console) {
    GameState state;
    for (;;) newGame(console, state);
}

}  // namespace zaldor
