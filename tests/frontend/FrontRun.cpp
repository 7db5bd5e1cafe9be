/*
 * Adapts entry points that take only a console to the engine tests' script player, dropping the
 * game state it passes and asking for the screen at every key.
 */
#include "tests/frontend/FrontRun.h"

#include "engine/GameState.h"
#include "frontend/Menu.h"
#include "frontend/Program.h"

namespace zaldor::frontendtest {

Played run(std::string_view script, const Entry& entry) {
    return testing::play(script, [&entry](Console& console, GameState&) { entry(console); },
                         testing::Screens::AtEveryKey);
}

void menuOnly(Console& console) {
    GameState state;
    runMainMenu(console, state);
}

void wholeProgram(Console& console) { runProgram(console); }

}  // namespace zaldor::frontendtest
