/*
 * Adapts an entry that needs only a console to the engine tests' script player, dropping the game
 * state handed over and asking for a screen before each key.
 */
#include "tests/game/GameRun.h"

#include "engine/GameState.h"
#include "game/Menu.h"
#include "game/Program.h"

namespace zaldor::gametest {

Played run(std::string_view script, const Entry& entry) {
    return testing::play(script, [&entry](Console& console, GameState&) { entry(console); },
                         testing::Screens::AtEveryKey);
}

void menuOnly(Console& console) {
    GameState state;
    runMainMenu(console, state);
}

void wholeProgram(Console& console) { runProgram(console); }

}  // namespace zaldor::gametest
