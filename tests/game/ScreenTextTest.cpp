// Each kind of screen as the readers of the screen as text get it, from the real program.

#include <gtest/gtest.h>

#include <string>

#include "console/ScreenText.h"
#include "engine/EndScreens.h"
#include "game/Title.h"
#include "tests/game/GameRun.h"

namespace zaldor::gametest {
namespace {

// Runs the real screens from short key scripts and checks the text that a reader of the screen
// would be given. A script goes through run, which keeps the screen as it was before each key;
// atLines picks from these the screens at the script's lines. readScreenText then splits a screen
// into blocks of lines, which the tests check one by one or join into a single text through said.
// The position of a screen in a test's vector is therefore the number of script lines already
// carried out.
std::string said(const ScreenModel& screen) { return joinLines(readScreenText(screen)); }

// The screen before each line of the script (before its first key), and the last one.
std::vector<ScreenModel> atLines(std::string_view script, const Entry& entry) {
    const Played played = run(script, entry);
    std::vector<ScreenModel> screens;
    // The index of the current line's first key, which is the sum of the key counts of the lines
    // before it. Five lines of one key each give the screens before keys 0 to 4 and then the last
    // one, six in all. If the program ends before a line's first key, that line adds no screen and
    // the vector is shorter, so the tests check its size before they index it.
    std::size_t key = 0;
    for (const ScriptLine& line : readScript(script).lines) {
        if (key < played.atKeys.size()) screens.push_back(played.atKeys[key]);
        key += line.keyCount();
    }
    screens.push_back(played.screen);
    return screens;
}

// The menu as it first appears, with the highlight on the first item. Two tests compare with it.
const std::string mainMenu =
    "HLAVNI MENU\n"
    "U: UVOD DO DEJE (vybrano)\n"
    "S: START HRY\n"
    "P: PRIKAZY A INFORMACE\n"
    "K: KONEC HRY\n";

TEST(ScreensAsText, TheTitleNamesItsDrawingsAndReadsItsTexts) {
    // The script is empty: the three parts of the title run to their end without a key, and what
    // they leave on the screen is read.
    EXPECT_EQ(said(run("", [](Console& c) { runTitleLogo(c); }).screen), "Obrazek: logo Ferox Software\n");
    EXPECT_EQ(said(run("", [](Console& c) { runTitleCredits(c); }).screen),
              "KLASICKOU TEXTOVKU...\nK R A L   Z A L D O R\nNaprogramoval a vymyslel\nMatej Brouzdal\n");
    EXPECT_EQ(said(run("", [](Console& c) { runTitleScene(c); }).screen),
              "Obrazek: hrad krale Zaldora\n(c)1994      Ferox Software\n");
    // The menu: its items with their letters, the one under the highlight chosen, also
    // where moving up wraps to the last.
    const auto menu = atLines("key Down\nkey Down\nkey Up\nkey Up\nkey Up\n", menuOnly);
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(said(menu[0]), mainMenu);
    // Block 0 is the heading, so item n of the menu is block n. Two moves down from U reach P, the
    // third item. Three moves up then pass S and U and wrap to K, the fourth.
    EXPECT_EQ(readScreenText(menu[2]).at(3).lines, std::vector<std::string>{"P: PRIKAZY A INFORMACE (vybrano)"});
    EXPECT_EQ(readScreenText(menu[5]).at(4).lines, std::vector<std::string>{"K: KONEC HRY (vybrano)"});
}

TEST(ScreensAsText, TheStoryAndTheInformationPages) {
    const auto pages = atLines("type u\nkey Enter\ntype p\nkey Enter\n", menuOnly);
    // The menu, the story, the menu, the information page and the menu once more.
    ASSERT_EQ(pages.size(), 5u);
    const ScreenText story = readScreenText(pages[1]);
    ASSERT_EQ(story.size(), 1u);
    // The heading and the seventeen lines of the story. The two blanks that indent the first story
    // line on the screen are not part of the text read.
    ASSERT_EQ(story[0].lines.size(), 18u);
    EXPECT_EQ(story[0].lines[0], "Uvod do deje hry Kral Zaldor");
    EXPECT_EQ(story[0].lines[1], "Jednoho krasneho dne ( podle slunce asi");
    EXPECT_EQ(story[0].lines[17], "spar toho zvrhleho a zleho krale Zaldora.");
    EXPECT_EQ(said(pages[2]), mainMenu);  // the menu again, as it was
    // The list of commands first, then the notes beside it: no row mixes the two.
    const ScreenText info = readScreenText(pages[3]);
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0].lines.front(), "SEZNAM PRIKAZU");
    EXPECT_EQ(info[0].lines[1], "S    Sever");
    EXPECT_EQ(info[0].lines.back(), "Shell Skok do DOSu");
    EXPECT_EQ(info[1].lines.front(), "Cela hra se  ovlada  pomoci  prikazu");
    EXPECT_EQ(info[1].lines.back(), "Verze 0.4");
}

TEST(ScreensAsText, ThePlayScreenTheMessageBoxAndTheListOfCommands) {
    const auto game = atLines("type s\nline ote dvere\nkey Enter\nline vez sirky\nline help\nkey Enter\ntype vez\n",
                              menuOnly);
    // Seven lines give eight screens: 1 is the first play screen, 2 the message box, 4 the play
    // screen with the matches taken, 5 the list of commands and 7 the end, where vez is typed but
    // not entered.
    ASSERT_EQ(game.size(), 8u);
    // The part of the description that stays the same when the matches are taken. The line after
    // it changes from matches lying on the bench to an empty bench.
    const std::string cottage =
        "Stojis u sveho polorozpadleho domku. Klice sis zamkl uvnitr, takze\n"
        "se dovnitr nedostanes (smula, to se muze stat kazdemu). Pod\n";
    EXPECT_EQ(said(game[1]), cottage +
                                        "oknem je lavicka, na ktere lezi sirky.\n"
                                        "Mas u sebe:\n"
                                        "Vychody: vychod\n"
                                        "Co udelas ted ?\n");
    // While the box is open its text is the whole result: the room's description and the command
    // line are left out.
    EXPECT_EQ(said(game[2]),
              "No, dvere jsou zavrene, NEUMIS CIST ?!?. Klice jsou uvnitr, takze\n"
              "z toho zcela logicky plyne, ze se dovnitr nedostanes.\n"
              "Neco zmackni, at se hnem dal.\n");
    EXPECT_EQ(said(game[4]), cottage +
                                        "oknem je prazdna lavicka.\n"
                                        "Mas u sebe:\n"
                                        "SIRKY\n"
                                        "Vychody: vychod\n"
                                        "Co udelas ted ?\n");
    const ScreenText list = readScreenText(game[5]);
    // The list and the prompt to press a key are separate blocks. This list ends at Ude, while the
    // one on the information page goes on to Shell.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].lines.front(), "SEZNAM PRIKAZU");
    EXPECT_EQ(list[0].lines.back(), "Ude   Udelej, vyrob");
    EXPECT_EQ(list[1].lines, std::vector<std::string>{"Neco zmackni, at se hnem dal"});
    // What is typed on the command line.
    EXPECT_EQ(readScreenText(game[7]).back().lines, std::vector<std::string>{"Co udelas ted ? vez"});
}

TEST(ScreensAsText, TheGravestoneAndTheVictory) {
    const std::string grave = said(run("", [](Console& c) { showDeathScreen(c); }).screen);
    EXPECT_EQ(grave.substr(0, grave.find('\n')), "Takto neslavne skoncilo tve putovani za tvou milou, ktera");
    // The newlines on both sides make the search match a whole line, not a piece of a longer one.
    // The full text is shown if it fails.
    EXPECT_NE(grave.find("\nZEMRIT\n"), std::string::npos) << grave;
    EXPECT_NE(grave.find("\n**************************\n"), std::string::npos) << grave;
    const std::string victory = said(run("", [](Console& c) { showVictoryScreen(c); }).screen);
    EXPECT_EQ(victory.substr(0, victory.find('\n')), "GRATULUJI, prave jsi dojel 1.level teto textovky");
    EXPECT_NE(victory.find("\nKOD DO LEVEL 2:\n"), std::string::npos) << victory;
    EXPECT_NE(victory.find("\nbidnou hru.\n"), std::string::npos) << victory;
}

}  // namespace
}  // namespace zaldor::gametest
