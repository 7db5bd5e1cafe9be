#pragma once
// Plays a script on the headless console and keeps what a test needs to look at: the
// final screen as pixels, the game state, and whether the game came back to its caller.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "engine/GameState.h"
#include "tools/replay/Replay.h"

namespace zaldor::testing {

struct Played {
    ReplayResult result;
    ScreenModel screen;
    GameState state;
    bool returned = false;  // the game routine came back (a death or the victory)

    // The text of `length` cells from (row, column).
    std::string text(int row, int column, std::size_t length) const;
    // The colour digit of each of those cells ("f" white, "c" light red, " " blank).
    std::string colours(int row, int column, std::size_t length) const;
    bool shows(std::string_view text) const;
};

using Game = std::function<void(Console&, GameState&)>;

// A new game, played once (the death or the victory comes back).
void oneNewGame(Console& console, GameState& state);

Played play(const std::vector<ScriptKey>& keys, const Game& game = oneNewGame);
Played play(std::string_view script, const Game& game = oneNewGame);

}  // namespace zaldor::testing
