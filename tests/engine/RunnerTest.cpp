// The room runner's rules, on a small world of two rooms built for the purpose, and a
// command of any content meeting the game's real rooms.

#include <gtest/gtest.h>

#include "engine/Runner.h"
#include "tests/engine/Played.h"

namespace zaldor {
namespace {

using testing::play;
using testing::Played;
using G = GameState;
using enum RoomId;

// Feeds scripted keys to the room runner and checks the screen text and the GameState left when
// the keys run out. The fixture tests enter through inFixture, which starts in Cottage; a run
// begins afresh at each call of play, so a longer script repeats the shorter one and adds a key.
// The order of checks in a variant is part of the fixture: the pairs on "two", "v", "flag" and
// "die" show what happens when two checks accept one command. The last test leaves the fixture and
// sends odd input into each room of world().
const World& fixture() {
    static const World rooms(std::vector<Room>{
        Room{Cottage, {
            Variant('A', whenNot(&G::hasKey, 1))
                .lines({"ONE A", "second line"})
                .marks("E")
                .checks({
                    on("take", {set(&G::hasKey, 1)}),
                    on("mark", {describe(2, "REWRITTEN")}),
                    on("two", {message("FIRST")}),
                    on("two", {message("SECOND", "", "third")}),
                    go("v", Signpost),
                    on("v", {message("NEVER")}),
                    on("flag", {set(&G::hasBar, 1)}),
                    on("flag", need(&G::hasBar, 1), {message("SEEN")}),
                    on("die", {death("DEAD")}),
                    on("die", {message("AFTER")}),
                }),
            Variant('B', when(&G::hasKey, 1))
                .lines({"ONE B"})
                .marks("E")
                .checks({go("v", Signpost)}),
        }},
        Room{Signpost, {
            Variant()
                .lines({"TWO"})
                .marks("W")
                .onEnter({set(&G::hasBook, 1)})
                .eachTurn({step(need(&G::hasHook, 1), {describe(1, "STEPPED")})})
                .checks({
                    go("z", Cottage),
                    on("hook", {set(&G::hasHook, 1)}),
                }),
        }},
    });
    return rooms;
}

// Passes the fixture as the fourth argument; the last test leaves that argument out and so plays
// the game's own rooms.
void inFixture(Console& console, GameState& state) {
    console.setColour(15);
    runRooms(console, state, Cottage, fixture());
}

TEST(Runner, AFlagSetInATurnChangesTheVariantAtTheNextTurn) {
    Played played = play("", inFixture);
    EXPECT_EQ(played.text(2, 3, 5), "ONE A");
    played = play("line take\n", inFixture);
    EXPECT_EQ(played.text(2, 3, 6), "ONE B ");
    // Variant B describes one line, so the 11 cells of "second line" from variant A must have been
    // blanked.
    EXPECT_EQ(played.text(3, 3, 11), std::string(11, ' '));  // every line written afresh
}

TEST(Runner, ARewrittenLineStaysWhileTheVariantStays) {
    Played played = play("line mark\nline nothing\nline\n", inFixture);
    EXPECT_EQ(played.text(3, 3, 9), "REWRITTEN");
    // Lines count from 1 in describe and from 0 in roomText: describe(2, ...) fills roomText[1],
    // shown on row 3.
    EXPECT_EQ(played.state.roomText[1], "REWRITTEN");
    // Leaving and coming back enters the room afresh.
    played = play("line mark\nline v\nline z\n", inFixture);
    EXPECT_EQ(played.text(3, 3, 11), "second line");
}

TEST(Runner, AMoveEndsTheTurnAtOnce) {
    const Played played = play("line v\n", inFixture);
    // The runs here give status 3 when the keys run out at the prompt, and 0 when the game comes
    // to an end.
    EXPECT_EQ(played.result.status, 3);
    EXPECT_EQ(played.text(2, 3, 3), "TWO");
    EXPECT_FALSE(played.shows("NEVER"));
    EXPECT_EQ(played.state.hasBook, 1);  // the entry effect of the room
}

TEST(Runner, TwoMessagesInOneTurnEachWaitForTheirKey) {
    Played played = play("line two\n", inFixture);
    EXPECT_EQ(played.text(2, 3, 5), "FIRST");
    played = play("line two\nkey Enter\n", inFixture);
    EXPECT_EQ(played.text(2, 3, 6), "SECOND");
    EXPECT_EQ(played.text(4, 3, 5), "third");
    // Both checks accept "two", so the turn needs two keys: the first brings SECOND, the second
    // brings the room back.
    played = play("line two\nkey Enter\nkey Enter\n", inFixture);
    EXPECT_EQ(played.text(2, 3, 5), "ONE A");
    EXPECT_EQ(played.state.messageText[0], "SECOND");  // nothing clears the lines
}

TEST(Runner, LaterChecksSeeTheFlagsOfEarlierOnes) {
    const Played played = play("line flag\n", inFixture);
    // The second check needs hasBar, which the first sets in this same turn, so needs are tested
    // when a check is reached and not when the turn begins.
    EXPECT_EQ(played.text(2, 3, 4), "SEEN");
}

TEST(Runner, ADeathEndsTheGameAtOnce) {
    Played played = play("line die\n", inFixture);
    EXPECT_EQ(played.text(2, 3, 4), "DEAD");
    played = play("line die\nkey Enter\n", inFixture);
    EXPECT_EQ(played.text(16, 35, 6), "ZEMRIT");
    // The first key leaves the message for the gravestone and the second leaves the gravestone;
    // the later check on "die" is not reached.
    played = play("line die\nkey Enter\nkey Enter\n", inFixture);
    EXPECT_TRUE(played.returned);
    EXPECT_FALSE(played.shows("AFTER"));
    EXPECT_EQ(played.state.messageText[0], "DEAD");
}

TEST(Runner, AStartOfTurnStepRewritesALineBeforeThePlayScreen) {
    const Played played = play("line v\nline hook\n", inFixture);
    // "hook" sets the flag after that turn's step has passed; the next turn's step finds it and
    // replaces "TWO" before the screen is read.
    EXPECT_EQ(played.text(2, 3, 7), "STEPPED");
}

// Commands of any content: only a check that accepts one may change anything.
std::vector<ScriptKey> strangeCommands() {
    std::vector<ScriptKey> keys = parseScript(
        "line\n"
        "line      \n"
        "line \"\"\n"
        "line s v j z\n"
        "line sever\n"
        "line \u00e9\u00e8\u00fc\u2592\u2502\n");
    // Adds a raw character code without going through parseScript. The cast keeps 8 bits, so codes
    // must lie in 0 to 255.
    auto add = [&keys](int code) {
        ScriptKey key;
        key.key = KeyPress::character(static_cast<std::uint8_t>(code));
        keys.push_back(key);
    };
    for (int i = 0; i < 300; ++i) add('a' + i % 26);  // past the 255 the line can hold
    add(13);
    // 13 is kept out of this list because it ends the line, as the add(13) below does.
    for (int code : {1, 2, 4, 5, 6, 7, 11, 12, 14, 31, 127, 128, 200, 255}) add(code);
    add(13);
    return keys;
}

TEST(Runner, ACommandThatNoCheckAcceptsChangesNothingInAnyRoom) {
    const std::vector<ScriptKey> keys = strangeCommands();
    for (const Room& room : world().rooms()) {
        GameState expected;
        // The expected state comes from entering the room's first variant with no turn played, so
        // any effect of a command shows as a difference.
        enterVariant(selectVariant(room, expected), expected);
        const Played played = play(keys, [&room](Console& console, GameState& state) {
            console.setColour(15);
            runRooms(console, state, room.id);
        });
        ASSERT_EQ(played.result.status, 3) << roomName(room.id) << " " << played.result.error;
        GameState after = played.state;
        EXPECT_FALSE(after.command.empty());
        // The typed line is the one thing allowed to differ; it is checked to be there, then
        // removed before the whole states are compared.
        after.command.clear();
        EXPECT_EQ(after, expected) << roomName(room.id);
        EXPECT_EQ(played.text(9, 3, 16), "Co udelas ted ? ") << roomName(room.id);
    }
}

}  // namespace
}  // namespace zaldor
