// The game state record and the room tables, walked without playing: the map, the compass
// marks, the ways back, and the texts the tables hold.

#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>

#include "engine/GameState.h"
#include "engine/PlayScreen.h"
#include "engine/Rooms.h"
#include "engine/Runner.h"

namespace zaldor {
namespace {

using enum RoomId;

TEST(GameState, ResetClearsEveryFieldOfAnEarlierGame) {
    GameState state;
    state.roomText[5] = "x";
    state.command = "vez sirky";
    state.messageText[2] = "y";
    state.inventorySlots = {"SIRKY", "NUZ", "BUMERANG", "PRESYPACI HODINY", "a", "b", "c", "d", "e", "f"};
    state.exitEast = exitOpen;
    state.hasKey = 1;
    state.fencerState = 2;
    state.guardState = 2;
    state.gateOpen = 1;
    resetGameState(state);
    EXPECT_EQ(state, GameState{});
    // Equality with a fresh state would still hold if the defaults themselves changed, so a few
    // fields are also held to literal values.
    for (const std::string& line : state.inventorySlots) EXPECT_EQ(line, "");
    EXPECT_EQ(state.hasKey, 0);
    EXPECT_EQ(state.exitEast, 0);
}

TEST(PlayScreen, OnlyTheLettersAToZAreLowerCased) {
    EXPECT_EQ(lowerCaseCommand("VEZ Sirky"), "vez sirky");
    // The neighbours of both letter ranges are tried: `@` and `[` lie just outside A to Z, the
    // backquote and `{` just outside a to z. Bytes from 0x80 up must pass unchanged, whether char
    // is signed or not.
    EXPECT_EQ(lowerCaseCommand("Z@[`{ \x80\x8e\xff"), "z@[`{ \x80\x8e\xff");
    EXPECT_EQ(lowerCaseCommand(""), "");
}

// What a direction command does in one variant: 0 nothing, -1 death, else the target id.
constexpr int none = 0;
// Room ids start at 1, so 0 and -1 can share an int with them and never be taken for a target.
constexpr int dies = -1;

// `variants` is read letter by letter: "AB" holds both A and B to the same four numbers. A room
// whose forms differ takes one row for each, as BearClearing does, where west kills in A and leads
// to 23 in B.
struct MapRow {
    RoomId room;
    const char* variants;
    int north, south, east, west;
};

// The world map, one row per room and group of variants that share their directions.
const MapRow worldMap[] = {
    {Cottage, "AB", none, none, 2, none},
    {Signpost, "A", 21, 3, 14, 1},
    {DustyRoad, "A", 2, 6, none, 4},
    {SmokerPath, "AB", none, 5, 3, none},
    {Brook, "AB", 4, none, none, none},
    {Footbridge, "A", 3, 7, none, none},
    {CastleWall, "A", 6, none, 8, none},
    {EmptyCrossroads, "A", 10, none, 9, 7},
    {FencerHut, "ABC", none, none, none, 8},
    {FortCrossroads, "A", 12, 8, 11, none},
    {Fort, "AB", none, none, none, 10},
    {SmallBridge, "A", none, 10, 13, none},
    {TreeMeadow, "AB", none, none, none, 12},
    {TownRoad, "AB", none, none, 15, 2},
    {Market, "A", 16, none, none, 14},
    {FishingStall, "AB", 17, 15, none, none},
    {StonePath, "A", none, 16, none, 18},
    {SmallCrossroads, "A", none, 19, 17, 20},
    {Bookshop, "AB", 18, none, none, none},
    {BeeMeadow, "AB", none, none, 18, none},
    {ForestPath, "A", none, 2, none, 22},
    {BearClearing, "A", none, none, 21, dies},
    {BearClearing, "B", none, none, 21, 23},
    {ForestCrossroads, "A", 24, 28, 22, none},
    {DeepForest, "A", none, 23, 25, 26},
    {DeadEnd, "A", none, none, none, 24},
    {Lodge, "A", none, dies, 24, none},
    {Lodge, "B", none, 27, 24, none},
    {HollowTree, "AB", 26, none, none, none},
    {ForestEdge, "A", 23, 31, none, 29},
    {RoadBend, "A", none, 30, 28, none},
    {ThornRoad, "A", 29, 32, none, none},
    {Dump, "AB", 28, none, none, none},
    {KeyTreeBridge, "AB", 30, 34, 33, none},
    {Fisherman, "A", none, none, none, 32},
    {CastleEdge, "A", 32, none, dies, none},
    {CastleEdge, "B", 32, none, 35, none},
    {CastleGate, "A", none, none, none, 34},
    {CastleGate, "B", none, none, 36, 34},
};

// `mark` points to the compass field that belongs to the command, and `reverse` is the command
// that undoes the step from the room it leads to.
struct Direction {
    const char* command;
    int Marks::*mark;
    const char* reverse;
};
// The order north, south, east, west must stay that of the columns in MapRow, because the map test
// pairs the two by index.
const Direction directions[] = {
    {"s", &Marks::north, "j"},
    {"j", &Marks::south, "s"},
    {"v", &Marks::east, "z"},
    {"z", &Marks::west, "v"},
};

// What the variant's first check for the direction does (a later one never runs).
int directionResult(const Variant& variant, const char* command) {
    // The first Move or Death found in an accepting check decides the result. A check that accepts
    // the command but holds neither, such as one that only shows a message, does not end the
    // search: the loop goes on to the next check.
    for (const Check& check : variant.turnChecks) {
        if (!check.commands.accepts(command)) continue;
        for (const Effect& effect : check.effects) {
            if (effect.kind == Effect::Kind::Move) return static_cast<int>(effect.target);
            if (effect.kind == Effect::Kind::Death) return dies;
        }
    }
    return none;
}

std::string where(const Room& room, const Variant& variant) {
    return std::string(roomName(room.id)) + " " + variant.name;
}

// The pointer leads into the room's own list, so it is good only as long as the room is. It is
// null when no variant has that name, which the caller has to test before using it.
const Variant* findVariant(const Room& room, char name) {
    for (const Variant& variant : room.variants)
        if (variant.name == name) return &variant;
    return nullptr;
}

TEST(WorldMap, HoldsThe35RoomsInOrder) {
    // A wrong count ends the test here, before rooms are looked up by ids that the table may not
    // hold.
    ASSERT_EQ(world().rooms().size(), 35u);
    for (int id = 1; id <= 35; ++id)
        EXPECT_EQ(static_cast<int>(world().room(static_cast<RoomId>(id)).id), id);
}

TEST(WorldMap, EveryDirectionLeadsWhereTheMapSays) {
    // Collects the variants the map has named for each room. The closing loop compares their
    // number with the table's, so a variant added to the table but not to the map fails, and so
    // does a room with no row at all. Being a set, it counts a letter repeated in the map once.
    std::map<RoomId, std::set<char>> covered;
    for (const MapRow& row : worldMap) {
        const Room& room = world().room(row.room);
        for (const char* name = row.variants; *name; ++name) {
            const Variant* variant = findVariant(room, *name);
            ASSERT_NE(variant, nullptr) << roomName(row.room) << " " << *name;
            covered[row.room].insert(*name);
            // Same order as `directions`. For the Signpost, "s" must give 21, "j" 3, "v" 14 and
            // "z" 1.
            const int expected[] = {row.north, row.south, row.east, row.west};
            for (int d = 0; d < 4; ++d)
                EXPECT_EQ(directionResult(*variant, directions[d].command), expected[d])
                    << where(room, *variant) << " \"" << directions[d].command << "\"";
        }
    }
    for (const Room& room : world().rooms())
        EXPECT_EQ(covered[room.id].size(), room.variants.size()) << roomName(room.id);
}

TEST(WorldMap, OpenMarksAreExactlyTheDirectionsWithACheck) {
    for (const Room& room : world().rooms())
        for (const Variant& variant : room.variants)
            for (const Direction& direction : directions) {
                // The comparison with `none` makes a deadly direction count as open too: west of
                // BearClearing A gives -1, so its mark must be lit just like one that leads to a
                // room.
                const int mark = variant.compass.*direction.mark;
                EXPECT_TRUE(mark == exitOpen || mark == exitClosed) << where(room, variant);
                EXPECT_EQ(mark == exitOpen, directionResult(variant, direction.command) != none)
                    << where(room, variant) << " \"" << direction.command << "\"";
            }
}

// The target may lead back only in a later form: from the open gate the way west meets the
// sleeping guard, whose first form kills on the way east.
TEST(WorldMap, EveryMoveHasAMoveBack) {
    for (const Room& room : world().rooms())
        for (const Variant& variant : room.variants)
            for (const Direction& direction : directions) {
                const int target = directionResult(variant, direction.command);
                // Only a move into a room can be reversed. Victory is a target without a room of
                // its own, so it has to be sorted out before the lookup below.
                if (target == none || target == dies || target == static_cast<int>(Victory)) continue;
                const Room& there = world().room(static_cast<RoomId>(target));
                // One form of the target that leads back is enough. East from the Cottage gives 2,
                // and there "z" gives 1, the Cottage again.
                bool back = false;
                for (const Variant& form : there.variants)
                    back = back || directionResult(form, direction.reverse) == static_cast<int>(room.id);
                EXPECT_TRUE(back) << where(room, variant) << " \"" << direction.command << "\" -> "
                                  << roomName(there.id);
            }
}

// A breadth-first search over the Move effects of all checks, whatever command or flags they need.
// It shows that the tables are connected, not that a single game could walk each of these ways.
TEST(WorldMap, EveryRoomAndTheVictoryCanBeReachedFromTheCottage) {
    std::set<int> seen{static_cast<int>(Cottage)};
    std::queue<int> open;
    open.push(static_cast<int>(Cottage));
    while (!open.empty()) {
        const int id = open.front();
        open.pop();
        // Victory counts as reached but has no room to look up and no ways on.
        if (id == static_cast<int>(Victory)) continue;
        for (const Variant& variant : world().room(static_cast<RoomId>(id)).variants)
            for (const Check& check : variant.turnChecks)
                for (const Effect& effect : check.effects)
                    if (effect.kind == Effect::Kind::Move &&
                        seen.insert(static_cast<int>(effect.target)).second)
                        open.push(static_cast<int>(effect.target));
    }
    // The 35 rooms and the victory.
    EXPECT_EQ(seen.size(), 36u);
}

TEST(RoomTables, ANewGameFindsEveryRoomInItsFirstForm) {
    // A default state stands for the new game here; the reset test above holds resetGameState to
    // the same values.
    const GameState fresh;
    for (const Room& room : world().rooms())
        EXPECT_EQ(selectVariant(room, fresh).name, 'A') << roomName(room.id);
}

TEST(RoomTables, EveryFlagValueSelectsSomeVariant) {
    for (const Room& room : world().rooms())
        for (const Variant& variant : room.variants)
            if (variant.when)
                for (int value : {0, 1, 2}) {
                    // A new state for each value keeps the other flags at their defaults, so one
                    // flag is varied at a time and combinations are not tried. Variants without a
                    // condition have no flag to vary and are passed over.
                    GameState state;
                    state.*variant.when->flag = value;
                    EXPECT_NO_THROW(selectVariant(room, state)) << where(room, variant) << " " << value;
                }
}

TEST(RoomTables, FencerHutFollowsTheFencersState) {
    const Room& hut = world().room(FencerHut);
    GameState state;
    // Only the first pair names its type; the list takes its element type from it, and the bare
    // braces after it are converted to that.
    for (auto [value, name] : {std::pair{0, 'A'}, {1, 'B'}, {2, 'C'}}) {
        state.fencerState = value;
        EXPECT_EQ(selectVariant(hut, state).name, name);
    }
}

// Every text a check accepts can be typed: commands are lower-cased before the tests.
TEST(RoomTables, AcceptedTextsAreLowerCaseAndNotEmpty) {
    for (const Room& room : world().rooms())
        for (const Variant& variant : room.variants)
            for (const Check& check : variant.turnChecks) {
                // A check without texts could answer no command. The empty list is the form of the
                // turn steps, which the next test holds to it.
                EXPECT_FALSE(check.commands.texts.empty()) << where(room, variant);
                for (const std::string& text : check.commands.texts) {
                    // A text with a capital letter could never match, since the typed command has
                    // none left by the time it is compared.
                    EXPECT_EQ(lowerCaseCommand(text), text) << where(room, variant);
                    EXPECT_FALSE(text.empty()) << where(room, variant);
                }
            }
}

TEST(RoomTables, EntryEffectsOnlySetFlagsAndStepsNeedNoCommand) {
    for (const Room& room : world().rooms())
        for (const Variant& variant : room.variants) {
            // The map tests read only `turnChecks`. They may do so because this test keeps moves
            // and deaths out of the other two lists, where such an effect would go unnoticed by
            // them.
            for (const Effect& effect : variant.entryEffects)
                EXPECT_EQ(effect.kind, Effect::Kind::SetFlag) << where(room, variant);
            for (const Check& step : variant.turnSteps) {
                EXPECT_TRUE(step.commands.texts.empty()) << where(room, variant);
                for (const Effect& effect : step.effects)
                    EXPECT_TRUE(effect.kind == Effect::Kind::Describe ||
                                effect.kind == Effect::Kind::SetFlag)
                        << where(room, variant);
            }
        }
}

// Printable ASCII, and short enough for the screen: 72 characters in the western region,
// 69 elsewhere.
void expectFits(const std::string& text, std::size_t limit, const std::string& place) {
    // The size is in bytes, which equals the number of characters because the next line admits
    // only single-byte ASCII. An empty line passes both checks.
    EXPECT_LE(text.size(), limit) << place << ": \"" << text << "\"";
    for (char c : text) EXPECT_TRUE(c >= 32 && c <= 126) << place << ": \"" << text << "\"";
}

TEST(RoomTables, TextsArePrintableAndFitTheirLines) {
    for (const Room& room : world().rooms()) {
        // The limit rests on the order of the ids: the western rooms come first and end with
        // TreeMeadow, so 13 still gets 72 characters and 14, the TownRoad, gets 69.
        const std::size_t limit = static_cast<int>(room.id) <= static_cast<int>(TreeMeadow) ? 72 : 69;
        for (const Variant& variant : room.variants) {
            for (const std::string& line : variant.description) expectFits(line, limit, where(room, variant));
            // Both lists are walked by pointer to avoid copying them. Entry effects are left out,
            // as they only set flags.
            for (const std::vector<Check>* list : {&variant.turnChecks, &variant.turnSteps})
                for (const Check& check : *list)
                    for (const Effect& effect : check.effects)
                        for (const std::string& line : effect.text)
                            expectFits(line, limit, where(room, variant));
        }
    }
}

// A check that shows a message leaves no line of it over from an earlier one.
TEST(RoomTables, EveryShownMessageSetsItsLinesInTheSameCheck) {
    for (const Room& room : world().rooms())
        for (const Variant& variant : room.variants)
            for (const Check& check : variant.turnChecks) {
                // Starts anew for each check, so lines set by another check do not count. The
                // order inside the check matters too: a ShowMessage placed before the SetMessage
                // fails.
                bool linesSet = false;
                for (const Effect& effect : check.effects) {
                    if (effect.kind == Effect::Kind::SetMessage) linesSet = true;
                    if (effect.kind == Effect::Kind::ShowMessage) {
                        EXPECT_TRUE(linesSet) << where(room, variant);
                    }
                    // These two kinds carry their text themselves and need no SetMessage before
                    // them, so it is their own first line that must be filled.
                    if (effect.kind == Effect::Kind::Message || effect.kind == Effect::Kind::Death) {
                        EXPECT_FALSE(effect.text[0].empty()) << where(room, variant);
                    }
                }
            }
}

}  // namespace
}  // namespace zaldor
