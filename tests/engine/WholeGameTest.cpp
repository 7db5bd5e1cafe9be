// The whole level as a player plays it: a new game from the cottage to the victory screen
// by the walkthrough's steps, with the room commands alone, reading the inventory panel
// wherever an item comes or goes.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/EndScreens.h"
#include "engine/Rooms.h"
#include "tests/engine/Played.h"
#include "tests/engine/RegionTestSupport.h"
#include "tests/engine/Walkthrough.h"

namespace zaldor {
namespace {

using testing::atPrompt;
using testing::inventoryLine;
using testing::panelLine;
using testing::play;
using testing::Played;
using testing::walkthrough;
using testing::walkthroughGameStart;
using testing::walkthroughStep;
using testing::WalkthroughStep;
using testing::walkthroughVictory;
using enum RoomId;

// Inventory lines 1 to 4; lines 5 to 10 stay empty all game long.
using Panel = std::array<const char*, 4>;

// What the player sees after a step of the walkthrough.
struct Step {
    // Must equal the name of the matching step in the walkthrough exactly, because the test stops
    // at the first pair that differs.
    const char* name;            // the walkthrough's step
    RoomId room;                 // where the player stands afterwards
    std::optional<Panel> panel;  // the panel afterwards, where an item came or went
};

constexpr const char* hourglass = "PRESYPACI HODINY";

const Step checks[] = {
    {"the cottage", Cottage, Panel{"", "", "", ""}},
    {"the matches", Cottage, Panel{"SIRKY", "", "", ""}},
    {"to the smoker", SmokerPath, {}},
    {"the smoker's pipe", SmokerPath, Panel{"", "", "", ""}},
    {"to the brook", Brook, {}},
    {"the knife", Brook, Panel{"", "NUZ", "", ""}},
    {"to the fencer", FencerHut, {}},
    {"the fencer", FencerHut, Panel{"", "", "", ""}},
    {"the hood", FencerHut, Panel{"", "KUKLA", "", ""}},
    {"to the fort", Fort, {}},
    {"the fort's money", Fort, Panel{"TROCHA PENEZ", "KUKLA", "", ""}},
    {"to the tree meadow", TreeMeadow, {}},
    {"the boomerang", TreeMeadow, Panel{"TROCHA PENEZ", "KUKLA", "BUMERANG", ""}},
    {"to the town road", TownRoad, {}},
    {"the hourglass", TownRoad, Panel{"TROCHA PENEZ", "KUKLA", "BUMERANG", hourglass}},
    {"to the fishing stall", FishingStall, {}},
    {"the hook", FishingStall, Panel{"HACEK", "KUKLA", "BUMERANG", hourglass}},
    {"to the bees", BeeMeadow, {}},
    {"the bees", BeeMeadow, Panel{"HACEK", "", "BUMERANG", hourglass}},
    {"the honey", BeeMeadow, Panel{"HACEK", "VCELI MED", "BUMERANG", hourglass}},
    {"to the bear", BearClearing, {}},
    {"the bear", BearClearing, Panel{"HACEK", "", "BUMERANG", hourglass}},
    {"to the fisherman", Fisherman, {}},
    {"the fish", Fisherman, Panel{"POTOKOVA RYBA", "", "BUMERANG", hourglass}},
    {"to the key tree", KeyTreeBridge, {}},
    {"the throw", KeyTreeBridge, Panel{"POTOKOVA RYBA", "", "", hourglass}},
    {"the key", KeyTreeBridge, Panel{"POTOKOVA RYBA", "", "OBYCEJNY KLIC", hourglass}},
    {"to the lodge", Lodge, {}},
    {"the dogs", Lodge, Panel{"", "", "OBYCEJNY KLIC", hourglass}},
    {"to the hollow tree", HollowTree, {}},
    {"the beech's money", HollowTree, Panel{"HAFO PENEZ", "", "OBYCEJNY KLIC", hourglass}},
    {"to the bookshop", Bookshop, {}},
    {"the book", Bookshop, Panel{"KNIHA", "", "OBYCEJNY KLIC", hourglass}},
    {"to the dump", Dump, {}},
    {"the bar", Dump, Panel{"KNIHA", "VELKA OCELOVA TYC", "OBYCEJNY KLIC", hourglass}},
    {"to the castle edge", CastleEdge, {}},
    {"the guard", CastleEdge, Panel{"", "VELKA OCELOVA TYC", "OBYCEJNY KLIC", hourglass}},
    {"the gate", CastleGate, Panel{"", "VELKA OCELOVA TYC", "OBYCEJNY KLIC", hourglass}},
};

// The room's first line as one of its forms writes it (as far as the panel shows it).
bool showsRoom(const Played& played, RoomId room) {
    // A room may have several descriptions, and a match with the first line of one is enough. That
    // line is cut to 69 characters and loses its trailing blanks before it is compared.
    for (const Variant& variant : world().room(room).variants)
        if (panelLine(played, 1) == testing::withoutTrailingBlanks(variant.description[0].substr(0, 69)))
            return true;
    return false;
}

TEST(WholeGame, ANewGameIsPlayedFromTheCottageToTheVictoryScreen) {
    // Every step of the level up to the gate has its check, in the walkthrough's order.
    const auto& steps = walkthrough();
    // Steps before the game's start never enter this script; row i of the checks belongs to step
    // first + i.
    const std::size_t first = walkthroughStep(steps, walkthroughGameStart);
    // With 38 rows the victory must be step first + 38. This fails before the loop if a step or a
    // row is missing, and so keeps the two lists aligned.
    ASSERT_EQ(walkthroughStep(steps, walkthroughVictory), first + std::size(checks));
    std::string script;
    for (std::size_t i = 0; i < std::size(checks); ++i) {
        const Step& step = checks[i];
        const WalkthroughStep& walked = steps[first + i];
        ASSERT_EQ(walked.name, step.name);
        // The script grows by one step per round and is replayed whole each time, so every check
        // sees the result of all the steps so far.
        script += walked.script;
        SCOPED_TRACE(std::string("after the step \"") + step.name + "\" in " + roomName(step.room));
        const Played played = play(script);
        // A missing prompt or a wrong room ends the test, since the later steps build on this one.
        // Inventory differences are only recorded and the walk goes on.
        ASSERT_TRUE(atPrompt(played));
        ASSERT_TRUE(showsRoom(played, step.room)) << panelLine(played, 1);
        // The condition also tests the optional, so the loop body never reads a panel that is not
        // there. Line n is element n - 1.
        for (int n = 1; step.panel && n <= 4; ++n)
            EXPECT_EQ(inventoryLine(played, n), (*step.panel)[static_cast<std::size_t>(n - 1)]) << n;
        // Runs after every step, including those without a panel.
        for (int n = 5; n <= 10; ++n) EXPECT_EQ(inventoryLine(played, n), "") << n;
    }

    script += steps[walkthroughStep(steps, walkthroughVictory)].script;
    Played played = play(script);
    // The game has not ended yet: it returns only after the further step played at the end of this
    // test.
    EXPECT_FALSE(played.returned);
    EXPECT_EQ(played.text(2, 14, 48), "GRATULUJI, prave jsi dojel 1.level teto textovky");
    EXPECT_EQ(played.text(3, 15, 45), "Pokud chces dalsi levely pis na nize uvedenou");
    EXPECT_EQ(played.text(4, 14, 48), "adresu, stejne jako i pripominky k teto textovce");
    EXPECT_EQ(played.text(6, 28, 15), "KOD DO LEVEL 2:");
    // One character per cell, with a blank where the text has a blank, so the groups of 3, 2, 5
    // and 2 follow the words above.
    EXPECT_EQ(played.colours(6, 28, 15), "999 99 99999 99");
    EXPECT_EQ(played.text(8, 31, 7), levelCode());
    EXPECT_EQ(played.colours(8, 31, 1), "c");
    EXPECT_EQ(played.text(13, 16, 10), "Adresa:   ");
    EXPECT_EQ(played.colours(13, 16, 7), "fffffff");
    EXPECT_EQ(played.text(19, 15, 44), "Dekuji, ze jste vydrzeli hrat tuto asi jinak");
    EXPECT_EQ(played.text(20, 15, 11), "bidnou hru.");

    // What the game holds at its end: the key opened the gate and stays, so does its line.
    EXPECT_EQ(played.state.gateOpen, 1);
    EXPECT_EQ(played.state.hasKey, 1);
    EXPECT_EQ(played.state.hasBar, 1);
    EXPECT_EQ(played.state.hasHourglass, 1);
    // The emptied slot holds eight blanks in the state, while the panel check at the gate read the
    // same line as an empty string.
    EXPECT_EQ(played.state.inventorySlots[0], "        ");
    EXPECT_EQ(played.state.inventorySlots[2], "OBYCEJNY KLIC");

    // Replays the game from its start with one more step; the script itself stays unchanged.
    played = play(script + steps[walkthroughStep(steps, "the victory screen's key")].script);
    EXPECT_TRUE(played.returned);
    EXPECT_EQ(played.result.status, 0);
}

// The script as a whole is the real program from its title to the farewell.
TEST(WholeGame, TheWalkthroughPlaysTheProgramFromTheTitleToTheFarewell) {
    // Unlike the test above, this joins all the steps, including those before the new game.
    std::string script;
    for (const WalkthroughStep& step : walkthrough()) script += step.script;
    ReplayOptions options;
    options.text = true;
    const ReplayResult result = runReplay(script, options);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("Konec hry Kral Zaldor"), std::string::npos) << result.output;
}

TEST(Walkthrough, StepsAreTheLinesBetweenTheirMarks) {
    // Comments and blank lines are dropped, even an indented comment inside a step. They may also
    // stand before the first mark, where a command may not.
    const auto steps = testing::readWalkthrough(
        "# what it is\n\n# step: one\nkey Enter\n  # a note\n\n# step: none\n# step: two\nline a\ntype b\n");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].name, "one");
    EXPECT_EQ(steps[0].script, "key Enter\n");
    EXPECT_EQ(steps[1].name, "none");
    EXPECT_EQ(steps[1].script, "");
    EXPECT_EQ(steps[2].script, "line a\ntype b\n");
    // Both ends of the range are included: the empty script of "none" plus that of "two". Naming
    // the same step twice gives just that step.
    EXPECT_EQ(testing::walkthroughScript(steps, "none", "two"), "line a\ntype b\n");
    EXPECT_EQ(testing::walkthroughScript(steps, "one", "one"), "key Enter\n");

    struct Bad {
        const char* text;
        const char* first;
        const char* last;
        const char* says;
    };
    // The first two texts are malformed in themselves; the last two read well but ask for a
    // missing step or a reversed range.
    const Bad bad[] = {
        {"key Enter\n# step: one\n", "one", "one", "line 1: \"key Enter\" before the first step"},
        {"# step: one\n# step: one\n", "one", "one", "line 2: a second step \"one\""},
        {"# step: one\n", "one", "three", "no step \"three\""},
        {"# step: one\n# step: two\n", "two", "one", "\"one\" comes before \"two\""},
    };
    for (const Bad& b : bad) {
        try {
            testing::walkthroughScript(testing::readWalkthrough(b.text), b.first, b.last);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted: " << b.text;
        } catch (const std::invalid_argument& error) {
            // Only a part of the message has to match, so it may carry more text around it.
            EXPECT_NE(std::string(error.what()).find(b.says), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace zaldor
