#pragma once
// What the region tests share: a game started in any room with flags of the test's choice,
// and the play screen, the message box and the gravestone read the way a player reads them.

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/GameState.h"
#include "engine/Rooms.h"
#include "engine/Runner.h"
#include "tests/engine/Played.h"

namespace zaldor::testing {

// A game in `room` with the state that `setup` makes of a fresh one.
inline Game startIn(RoomId room, std::function<void(GameState&)> setup = {}) {
    return [room, setup = std::move(setup)](Console& console, GameState& state) {
        resetGameState(state);
        if (setup) setup(state);
        console.setColour(15);
        runRooms(console, state, room);
    };
}

// The form of the room that carries that name.
inline const Variant& variantOf(RoomId room, char name) {
    for (const Variant& variant : world().room(room).variants)
        if (variant.name == name) return variant;
    throw std::logic_error(std::string("no variant ") + name + " of " + roomName(room));
}

inline std::string withoutTrailingBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Description line n (1 to 6) of the play screen, or message line n (1 to 3) of the box:
// both start at row n + 1, column 3, and the black panel ends at column 71.
inline std::string panelLine(const Played& played, int n) {
    return withoutTrailingBlanks(played.text(n + 1, 3, 69));
}
// Inventory line n (1 to 10) of the play screen.
inline std::string inventoryLine(const Played& played, int n) {
    return withoutTrailingBlanks(played.text(n + 13, 6, 18));
}

inline bool atPrompt(const Played& played) { return played.text(9, 3, 16) == "Co udelas ted ? "; }
inline bool inMessageBox(const Played& played) {
    return played.text(22, 21, 29) == "Neco zmackni, at se hnem dal.";
}
inline bool atGravestone(const Played& played) { return played.text(16, 35, 6) == "ZEMRIT"; }

// The lit directions of the compass rose, written as in the map: "N E S W", "E W".
inline std::string litMarks(const Played& played) {
    struct Word {
        char mark;
        const char* text;
        int row, column;
    };
    static const Word words[] = {
        {'N', "sever", 14, 51}, {'E', "vychod", 17, 63}, {'S', "jih", 21, 53}, {'W', "zapad", 17, 40}};
    std::string lit;
    for (const Word& word : words) {
        const std::size_t n = std::string(word.text).size();
        if (played.text(word.row, word.column, n) != word.text) return "no compass";
        if (played.colours(word.row, word.column, n) != std::string(n, 'c')) continue;
        if (!lit.empty()) lit += ' ';
        lit += word.mark;
    }
    return lit;
}

}  // namespace zaldor::testing
