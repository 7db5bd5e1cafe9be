// The whole level as a player plays it: a new game from the cottage to the victory screen,
// with the room commands alone, reading the inventory panel wherever an item comes or goes.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "engine/EndScreens.h"
#include "engine/Rooms.h"
#include "tests/engine/Played.h"
#include "tests/engine/RegionTestSupport.h"

namespace zaldor {
namespace {

using testing::atPrompt;
using testing::inventoryLine;
using testing::panelLine;
using testing::play;
using testing::Played;
using enum RoomId;

// Inventory lines 1 to 4; lines 5 to 10 stay empty all game long.
using Panel = std::array<const char*, 4>;

struct Step {
    const char* script;
    RoomId room;                // where the player stands afterwards
    std::optional<Panel> panel;  // the panel afterwards, where an item came or went
};

constexpr const char* hourglass = "PRESYPACI HODINY";

const Step walkthrough[] = {
    {"", Cottage, Panel{"", "", "", ""}},
    {"line vez sirky\n", Cottage, Panel{"SIRKY", "", "", ""}},
    {"line v\nline j\nline z\n", SmokerPath, {}},
    {"line pou sirky\nkey Enter\n", SmokerPath, Panel{"", "", "", ""}},
    {"line j\nline pro krovi\nkey Enter\n", Brook, {}},
    {"line vez nuz\n", Brook, Panel{"", "NUZ", "", ""}},
    {"line s\nline v\nline j\nline j\nline v\nline v\n", FencerHut, {}},
    {"line zab sermire\nkey Enter\n", FencerHut, Panel{"", "", "", ""}},
    {"line vez kuklu\n", FencerHut, Panel{"", "KUKLA", "", ""}},
    {"line z\nline s\nline v\nline rek kostiban\nkey Enter\n", Fort, {}},
    {"line vez penize\n", Fort, Panel{"TROCHA PENEZ", "KUKLA", "", ""}},
    {"line z\nline s\nline v\n", TreeMeadow, {}},
    {"line vez bumerang\n", TreeMeadow, Panel{"TROCHA PENEZ", "KUKLA", "BUMERANG", ""}},
    {"line z\nline j\nline j\nline z\nline s\nline s\nline s\nline v\n", TownRoad, {}},
    {"line vez hodiny\n", TownRoad, Panel{"TROCHA PENEZ", "KUKLA", "BUMERANG", hourglass}},
    {"line v\nline s\n", FishingStall, {}},
    {"line kup hacek\n", FishingStall, Panel{"HACEK", "KUKLA", "BUMERANG", hourglass}},
    {"line s\nline z\nline z\n", BeeMeadow, {}},
    {"line pou kuklu\nkey Enter\n", BeeMeadow, Panel{"HACEK", "", "BUMERANG", hourglass}},
    {"line vez med\n", BeeMeadow, Panel{"HACEK", "VCELI MED", "BUMERANG", hourglass}},
    // Back through the town to the signpost and north into the forest.
    {"line v\nline v\nline j\nline j\nline z\nline z\nline s\nline z\n", BearClearing, {}},
    {"line dej med\nkey Enter\n", BearClearing, Panel{"HACEK", "", "BUMERANG", hourglass}},
    {"line z\nline j\nline z\nline j\nline j\nline v\n", Fisherman, {}},
    {"line dej hacek\nkey Enter\n", Fisherman, Panel{"POTOKOVA RYBA", "", "BUMERANG", hourglass}},
    {"line z\n", KeyTreeBridge, {}},
    {"line hod bumerang\nkey Enter\n", KeyTreeBridge, Panel{"POTOKOVA RYBA", "", "", hourglass}},
    {"line vez klic\n", KeyTreeBridge, Panel{"POTOKOVA RYBA", "", "OBYCEJNY KLIC", hourglass}},
    {"line s\nline s\nline v\nline s\nline s\nline z\n", Lodge, {}},
    {"line dej rybu\nkey Enter\n", Lodge, Panel{"", "", "OBYCEJNY KLIC", hourglass}},
    {"line j\nline pro dutinu\nkey Enter\n", HollowTree, {}},
    {"line vez penize\n", HollowTree, Panel{"HAFO PENEZ", "", "OBYCEJNY KLIC", hourglass}},
    // Out of the forest, through the town to the bookshop.
    {"line s\nline v\nline j\nline v\nline v\nline j\n"
     "line v\nline v\nline s\nline s\nline z\nline j\n", Bookshop, {}},
    {"line kup knihu\n", Bookshop, Panel{"KNIHA", "", "OBYCEJNY KLIC", hourglass}},
    // Back to the forest and south to the dump.
    {"line s\nline v\nline j\nline j\nline z\nline z\nline s\nline z\nline z\nline j\nline j\n", Dump, {}},
    {"line pro haraburdi\nkey Enter\nline vez tyc\n", Dump,
     Panel{"KNIHA", "VELKA OCELOVA TYC", "OBYCEJNY KLIC", hourglass}},
    {"line s\nline z\nline j\nline j\nline j\n", CastleEdge, {}},
    {"line pre knihu\nkey Enter\n", CastleEdge, Panel{"", "VELKA OCELOVA TYC", "OBYCEJNY KLIC", hourglass}},
    {"line v\nline ote branu\nkey Enter\n", CastleGate,
     Panel{"", "VELKA OCELOVA TYC", "OBYCEJNY KLIC", hourglass}},
};

// The room's first line as one of its forms writes it (as far as the panel shows it).
bool showsRoom(const Played& played, RoomId room) {
    for (const Variant& variant : world().room(room).variants)
        if (panelLine(played, 1) == testing::withoutTrailingBlanks(variant.description[0].substr(0, 69)))
            return true;
    return false;
}

TEST(WholeGame, ANewGameIsPlayedFromTheCottageToTheVictoryScreen) {
    std::string script;
    for (const Step& step : walkthrough) {
        script += step.script;
        SCOPED_TRACE(std::string("after the steps up to ") + roomName(step.room) + ":\n" + step.script);
        const Played played = play(script);
        ASSERT_TRUE(atPrompt(played));
        ASSERT_TRUE(showsRoom(played, step.room)) << panelLine(played, 1);
        for (int n = 1; step.panel && n <= 4; ++n)
            EXPECT_EQ(inventoryLine(played, n), (*step.panel)[static_cast<std::size_t>(n - 1)]) << n;
        for (int n = 5; n <= 10; ++n) EXPECT_EQ(inventoryLine(played, n), "") << n;
    }

    script += "line v\n";
    Played played = play(script);
    EXPECT_FALSE(played.returned);
    EXPECT_EQ(played.text(2, 14, 48), "GRATULUJI, prave jsi dojel 1.level teto textovky");
    EXPECT_EQ(played.text(3, 15, 45), "Pokud chces dalsi levely pis na nize uvedenou");
    EXPECT_EQ(played.text(4, 14, 48), "adresu, stejne jako i pripominky k teto textovce");
    EXPECT_EQ(played.text(6, 28, 15), "KOD DO LEVEL 2:");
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
    EXPECT_EQ(played.state.inventorySlots[0], "        ");
    EXPECT_EQ(played.state.inventorySlots[2], "OBYCEJNY KLIC");

    played = play(script + "key Enter\n");
    EXPECT_TRUE(played.returned);
    EXPECT_EQ(played.result.status, 0);
}

}  // namespace
}  // namespace zaldor
