/*
 * Clears a game's record by assigning a newly made one.
 */
#include "engine/GameState.h"

namespace zaldor {

void resetGameState(GameState& state) { state = GameState{}; }

}  // namespace zaldor
