/*
 * Plays the game in an endless loop and turns whatever ends it into an exit status. A RestoreGame
 * thrown by the menu or by a replay lands in `kept`, and the next round replays its keys before
 * the menu opens. `state` lives outside the loop, so the rounds share it.
 */
#include "game/Program.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "console/Printable.h"
#include "engine/GameState.h"
#include "engine/Languages.h"
#include "game/Menu.h"
#include "game/Title.h"

namespace zaldor {

void runProgram(Console& console, const ProgramStart& start) {
    const Language* language = findLanguage(start.language);
    if (language == nullptr)
        throw std::invalid_argument("no language " + start.language + ": " + languageList());
    console.setCatalogue(language->catalogue);
    GameState state;
    Keeping* const keeping = start.keeping;
    std::optional<RestoreGame> kept;
    if (keeping && start.continueGame)
        if (auto keys = keeping->continued()) kept = RestoreGame{*std::move(keys), "Continued"};
    if (!start.skipTitle && !kept) runTitleSequence(console);
    for (;;) {
        try {
            if (kept) keeping->replay(kept->keys, kept->confirmation);
            runMainMenu(console, state, keeping);
        } catch (RestoreGame& restore) {
            // The stack has unwound to this loop before the next replay starts, so repeated
            // restores do not nest.
            kept = std::move(restore);
        }
    }
}

ProgramEnd runToEnd(const std::function<void()>& run) {
    try {
        run();
        return {};
    } catch (const ProgramExit& exit) {
        return {exit.status, std::nullopt};
    } catch (const std::bad_alloc&) {
        return {70, "out of memory"};
    } catch (const std::exception& error) {
        return {70, error.what()};
    }
}

int runMain(std::string_view program, const std::function<int()>& main) {
    int status = 0;
    const ProgramEnd end = runToEnd([&] { status = main(); });
    if (end.error) printMessage(program, *end.error);
    // When `main` throws, `status` is still 0 and the end's status decides; when it returns 3, the
    // end's status is 0 and 3 is passed on.
    return end.status != 0 ? end.status : status;
}

}  // namespace zaldor
