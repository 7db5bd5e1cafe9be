/*
 * Holds the reading of a screen as text to its rules, from the cells of one row up to what changed
 * between two screens. Rows are printed into a model, readRowText takes cells back out of it, and
 * readScreenText gathers them into named blocks; changedLines then compares two such results,
 * built by hand here. Parts given to describe() decide the blocks and their order, and without
 * them the screen forms a single block. The parts go when the picture goes, so describe() has to
 * come after a mode switch or a clear.
 */
#include "console/ScreenText.h"

#include <gtest/gtest.h>

#include <string>

namespace zaldor {
namespace {

// Every text starts in column 3, which the cell numbers in the tests count on: the "s" of "Mas  u
// sebe:" stands in cell 5.
ScreenModel printed(std::initializer_list<std::pair<int, std::string>> rows) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    for (const auto& [row, text] : rows) {
        screen.locate(row, 3);
        screen.printText(text, false);
    }
    return screen;
}

TEST(RowText, ReadsTheCharactersOfARowTrimmedAndADrawingAsABlank) {
    ScreenModel screen = printed({{4, "Mas  u sebe:"}});
    EXPECT_EQ(readRowText(screen, 4, 1, 80), "Mas  u sebe:");
    EXPECT_EQ(readRowText(screen, 4, 5, 6), "s");  // cells 5 and 6: "s" and a blank
    // Cell 5 of row 4 covers x 32 to 39 and y 42 to 55, so the line stays inside it and only the
    // "s" turns blank.
    screen.drawLine(8 * 4 + 1, 14 * 3 + 2, 8 * 4 + 6, 14 * 3 + 9, 9);  // across the "s"
    EXPECT_EQ(readRowText(screen, 4, 1, 80), "Ma   u sebe:");
    // Past the screen's edges: clipped, nothing.
    EXPECT_EQ(readRowText(screen, 4, -5, 500), "Ma   u sebe:");
    EXPECT_EQ(readRowText(screen, 0, 1, 80), "");
    EXPECT_EQ(readRowText(screen, 26, 1, 80), "");
}

TEST(RowText, GivesTheUpperHalfOfTheCodePageAsUtf8AndNeverAPictureCode) {
    // e acute, the light vertical line, the medium shade; code 1 is a smiley, a picture.
    ScreenModel screen = printed({{2, std::string("\x82\xB3\xB1") + "\x01" + "x"}});
    // Code 1 still takes up its cell as a blank, and the "x" after it keeps that blank from being
    // trimmed.
    EXPECT_EQ(readRowText(screen, 2, 1, 80), "\u00e9\u2502\u2592 x");
}

TEST(ScreenAsText, AScreenThatSaysNothingIsEveryRowThatHoldsText) {
    const ScreenModel screen = printed({{2, "  prvni"}, {5, "druha  radka"}});
    EXPECT_EQ(readScreenText(screen), (ScreenText{{"screen", {"prvni", "druha  radka"}}}));
    EXPECT_EQ(joinLines(readScreenText(screen)), "prvni\ndruha  radka\n");
    EXPECT_TRUE(readScreenText(ScreenModel{}).empty());
}

// Blocks follow the order of the parts, not of the rows: "command" is row 9 yet comes last. An
// area without text and a said line of blanks give no block.
TEST(ScreenAsText, PartsGiveTheOrderTheAreasAndTheSaidLines) {
    ScreenModel screen = printed({{2, "popis"}, {9, "prikaz"}, {14, "dyka"}});
    screen.locate(14, 40);
    screen.printText("sever", false);  // beside the items, outside their area
    screen.describe({
        ScreenPart::area("room", 1, 1, 7, 80),
        ScreenPart::area("items", 10, 1, 24, 24),
        ScreenPart::area("empty", 20, 1, 22, 80),
        ScreenPart::said("exits", "Vychody: sever"),
        ScreenPart::said("blank", "   "),
        ScreenPart::area("command", 9, 1, 9, 80),
    });
    EXPECT_EQ(readScreenText(screen), (ScreenText{{"room", {"popis"}},
                                                  {"items", {"dyka"}},
                                                  {"exits", {"Vychody: sever"}},
                                                  {"command", {"prikaz"}}}));
}

TEST(ScreenAsText, ASaidLineStaysOneLineWithoutControlCharacters) {
    ScreenModel screen;
    // Newline, escape and tab each become one blank; the delete code at the end leaves nothing
    // after trimming.
    screen.describe({ScreenPart::said("x", "a\nb\x1b[2Jc\td\x7f")});
    EXPECT_EQ(readScreenText(screen), (ScreenText{{"x", {"a b [2Jc d"}}}));
}

TEST(ScreenAsText, TheScreensWordsGoWithThePictureAndAreNoChangeOfIt) {
    ScreenModel screen = printed({{2, "text"}});
    const auto generation = screen.generation();
    screen.describe({ScreenPart::said("scene", "Obrazek")});
    EXPECT_EQ(screen.generation(), generation);
    screen.setScreenMode(ScreenMode::Graphics640x350);  // the same mode: the picture stays
    EXPECT_EQ(screen.parts().size(), 1u);
    screen.clearScreen();
    EXPECT_TRUE(screen.parts().empty());
    // Described again because the clear emptied the parts; otherwise the check after the mode
    // switch would prove nothing.
    screen.describe({ScreenPart::said("scene", "Obrazek")});
    screen.setScreenMode(ScreenMode::Graphics640x480);
    EXPECT_TRUE(screen.parts().empty());
}

TEST(ChangedLines, AreTheChangedBlocksOfTheSameScreenAndAllOfAnotherOne) {
    const ScreenText room{{"room", {"les", "temny"}}, {"exits", {"Vychody: sever"}}, {"command", {"Co?"}}};
    ScreenText moved = room;
    moved[1].lines = {"Vychody: jih"};
    // These three carry the block name "screen", the one readScreenText gives a screen without
    // parts; only under it are added lines said alone.
    const ScreenText box{{"screen", {"zprava"}}};
    const ScreenText longer{{"screen", {"zprava", "dalsi"}}};
    const ScreenText other{{"screen", {"jina", "dalsi"}}};
    struct Case {
        const char* what;
        ScreenText before, now;
        std::vector<std::string> said;
    } cases[] = {
        {"unchanged", room, room, {}},
        {"one block", room, moved, {"Vychody: jih"}},
        {"another screen", room, box, {"zprava"}},
        {"back from it", box, room, {"les", "temny", "Vychody: sever", "Co?"}},
        {"the first", {}, room, {"les", "temny", "Vychody: sever", "Co?"}},
        {"a block fewer", room, ScreenText(room.begin(), room.begin() + 2), {"les", "temny", "Vychody: sever"}},
        {"to nothing", room, {}, {}},
        // Printed lines that came below: only they; a block of the game's said whole.
        {"lines added", box, longer, {"dalsi"}},
        {"a line changed", longer, other, {"jina", "dalsi"}},
        {"lines gone", longer, box, {"zprava"}},
        {"a part grew", ScreenText{{"items", {"Mas u sebe:"}}}, ScreenText{{"items", {"Mas u sebe:", "SIRKY"}}},
         {"Mas u sebe:", "SIRKY"}},
    };
    for (const Case& c : cases) EXPECT_EQ(changedLines(c.before, c.now), c.said) << c.what;
}

}  // namespace
}  // namespace zaldor
