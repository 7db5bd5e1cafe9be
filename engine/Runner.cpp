/*
 * Plays the game by interpreting the room tables against the game state. Entering a room selects a
 * variant and writes its lines and exits; each turn then runs the start-of-turn steps, the play
 * screen, the global commands and the room's checks. Effects report through a Result whether the
 * turn goes on, another room follows or the game is over.
 */
#include "engine/Runner.h"

#include <stdexcept>

#include "engine/EndScreens.h"
#include "engine/GlobalCommands.h"
#include "engine/Languages.h"
#include "engine/MessageBox.h"
#include "engine/PlayScreen.h"

namespace zaldor {

namespace {

// What a list of effects leaves for the rest of the turn.
enum class Outcome { Continue, Moved, GameOver };

// The target counts only when the outcome is Moved; otherwise its default is ignored.
struct Result {
    Outcome outcome = Outcome::Continue;
    RoomId target = RoomId::Cottage;
};

// Effects take hold at once and in order. A move, a death or the victory returns immediately, so
// effects listed after it are dropped, while those before it stay made.
Result apply(Console& console, GameState& state, const std::vector<Effect>& effects) {
    for (const Effect& effect : effects) {
        switch (effect.kind) {
        case Effect::Kind::SetFlag:
            state.*effect.flag = effect.value;
            break;
        case Effect::Kind::Inventory:
            // Lines count from 1 in the tables and from 0 in the array; at() throws for a line
            // outside it, 0 included.
            state.inventorySlots.at(static_cast<std::size_t>(effect.line - 1)) = effect.text[0];
            break;
        case Effect::Kind::Describe:
            state.roomText.at(static_cast<std::size_t>(effect.line - 1)) = effect.text[0];
            break;
        case Effect::Kind::SetMessage:
            state.messageText = effect.text;
            break;
        case Effect::Kind::ShowMessage:
            showMessage(console, state);
            break;
        case Effect::Kind::Message:
            state.messageText = effect.text;
            showMessage(console, state);
            break;
        case Effect::Kind::Death:
            state.messageText = effect.text;
            showMessage(console, state);
            showDeathScreen(console);
            return {Outcome::GameOver};
        case Effect::Kind::Move:
            if (effect.target == RoomId::Victory) {
                showVictoryScreen(console);
                return {Outcome::GameOver};
            }
            return {Outcome::Moved, effect.target};
        }
    }
    return {};
}

// Makes the checks in order; a move, a death or the victory ends them at once.
Result runChecks(Console& console, GameState& state, const std::vector<Check>& checks) {
    for (const Check& check : checks) {
        // Tested against the state as earlier checks left it, so a flag set by one check can open
        // or close a later one in the same turn.
        if (!check.holds(state)) continue;
        Result result = apply(console, state, check.effects);
        if (result.outcome != Outcome::Continue) return result;
    }
    return {};
}

}  // namespace

// The first variant that holds wins, so one without a condition hides those after it. With a flag
// at 0, whenNot(flag, 1) gives (0 == 1) == false and holds.
const Variant& selectVariant(const Room& room, const GameState& state) {
    for (const Variant& variant : room.variants)
        if (!variant.when || variant.when->holds(state)) return variant;
    throw std::logic_error(std::string("no variant of ") + roomName(room.id) + " holds");
}

void enterVariant(const Variant& variant, GameState& state) {
    state.roomText = variant.description;
    state.exitNorth = variant.compass.north;
    state.exitSouth = variant.compass.south;
    state.exitEast = variant.compass.east;
    state.exitWest = variant.compass.west;
    for (const Effect& effect : variant.entryEffects) {
        if (effect.kind != Effect::Kind::SetFlag)
            throw std::logic_error("an entry effect may only set flags");
        state.*effect.flag = effect.value;
    }
}

void runRooms(Console& console, GameState& state, RoomId start) {
    runRooms(console, state, start, world(console.catalogue()));
}

void runRooms(Console& console, GameState& state, RoomId start, const World& rooms) {
    RoomId current = start;
    for (;;) {
        const Room& room = rooms.room(current);
        const Variant* variant = &selectVariant(room, state);
        enterVariant(*variant, state);

        Result result;
        while (result.outcome == Outcome::Continue) {
            // A room with several variants follows its flags at the start of every turn;
            // the same variant writes nothing again.
            if (room.variants.size() > 1) {
                const Variant& selected = selectVariant(room, state);
                // Entering the same variant again would overwrite the description lines that
                // Describe effects have changed.
                if (&selected != variant) {
                    variant = &selected;
                    enterVariant(*variant, state);
                }
            }
            // Flags set by these steps do not change the variant until the next turn's selection.
            result = runChecks(console, state, variant->turnSteps);
            if (result.outcome != Outcome::Continue) break;

            runPlayScreen(console, state);
            runGlobalCommands(console, state);
            result = runChecks(console, state, variant->turnChecks);
        }
        if (result.outcome == Outcome::GameOver) return;
        // A move to the current room also passes here, so its variant is selected and written
        // afresh.
        current = result.target;
    }
}

void newGame(Console& console, GameState& state) {
    // The reset must come first, since the flags decide the first room's variant.
    resetGameState(state);
    console.setColour(15);
    runRooms(console, state, RoomId::Cottage);
}

}  // namespace zaldor
