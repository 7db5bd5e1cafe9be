/*
 * Replays a script, given as keys or as text to parse, against a game and returns a record of the
 * run, whose readers query the copied screen as text or colours.
 */
#include "tests/engine/Played.h"

#include "engine/Runner.h"

namespace zaldor::testing {

std::string Played::text(int row, int column, std::size_t length) const {
    return screenCells(screen, row, column, length);
}

std::string Played::colours(int row, int column, std::size_t length) const {
    return screenCells(screen, row, column, length, true);
}

bool Played::shows(std::string_view text) const {
    return screenText(screen).find(text) != std::string::npos;
}

void oneNewGame(Console& console, GameState& state) { newGame(console, state); }

Played play(const std::vector<ScriptKey>& keys, const Game& game) {
    Played played;
    ReplayOptions options;
    played.result = runReplay(keys, options, [&](Console& console) {
        try {
            game(console, played.state);
            played.returned = true;
        } catch (...) {
            // An exception from the game skips the copy below, so the screen is taken here first.
            // `returned` stays false, and the rethrow hands the exception on to runReplay.
            played.screen = console.screen();
            throw;
        }
        played.screen = console.screen();
    });
    return played;
}

Played play(std::string_view script, const Game& game) { return play(parseScript(script), game); }

}  // namespace zaldor::testing
