#pragma once
// The world as data: rooms, their variants and the checks of a turn, written as
// declarative tables that the room runner interprets. A region's unit builds its rooms
// from the small vocabulary below, so that it reads like the region's room list:
//
//   Room{Cottage, {
//       Variant('A', whenNot(&G::benchMatchesTaken, 1))
//           .lines({"Stojis u sveho ...", "...", "..."})
//           .marks("E")
//           .checks({
//               on("vez sirky", {set(&G::hasMatches, 1), inventory(1, "SIRKY"),
//                                set(&G::benchMatchesTaken, 1)}),
//               go("v", Signpost),
//           }),
//   }}

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Catalogue.h"
#include "engine/GameState.h"

namespace zaldor {

enum class RoomId {
    Cottage = 1,
    Signpost,
    DustyRoad,
    SmokerPath,
    Brook,
    Footbridge,
    CastleWall,
    EmptyCrossroads,
    FencerHut,
    FortCrossroads,
    Fort,
    SmallBridge,
    TreeMeadow,
    TownRoad,
    Market,
    FishingStall,
    StonePath,
    SmallCrossroads,
    Bookshop,
    BeeMeadow,
    ForestPath,
    BearClearing,
    ForestCrossroads,
    DeepForest,
    DeadEnd,
    Lodge,
    HollowTree,
    ForestEdge,
    RoadBend,
    ThornRoad,
    Dump,
    KeyTreeBridge,
    Fisherman,
    CastleEdge,
    CastleGate,
    Victory,  // no room: moving here shows the victory screen and ends the game
};

inline constexpr int roomCount = 35;

// --- Flag tests --------------------------------------------------------------------------

// One flag compared with one value: equal, or (for the selection of variants) not equal.
struct FlagTest {
    Flag flag = nullptr;
    int value = 0;
    bool equal = true;

    bool holds(const GameState& state) const { return (state.*flag == value) == equal; }
};

// A variant's selection; without a test the variant is taken whenever it is reached.
using Condition = std::optional<FlagTest>;

inline FlagTest need(Flag flag, int value) { return FlagTest{flag, value, true}; }
inline Condition when(Flag flag, int value) { return FlagTest{flag, value, true}; }
inline Condition whenNot(Flag flag, int value) { return FlagTest{flag, value, false}; }
inline Condition otherwise() { return std::nullopt; }

// --- Effects -----------------------------------------------------------------------------

using MessageLines = std::array<std::string, 3>;

struct Effect {
    enum class Kind {
        SetFlag,       // flag := value
        Inventory,     // inventorySlots line `line` := text[0]
        Describe,      // roomText line `line` := text[0]
        SetMessage,    // messageText := text, without showing it
        ShowMessage,   // the message box with messageText as it stands
        Message,       // messageText := text, then the message box
        Death,         // messageText := text, the message box, the death screen; game over
        Move,          // the turn ends and `target` is entered (Victory: the victory screen)
    };
    Kind kind = Kind::SetFlag;
    Flag flag = nullptr;
    int value = 0;
    int line = 0;
    MessageLines text;
    RoomId target = RoomId::Cottage;
};

inline Effect effectOf(Effect::Kind kind, MessageLines text = {}) {
    Effect effect;
    effect.kind = kind;
    effect.text = std::move(text);
    return effect;
}
inline Effect set(Flag flag, int value) {
    Effect effect = effectOf(Effect::Kind::SetFlag);
    effect.flag = flag;
    effect.value = value;
    return effect;
}
// Line `line` of the inventory or the description takes the text.
inline Effect lineText(Effect::Kind kind, int line, std::string text) {
    Effect effect = effectOf(kind, {std::move(text), {}, {}});
    effect.line = line;
    return effect;
}
// Inventory line n (1 to 10) takes the text.
inline Effect inventory(int line, std::string text) {
    return lineText(Effect::Kind::Inventory, line, std::move(text));
}
// Description line n (1 to 6) takes the text; it stays until the room writes its lines again.
inline Effect describe(int line, std::string text) {
    return lineText(Effect::Kind::Describe, line, std::move(text));
}
// Sets all three message lines (the ones not given to the empty text) and shows them.
inline Effect message(const MessageLines& lines) { return effectOf(Effect::Kind::Message, lines); }
inline Effect message(std::string line1, std::string line2 = {}, std::string line3 = {}) {
    return message(MessageLines{std::move(line1), std::move(line2), std::move(line3)});
}
// The two halves of `message`, for checks that do something between them.
inline Effect messageLines(const MessageLines& lines) { return effectOf(Effect::Kind::SetMessage, lines); }
inline Effect showMessageBox() { return effectOf(Effect::Kind::ShowMessage); }
// The death text in the message box, then the gravestone; the game is over.
inline Effect death(const MessageLines& lines) { return effectOf(Effect::Kind::Death, lines); }
inline Effect death(std::string line1, std::string line2 = {}, std::string line3 = {}) {
    return death(MessageLines{std::move(line1), std::move(line2), std::move(line3)});
}
inline Effect move(RoomId target) {
    Effect effect = effectOf(Effect::Kind::Move);
    effect.target = target;
    return effect;
}
inline Effect victory() { return move(RoomId::Victory); }

// --- Checks ------------------------------------------------------------------------------

// The texts a check accepts: the whole lower-cased command equals one of them. No texts:
// the check makes no command test (start-of-turn steps).
struct Commands {
    std::vector<std::string> texts;

    Commands() = default;
    Commands(const char* text) : texts{text} {}
    Commands(std::initializer_list<const char*> list) : texts(list.begin(), list.end()) {}

    bool accepts(std::string_view command) const {
        for (const std::string& text : texts)
            if (text == command) return true;
        return false;
    }
};

struct Check {
    Commands commands;
    std::optional<FlagTest> test;
    std::vector<Effect> effects;

    bool holds(const GameState& state) const {
        if (!commands.texts.empty() && !commands.accepts(state.command)) return false;
        return !test || test->holds(state);
    }
};

inline Check on(Commands commands, std::vector<Effect> effects) {
    return Check{std::move(commands), std::nullopt, std::move(effects)};
}
inline Check on(Commands commands, FlagTest test, std::vector<Effect> effects) {
    return Check{std::move(commands), test, std::move(effects)};
}
// A move in one direction: "s" north, "j" south, "v" east, "z" west.
inline Check go(const char* direction, RoomId target) { return on(direction, {move(target)}); }
// A start-of-turn step: made before the play screen while the flag test holds.
inline Check step(FlagTest test, std::vector<Effect> effects) {
    return Check{Commands{}, test, std::move(effects)};
}

// --- Rooms -------------------------------------------------------------------------------

using Lines = std::array<std::string, 6>;

struct Marks {
    int north = exitClosed;
    int south = exitClosed;
    int east = exitClosed;
    int west = exitClosed;
    bool operator==(const Marks&) const = default;
};

// The open directions, written as in the map: "N E S W", "E", "" for none.
constexpr Marks marks(std::string_view open) {
    Marks result;
    for (char c : open) {
        if (c == 'N') result.north = exitOpen;
        if (c == 'S') result.south = exitOpen;
        if (c == 'E') result.east = exitOpen;
        if (c == 'W') result.west = exitOpen;
    }
    return result;
}

struct Variant {
    char name = 'A';
    Condition when;                    // tried in the order of the room's variants
    Lines description;                 // roomText 1 to 6, written on entering the variant
    Marks compass;                     // written with the lines
    std::vector<Effect> entryEffects;  // made after the lines and marks are written
    std::vector<Check> turnSteps;      // start-of-turn steps, before the play screen
    std::vector<Check> turnChecks;     // the turn's checks, in order

    explicit Variant(char variantName = 'A', Condition condition = otherwise())
        : name(variantName), when(condition) {}

    // The builder that the region tables are written with.
    Variant lines(Lines text) && { description = std::move(text); return std::move(*this); }
    Variant marks(std::string_view open) && { compass = zaldor::marks(open); return std::move(*this); }
    Variant onEnter(std::vector<Effect> effects) && {
        entryEffects = std::move(effects);
        return std::move(*this);
    }
    Variant eachTurn(std::vector<Check> steps) && {
        turnSteps = std::move(steps);
        return std::move(*this);
    }
    Variant checks(std::vector<Check> list) && {
        turnChecks = std::move(list);
        return std::move(*this);
    }
};

struct Room {
    RoomId id = RoomId::Cottage;
    std::vector<Variant> variants;
};

// The rooms of each region, in the order of their ids.
std::vector<Room> westernRooms();
std::vector<Room> townRooms();
std::vector<Room> forestRooms();
std::vector<Room> castleRooms();

// Rooms indexed by id. The game's world holds all 35, built once and never changed; a
// test may build a small world of its own.
class World {
public:
    World();  // the game's 35 rooms
    explicit World(std::vector<Room> rooms) : rooms_(std::move(rooms)) {}
    const Room& room(RoomId id) const { return rooms_.at(static_cast<std::size_t>(id) - 1); }
    const std::vector<Room>& rooms() const { return rooms_; }

private:
    std::vector<Room> rooms_;
};

// The game's world.
const World& world();

// The room's name as in the map, for messages of tests and tools.
const char* roomName(RoomId id);

}  // namespace zaldor
