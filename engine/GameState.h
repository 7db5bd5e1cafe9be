#pragma once
// The one record of a game: what the screen shows, the last command, the current message,
// the inventory panel, the possession flags and the world flags. One instance lives for
// the whole run; every new game clears it.

#include <array>
#include <string>

namespace zaldor {

// Compass mark of an open direction; also the colour that lights it on the play screen.
inline constexpr int exitOpen = 12;
inline constexpr int exitClosed = 0;

struct GameState {
    // --- Screen and command. Text lines are numbered from 1 in the game's terms; the
    // arrays hold line n at index n - 1.
    std::array<std::string, 6> roomText;
    int exitNorth = 0;
    int exitSouth = 0;
    int exitEast = 0;
    int exitWest = 0;
    std::string command;
    std::array<std::string, 3> messageText;
    std::array<std::string, 10> inventorySlots;

    // --- Possession flags: 1 while the item is held.
    int hasMatches = 0;
    int hasKnife = 0;
    int hasHood = 0;
    int hasSmallMoney = 0;
    int hasBoomerang = 0;
    int hasHourglass = 0;
    int hasHook = 0;
    int hasFish = 0;
    int hasBigMoney = 0;
    int hasBook = 0;
    int hasHoney = 0;
    int hasBar = 0;
    int hasKey = 0;

    // --- World flags, each owned by one room.
    int benchMatchesTaken = 0;
    int smokerHelped = 0;
    int knifeFound = 0;
    int knifeTaken = 0;
    int fencerState = 0;  // 0 alive, 1 dead with his hood, 2 hood taken
    int moneyBagThrown = 0;
    int fortMoneyTaken = 0;
    int boomerangTaken = 0;
    int hourglassTaken = 0;
    int hookBought = 0;
    int bookBought = 0;
    int beesCalmed = 0;
    int honeyTaken = 0;
    int bearGone = 0;
    int dogsFed = 0;
    int hollowSearched = 0;
    int barFound = 0;
    int barTaken = 0;
    int keyOnGround = 0;
    int keyTaken = 0;
    int guardState = 0;  // 0 awake, 2 asleep
    int gateOpen = 0;

    bool operator==(const GameState&) const = default;
};

// A flag or compass mark of the record, for the room tables.
using Flag = int GameState::*;

// Every flag and mark to 0, every text line to the empty text.
void resetGameState(GameState& state);

}  // namespace zaldor
