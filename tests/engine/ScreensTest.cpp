// The play screen, the global commands, and the two ends of a game, as a player meets them:
// scripted keys on the headless console, the screen read from its pixels.

#include <gtest/gtest.h>

#include "engine/EndScreens.h"
#include "engine/GlobalCommands.h"
#include "engine/Runner.h"
#include "game/Program.h"
#include "tests/engine/Played.h"

namespace zaldor {
namespace {

using testing::play;
using testing::Played;

// Each test replays a key script from a fresh start through play and then checks the picture,
// state and sounds at the point where the script ran out or the entry returned. To look at a later
// moment, a test plays a longer script again instead of continuing the earlier run. Runs that stop
// while the game still wants a key end with status 3, and runs that finish by themselves end with
// 0. Text is addressed by row and column, fills by x and y pixel, and the compass table ties the
// two together for the direction checks.
struct Compass {
    const char* word;
    int row, column;
    int fillX, fillY;
};
// The fill points lie around the centre box at (425, 235): 45 pixels left and right for zapad and
// vychod, 25 pixels up and down for sever and jih.
const Compass compass[] = {
    {"zapad", 17, 40, 380, 235},
    {"vychod", 17, 63, 470, 235},
    {"sever", 14, 51, 425, 210},
    {"jih", 21, 53, 425, 260},
};

// Takes the open directions as words in one string and checks the others as unlit too, so a
// direction lit by mistake also fails. The substring search works because no direction word is
// contained in another.
void expectCompass(const Played& played, const std::string& lit) {
    for (const Compass& c : compass) {
        const bool on = lit.find(c.word) != std::string::npos;
        const std::size_t n = std::string(c.word).size();
        EXPECT_EQ(played.text(c.row, c.column, n), c.word);
        // A lit word has colour digit c in every cell, matching pixel colour 12 in its box; an
        // unlit one has f, matching 15. A lit "sever" thus expects "ccccc".
        EXPECT_EQ(played.colours(c.row, c.column, n), std::string(n, on ? 'c' : 'f')) << c.word;
        EXPECT_EQ(played.screen.pixel(c.fillX, c.fillY), on ? 12 : 15) << c.word;
    }
    EXPECT_EQ(played.screen.pixel(425, 235), 15);  // the centre box is never filled
}

TEST(PlayScreen, TheFirstRoomLightsOnlyTheWayEast) {
    const Played played = play("");
    EXPECT_EQ(played.result.status, 3);
    // The length counts cells, not bytes: two cells that read as no character, then 36 cells of
    // text from column 3, give 38.
    EXPECT_EQ(played.text(2, 1, 38), "\u00b7\u00b7Stojis u sveho polorozpadleho domku.");
    EXPECT_EQ(played.text(4, 3, 38), "oknem je lavicka, na ktere lezi sirky.");
    EXPECT_EQ(played.text(9, 3, 16), "Co udelas ted ? ");
    EXPECT_EQ(played.text(12, 8, 11), "Mas u sebe:");
    // Carried items are listed from row 14, column 6, so ten blanks on each row mean that nothing
    // is carried.
    for (int row = 14; row <= 23; ++row) EXPECT_EQ(played.text(row, 6, 10), std::string(10, ' '));
    expectCompass(played, "vychod");
    // The background box leaves black strips on the right and at the bottom.
    EXPECT_EQ(played.screen.pixel(600, 100), 15);
    // The white box ends at x = 600, so this pair of neighbouring pixels pins its right edge
    // exactly.
    EXPECT_EQ(played.screen.pixel(601, 100), 0);
    EXPECT_EQ(played.screen.pixel(300, 341), 0);
}

TEST(PlayScreen, TheSignpostLightsAllFourWays) {
    const Played played = play("line v\n");
    EXPECT_EQ(played.text(3, 3, 38), "Je tu zapichnuta velka drevena cedule.");
    expectCompass(played, "zapad vychod sever jih");
}

TEST(PlayScreen, TheCommandIsStoredLowerCasedAndItsItemShowsNextTurn) {
    const Played played = play("line   VEZ Sirky  \n");
    EXPECT_EQ(played.state.command, "vez sirky");
    // The trailing blank in the expected text also checks that nothing follows the item's name.
    EXPECT_EQ(played.text(14, 6, 6), "SIRKY ");
    EXPECT_EQ(played.text(4, 3, 26), "oknem je prazdna lavicka. ");
}

TEST(GlobalCommands, HelpShowsTheCommandListAndTheNextTurnRedraws) {
    Played played = play("line HeLp\n");
    EXPECT_EQ(played.text(2, 31, 14), "SEZNAM PRIKAZU");
    EXPECT_EQ(played.text(4, 28, 10), "S    Sever");
    EXPECT_EQ(played.text(15, 27, 24), "Sko   Skoc (na, o, pres)");
    EXPECT_EQ(played.text(20, 27, 19), "Ude   Udelej, vyrob");
    EXPECT_EQ(played.text(23, 25, 28), "Neco zmackni, at se hnem dal");
    // The first run stopped with the list still up; here one more key dismisses it and the room is
    // drawn again.
    played = play("line help\nkey Space\n");
    EXPECT_EQ(played.text(2, 3, 36), "Stojis u sveho polorozpadleho domku.");
    expectCompass(played, "vychod");
}

TEST(GlobalCommands, TumpaGrantsItemsThatThePanelDoesNotShow) {
    Played played = play("line tumpa\n");
    // This has to stop the test on failure, because the next line indexes the first log entry.
    ASSERT_EQ(played.result.soundLog.size(), 1u);
    EXPECT_NE(played.result.soundLog[0].find("beep"), std::string::npos);
    for (int row = 14; row <= 23; ++row) EXPECT_EQ(played.text(row, 6, 10), std::string(10, ' '));
    EXPECT_EQ(played.state.hasKnife, 1);
    EXPECT_EQ(played.state.hasHook, 0);
    EXPECT_EQ(played.state.hasKey, 0);

    played = play("line tumpa\nline pro nuz\n");
    EXPECT_EQ(played.text(2, 3, 48), "Misty zrezively(jako by lezel ve krovi u potoka)");
    // Row 4 holds room text in the first room, so blanks here show that the examination replaced
    // the room instead of being written over it.
    EXPECT_EQ(played.text(4, 3, 10), std::string(10, ' '));
    EXPECT_EQ(played.text(22, 21, 29), "Neco zmackni, at se hnem dal.");

    // The key is not granted: its examination shows nothing.
    played = play("line tumpa\nline pro klic\n");
    // The command prompt in row 9 means the room was drawn again and no examination is waiting for
    // a key.
    EXPECT_EQ(played.text(9, 3, 16), "Co udelas ted ? ");
}

TEST(GlobalCommands, ExaminationsNeedTheItemAndTheMoneyIsExaminedTwice) {
    Played played = play("line pro hodiny\n");
    EXPECT_EQ(played.text(9, 3, 16), "Co udelas ted ? ");

    played = play("line tumpa\nline pou hodiny\n");
    EXPECT_EQ(played.text(2, 3, 20), "S pomoci bozi, presy");
    EXPECT_EQ(played.text(3, 3, 26), "prave a na pul dne presne ");
    // The sentence before the time fills columns 3 to 28 and continues at column 37, which leaves
    // eight cells, 29 to 36, for the time. Only its hour is compared.
    EXPECT_EQ(played.text(3, 37, 31), " hodin.Jeste, ze maji digitalni");
    EXPECT_EQ(played.text(3, 29, 3), "10:");  // the headless clock starts at ten
    EXPECT_EQ(played.text(4, 3, 8), "display.");

    played = play("line tumpa\nline pro penize\n");
    EXPECT_EQ(played.text(2, 3, 30), "Je to mala trocha penez za kte");
    // Without the Enter the run stays on the first text; the key brings up the second one.
    played = play("line tumpa\nline pro penize\nkey Enter\n");
    EXPECT_EQ(played.text(2, 3, 46), "Je to fura penez, kterou nekdo dlouho stradal.");
    EXPECT_EQ(played.text(3, 3, 10), std::string(10, ' '));
}

// New games one after another, as the menu starts them.
void gameAfterGame(Console& console, GameState& state) {
    // The loop has no exit of its own, so a run through it finishes with status 0 only if a
    // command ends the whole program from inside newGame.
    for (;;) newGame(console, state);
}

TEST(GlobalCommands, KonecAndEndSayFarewellAndEndTheProgram) {
    // The scripts cover both words, mixed case, and leaving after some moves as well as on the
    // first turn.
    for (const char* script : {"line konec\n", "line END\n", "line v\nline j\nline Konec\n"}) {
        const Played played = play(script, gameAfterGame);
        EXPECT_EQ(played.result.status, 0) << script;
        EXPECT_FALSE(played.result.waiting) << script;
        EXPECT_EQ(played.text(2, 1, 33), " Konec hry Kral Zaldor...........") << script;
        EXPECT_EQ(played.text(4, 3, 10), std::string(10, ' ')) << script;
    }
}

TEST(GlobalCommands, ShellPrintsItsBannerAndTheGameGoesOn) {
    // The command is run directly, outside a turn, because in a real game the next turn redraws
    // the room over the banner, as the second half shows. The graphics mode is set here since
    // newGame is not called.
    Played played = play("", [](Console& console, GameState& state) {
        console.setScreenMode(ScreenMode::Graphics640x350);
        state.command = "shell";
        runGlobalCommands(console, state);
    });
    EXPECT_EQ(played.result.status, 0);
    EXPECT_EQ(played.text(1, 1, 55), "******* Napis EXIT pro navrat do hry Kral Zaldor ******");

    played = play("line shell\n");
    EXPECT_EQ(played.result.status, 3);
    EXPECT_EQ(played.text(2, 3, 36), "Stojis u sveho polorozpadleho domku.");
}

TEST(EndScreens, ADeathShowsTheMessageThenTheGravestoneThenANewGame) {
    // Taking the matches first also gives the last part of the test something to find reset: an
    // item in the panel and an empty bench.
    const std::string died = "line vez sirky\nline ote okno\n";
    Played played = play(died);
    EXPECT_EQ(played.text(2, 3, 38), "S namahou jse's vyskrabal na lavicku a");
    EXPECT_EQ(played.text(22, 21, 29), "Neco zmackni, at se hnem dal.");
    // The message waits for a key, so the entry has not returned yet; the gravestone below waits
    // in the same way.
    EXPECT_FALSE(played.returned);

    played = play(died + "key Enter\n");
    EXPECT_EQ(played.text(16, 35, 6), "ZEMRIT");
    EXPECT_EQ(played.text(8, 30, 6), "1301 *");
    EXPECT_EQ(played.text(8, 40, 13), "+ pred chvili");
    EXPECT_EQ(played.text(2, 8, 61), "ma bohuzel  smulu. Nemela si najit takoveho neschopneho muze.");
    EXPECT_EQ(played.colours(16, 35, 6), "ffffff");
    EXPECT_EQ(played.text(18, 25, 26), std::string(26, '*'));
    EXPECT_EQ(played.screen.pixel(300, 50), 15);  // the stone's top edge
    EXPECT_EQ(played.screen.pixel(580, 50), 0);   // cleared, not the white background
    EXPECT_FALSE(played.returned);

    // Any further key leaves the gravestone, and newGame then returns normally to its caller,
    // unlike the farewell commands, which end the program.
    played = play(died + "key Enter\ntype x\n");
    EXPECT_TRUE(played.returned);
    EXPECT_EQ(played.result.status, 0);

    // The program then starts afresh: the matches lie on the bench again.
    played = play(died + "key Enter\ntype x\n",
                  gameAfterGame);
    EXPECT_EQ(played.result.status, 3);
    EXPECT_EQ(played.text(4, 3, 38), "oknem je lavicka, na ktere lezi sirky.");
    // Row 14 is where SIRKY stood after the matches were taken, so blanks show that the new game
    // dropped the old inventory.
    EXPECT_EQ(played.text(14, 6, 6), std::string(6, ' '));
}

// Starts in the gate room without playing up to it. The reset must come before the two flags, or
// it would wipe them.
void atTheOpenGate(Console& console, GameState& state) {
    resetGameState(state);
    state.hasKey = 1;
    state.gateOpen = 1;
    console.setColour(15);
    runRooms(console, state, RoomId::CastleGate);
}

TEST(EndScreens, TheOpenGateLeadsToTheVictoryScreen) {
    Played played = play("", atTheOpenGate);
    EXPECT_EQ(played.text(2, 3, 30), "Jsi pred velkou hradni branou.");
    expectCompass(played, "zapad vychod");

    played = play("line v\n", atTheOpenGate);
    EXPECT_EQ(played.text(2, 14, 48), "GRATULUJI, prave jsi dojel 1.level teto textovky");
    EXPECT_EQ(played.text(6, 28, 15), "KOD DO LEVEL 2:");
    EXPECT_EQ(played.colours(6, 28, 3), "999");
    const std::string code = levelCode();
    // The loop below reads up to index 5, so a wrong length must stop the test here. The code is
    // four characters at indices 0, 2, 4 and 6 with single spaces between them.
    ASSERT_EQ(code.size(), 7u);
    for (std::size_t i : {1u, 3u, 5u}) EXPECT_EQ(code[i], ' ');
    EXPECT_EQ(played.text(8, 31, 7), code);
    EXPECT_EQ(played.colours(8, 31, 1), "c");
    EXPECT_EQ(played.text(13, 16, 10), "Adresa:   ");
    EXPECT_EQ(played.text(20, 15, 11), "bidnou hru.");
    EXPECT_EQ(played.screen.pixel(300, 295), 8);  // the shadow's edge below the panel
    // At the same height but further left the background is still white, so the shadow does not
    // reach x = 95.
    EXPECT_EQ(played.screen.pixel(95, 295), 15);
    EXPECT_EQ(played.screen.pixel(300, 100), 0);  // inside the panel
    EXPECT_FALSE(played.returned);

    played = play("line v\nkey Enter\n", atTheOpenGate);
    EXPECT_TRUE(played.returned);
    EXPECT_EQ(played.result.status, 0);
}

}  // namespace
}  // namespace zaldor
