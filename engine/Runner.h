#pragma once
// The room runner: plays a game from room to room, turn after turn, until a death or the
// victory ends it.

#include "console/Console.h"
#include "engine/GameState.h"
#include "engine/Rooms.h"

namespace zaldor {

// Clears the state, sets the text colour to 15 and plays from the Cottage. Returns when
// the game has ended by a death or the victory.
void newGame(Console& console, GameState& state);

// Plays from `start`; returns after the death screen or the victory screen has ended.
void runRooms(Console& console, GameState& state, RoomId start);
// The same on a world of the caller's (the rooms a test builds).
void runRooms(Console& console, GameState& state, RoomId start, const World& rooms);

// The variant of the room that the flags select: the first whose condition holds.
const Variant& selectVariant(const Room& room, const GameState& state);

// Writes the variant's six lines and four marks, then makes its entry effects.
void enterVariant(const Variant& variant, GameState& state);

}  // namespace zaldor
