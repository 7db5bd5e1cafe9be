// The main menu as a player works it: the highlight, the arrow keys and their wrap, the
// hot letters, the pages, a game and the farewell.

#include <gtest/gtest.h>

#include "tests/game/GameRun.h"

namespace zaldor::gametest {
namespace {

// "key Down" n times (negative: "key Up").
std::string arrows(int n) {
    std::string out;
    for (int i = 0; i < (n < 0 ? -n : n); ++i) out += n < 0 ? "key Up\n" : "key Down\n";
    return out;
}

void expectItems(const Played& run, int highlighted) {
    const struct { int row; const char* label; } items[] = {
        {10, "UVOD DO DEJE             "},
        {11, "START HRY                "},
        {12, "PRIKAZY A INFORMACE      "},
        {13, "KONEC HRY                "},
    };
    for (const auto& item : items) {
        const bool lit = item.row == highlighted;
        EXPECT_EQ(run.text(item.row, 24, 26), std::string(item.label) + (lit ? "\u2592" : "\u2502"))
            << "row " << item.row;
        EXPECT_EQ(run.colours(item.row, 24, 1), lit ? "6" : "c") << "row " << item.row;
        // The rest of the label is mostly blanks; its letters and the marker carry the colour.
        const std::string rest = run.colours(item.row, 25, 25);
        EXPECT_EQ(rest.find_first_not_of(lit ? "3 " : "f "), std::string::npos) << "row " << item.row;
        EXPECT_EQ(rest.back(), lit ? '3' : 'f') << "row " << item.row;
    }
}

TEST(MainMenu, FirstMenuShowsTheItemsWithTheStoryHighlighted) {
    const Played menu = run("", menuOnly);
    EXPECT_TRUE(menu.result.waiting);
    ASSERT_TRUE(menu.showsMenu());
    EXPECT_EQ(menu.colours(8, 30, 11), "999999 9999");
    expectItems(menu, 10);
    // White background, black strips right and below, the box over its grey shadow.
    expectPixels(menu, {{5, 5, 15}, {600, 340, 15}, {601, 100, 0}, {300, 341, 0},  // page, strips
                        {415, 195, 8}, {165, 95, 0}, {165, 195, 15}});             // shadow, box
}

TEST(MainMenu, ArrowKeysMoveTheHighlightAndWrapAround) {
    const struct { int moves; int row; } cases[] = {
        {0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 10}, {5, 11},
        {-1, 13}, {-2, 12}, {-4, 10}, {-5, 13},
    };
    for (const auto& c : cases) {
        const Played menu = run(arrows(c.moves), menuOnly);
        EXPECT_TRUE(menu.result.waiting) << c.moves;
        EXPECT_TRUE(menu.showsMenu()) << c.moves;
        EXPECT_EQ(menu.highlightedRow(), c.row) << c.moves;
    }
    // Up then Down comes back; every item was plain before the last one was lit.
    const Played back = run("key Up\nkey Down\n", menuOnly);
    expectItems(back, 10);
}

TEST(MainMenu, DownOnTheStartItemDoesNotOpenTheInformationPage) {
    // The down-arrow key reads as code 0 and "P", which is not the hot letter "P".
    const Played menu = run(arrows(2), menuOnly);
    EXPECT_TRUE(menu.showsMenu());
    EXPECT_FALSE(menu.shows("SEZNAM PRIKAZU"));
    EXPECT_EQ(menu.highlightedRow(), 12);
}

TEST(MainMenu, OtherKeysDoNothing) {
    const Played menu = run("type x1 Zq\nkey Left\nkey Right\nkey F1\nkey Home\nkey Escape\nkey Space\n",
                         menuOnly);
    EXPECT_TRUE(menu.result.waiting);
    ASSERT_TRUE(menu.showsMenu());
    expectItems(menu, 10);
}

enum class Lands { Story, Info, Game, Farewell };

void expectLanding(const Played& run, Lands lands, const std::string& what) {
    switch (lands) {
        case Lands::Story:
            EXPECT_TRUE(run.result.waiting) << what;
            EXPECT_EQ(run.text(2, 22, 28), "Uvod do deje hry Kral Zaldor") << what;
            break;
        case Lands::Info:
            EXPECT_TRUE(run.result.waiting) << what;
            EXPECT_EQ(run.text(2, 12, 14), "SEZNAM PRIKAZU") << what;
            EXPECT_FALSE(run.showsMenu()) << what;
            break;
        case Lands::Game:
            EXPECT_TRUE(run.result.waiting) << what;
            EXPECT_TRUE(run.shows("Co udelas ted ?")) << what;
            break;
        case Lands::Farewell:
            EXPECT_FALSE(run.result.waiting) << what;
            EXPECT_EQ(run.result.status, 0) << what;
            EXPECT_EQ(run.text(2, 2, 32), "Konec hry Kral Zaldor...........") << what;
            break;
    }
}

TEST(MainMenu, HotLettersActAtOnceWhateverIsHighlighted) {
    const struct { const char* letter; Lands lands; } letters[] = {
        {"U", Lands::Story}, {"u", Lands::Story}, {"S", Lands::Game}, {"s", Lands::Game},
        {"P", Lands::Info},  {"p", Lands::Info},  {"K", Lands::Farewell}, {"k", Lands::Farewell},
    };
    for (const auto& l : letters) {
        for (int moves = 0; moves < 4; ++moves) {
            const Played menu = run(arrows(moves) + "type " + l.letter + "\n", menuOnly);
            expectLanding(menu, l.lands, std::string(l.letter) + " after " +
                                             std::to_string(moves) + " Down");
        }
    }
}

TEST(MainMenu, EnterActsOnTheHighlightedRow) {
    const Lands rows[] = {Lands::Story, Lands::Game, Lands::Info, Lands::Farewell};
    for (int moves = 0; moves < 4; ++moves) {
        const Played menu = run(arrows(moves) + "key Enter\n", menuOnly);
        expectLanding(menu, rows[moves], "Enter on row " + std::to_string(10 + moves));
    }
}

TEST(MainMenu, EnterOnQuitAndTheLetterKSayTheSameFarewell) {
    double pauseStart = 0;
    auto timed = [&pauseStart](Console& console) {
        try {
            menuOnly(console);
        } catch (const ProgramExit&) {
            pauseStart = static_cast<double>(console.platform().now()) / 1e9 - pauseStart;
            throw;
        }
    };
    const Played byEnter = run("key Up\nkey Enter\n", timed);
    const double enterPause = pauseStart;
    pauseStart = 0;
    const Played byLetter = run("type k\n", timed);
    const double letterPause = pauseStart;

    for (const Played* quit : {&byEnter, &byLetter}) {
        EXPECT_EQ(quit->result.status, 0);
        EXPECT_FALSE(quit->result.waiting);
        EXPECT_EQ(quit->text(2, 1, 34), " Konec hry Kral Zaldor........... ");
        EXPECT_EQ(quit->colours(2, 2, 5), "fffff");
        // Nothing else is left on the cleared screen.
        EXPECT_EQ(screenText(quit->screen).find_first_not_of(" \n"), 81u + 1u);
    }
    EXPECT_EQ(screenText(byEnter.screen), screenText(byLetter.screen));
    // The farewell waits two seconds (36 ticks of the system clock) when no key comes.
    EXPECT_NEAR(enterPause, 36 * 65536 / 1193180.0, 0.01);
    EXPECT_NEAR(letterPause, 36 * 65536 / 1193180.0, 0.01);
}

TEST(MainMenu, AKeyCutsTheFarewellShort) {
    const Played quit = run("type k\nwait 0.5\ntype x\n", menuOnly);
    EXPECT_EQ(quit.result.status, 0);
    EXPECT_NEAR(quit.seconds, 0.5, 0.01);
}

TEST(MainMenu, PagesComeBackWithTheHighlightKept) {
    const struct { const char* open; int row; } cases[] = {
        {"key Enter\n", 10},                   // the story from its item
        {"key Down\nkey Down\nkey Enter\n", 12},  // the information page from its item
        {"key Up\ntype u\n", 13},              // the story by its letter, quit lit
        {"key Down\ntype P\n", 11},            // the information page by its letter
    };
    for (const auto& c : cases) {
        for (const char* close : {"key Enter\n", "type x\n", "key Down\n"}) {
            const Played menu = run(std::string(c.open) + close, menuOnly);
            EXPECT_TRUE(menu.result.waiting) << c.open << close;
            ASSERT_TRUE(menu.showsMenu()) << c.open << close;
            EXPECT_EQ(menu.highlightedRow(), c.row) << c.open << close;
        }
    }
    // Both pages, one after the other, and the arrows still work afterwards.
    const Played both = run("key Down\nkey Down\nkey Enter\nkey Enter\nkey Up\nkey Up\nkey Enter\n"
                         "type x\nkey Up\n",
                         menuOnly);
    ASSERT_TRUE(both.showsMenu());
    EXPECT_EQ(both.highlightedRow(), 13);
}

TEST(MainMenu, AfterAGameTheMenuStartsAgainOnTheStory) {
    // Opening the window kills at once: the message box, then the gravestone.
    const char* death = "line ote okno\nkey Enter\nkey Enter\n";
    for (const char* start : {"key Down\nkey Down\ntype s\n", "key Down\nkey Enter\n"}) {
        const Played menu = run(std::string(start) + death, menuOnly);
        EXPECT_TRUE(menu.result.waiting) << start;
        ASSERT_TRUE(menu.showsMenu()) << start;
        expectItems(menu, 10);
    }
    // A second game from the fresh menu.
    const Played again = run(std::string("type s\n") + death + "type S\n", menuOnly);
    EXPECT_TRUE(again.shows("Co udelas ted ?"));
}

}  // namespace
}  // namespace zaldor::gametest
