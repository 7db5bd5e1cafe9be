#include "game/Program.h"

#include <exception>

#include "engine/GameState.h"
#include "game/Menu.h"
#include "game/Title.h"

namespace zaldor {

void runProgram(Console& console, const ProgramStart& start) {
    GameState state;
    if (!start.skipTitle) runTitleSequence(console);
    runMainMenu(console, state);
}

ProgramEnd runToEnd(const std::function<void()>& run) {
    try {
        run();
        return {};
    } catch (const ProgramExit& exit) {
        return {exit.status, std::nullopt};
    } catch (const std::exception& error) {
        return {70, error.what()};
    }
}

}  // namespace zaldor
