#pragma once
// Plays a script on the headless console and keeps what a test needs to look at: the
// final screen as pixels, the game state, whether the game came back to its caller, the
// virtual time and the keys left in the queue at the end, and the time of every scripted
// key (with the screen just before it, where asked).

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "platforms/headless/HeadlessPlatform.h"
#include "engine/GameState.h"
#include "engine/Runner.h"
#include "apps/replay/Replay.h"

namespace zaldor::testing {

struct Played {
    ReplayResult result;
    ScreenModel screen;
    GameState state;
    bool returned = false;            // the entry came back (for a game: a death or the victory)
    double seconds = 0;               // the virtual clock when the entry ended
    std::vector<KeyPress> pending;    // keys left in the queue, in order
    std::vector<double> keyTimes;     // the virtual time of each scripted key
    std::vector<ScreenModel> atKeys;  // the screen just before each scripted key, where kept

    // `length` cells of text from (row, column), as a player reads them ("·" for a cell
    // that is no character, "▒" and "│" for the menu's markers).
    std::string text(int row, int column, std::size_t length) const {
        return screenCells(screen, row, column, length);
    }
    // The colour digit of each of those cells ("f" white, "c" light red, " " blank, "·"
    // not a character).
    std::string colours(int row, int column, std::size_t length) const {
        return screenCells(screen, row, column, length, true);
    }
    bool shows(std::string_view wanted) const { return screenText(screen).find(wanted) != std::string::npos; }

    // The menu row whose marker is the shade block, 0 if there is not exactly one.
    int highlightedRow() const {
        if (screen.mode() != ScreenMode::Graphics640x350) return 0;
        int found = 0;
        for (int row = 1; row <= 25; ++row) {
            if (text(row, 49, 1) != "\u2592") continue;
            if (found != 0) return 0;
            found = row;
        }
        return found;
    }
    bool showsMenu() const {
        return screen.mode() == ScreenMode::Graphics640x350 && text(8, 30, 11) == "HLAVNI MENU";
    }
};

// A pixel of the screen and the colour it should have.
struct Pixel {
    int x, y;
    int colour;
};

// Holds each pixel of the played screen to its colour, naming the point where one differs.
inline void expectPixels(const Played& played, std::initializer_list<Pixel> pixels) {
    for (const Pixel& p : pixels)
        EXPECT_EQ(played.screen.pixel(p.x, p.y), p.colour) << "the pixel at (" << p.x << ", " << p.y << ")";
}

// What a test plays: the program or a part of it, on the played game state.
using Game = std::function<void(Console&, GameState&)>;

// A new game, played once (the death or the victory comes back).
inline void oneNewGame(Console& console, GameState& state) { newGame(console, state); }

// Whether the screen before every scripted key is kept (for the tests that look at the
// screens on the way; a long game keeps only its last).
enum class Screens { Last, AtEveryKey };

inline Played play(const std::vector<ScriptKey>& keys, const Game& game = oneNewGame,
                   Screens screens = Screens::Last) {
    Played played;
    ReplayOptions options;
    auto keep = [&played](Console& console) {
        played.screen = console.screen();
        played.seconds = static_cast<double>(console.platform().now()) / 1e9;
        while (auto key = console.keys().pop()) played.pending.push_back(*key);
    };
    played.result = runReplay(keys, options, [&](Console& console) {
        auto& headless = dynamic_cast<HeadlessPlatform&>(console.platform());
        headless.onBeforeKey([&played, &headless, screens](std::size_t, const ScreenModel& screen) {
            if (screens == Screens::AtEveryKey) played.atKeys.push_back(screen);
            played.keyTimes.push_back(static_cast<double>(headless.now()) / 1e9);
        });
        try {
            game(console, played.state);
            played.returned = true;
        } catch (...) {
            keep(console);
            throw;
        }
        keep(console);
    });
    return played;
}

inline Played play(std::string_view script, const Game& game = oneNewGame, Screens screens = Screens::Last) {
    return play(parseScript(script), game, screens);
}

}  // namespace zaldor::testing
