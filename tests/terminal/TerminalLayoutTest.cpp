// The screen laid out into a terminal of fewer rows: a row of 25 that nobody reads left out,
// the 30 rows of the title's scenes drawn into 24 with their text kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ScreenModel.h"
#include "platforms/terminal/TerminalPicture.h"

namespace zaldor {
namespace {

// The characters of a row of the laid-out grid.
std::u32string rowText(const TerminalPicture& picture, int row) {
    std::u32string text;
    for (int column = 0; column < picture.columns(); ++column) text += picture.at(row, column).symbol;
    return text;
}

// The grid's rows that show text, as their first characters of text.
std::vector<char32_t> firstCharacters(const TerminalPicture& picture) {
    std::vector<char32_t> out;
    for (int row = 0; row < picture.rows(); ++row)
        for (int column = 0; column < picture.columns(); ++column)
            if (picture.at(row, column).text && picture.at(row, column).symbol != U' ') {
                out.push_back(picture.at(row, column).symbol);
                break;
            }
    return out;
}

// A screen of 25 rows with a letter of text in each row of `textRows` (row 1 'a', ...) on a
// box drawn around rows 2 to 23; the cursor stands at `cursorRow`.
ScreenModel boxedScreen(const std::vector<int>& textRows, int cursorRow) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    screen.drawBox(4, 14 + 6, 635, 23 * 14 + 6, 7);
    screen.setColour(15);
    for (int row : textRows) {
        screen.locate(row, 10);
        screen.printText(std::string(1, static_cast<char>('a' + row - 1)), false);
    }
    screen.locate(cursorRow, 12);
    return screen;
}

TEST(TerminalLayout, ATerminalOfTwentyFourRowsLeavesOutARowThatHoldsNoTextNorTheCursor) {
    struct Case {
        std::string what;
        std::vector<int> textRows;
        int cursorRow;
        int dropped;  // the screen's row (from 1) that is left out
    };
    std::vector<int> all;
    for (int row = 1; row <= 24; ++row) all.push_back(row);
    std::vector<int> allBut12 = all;
    allBut12.erase(allBut12.begin() + 11);
    allBut12.push_back(25);
    const Case cases[] = {
        // Row 25 below the box is one blank colour: it goes.
        {"the 25th row blank", {1, 3, 9}, 9, 25},
        // Text in row 25: of the box's empty rows, alike their neighbours, the lowest goes.
        {"text in the 25th row", {1, 3, 9, 25}, 9, 23},
        // The cursor's row stays, even where it is the least different.
        {"the cursor in the box's lowest empty row", {1, 3, 9, 25}, 23, 22},
        // Every row but one holds text: that one goes, wherever it is.
        {"text in all rows but the 12th", allBut12, 5, 12},
    };
    for (const Case& c : cases) {
        ScreenModel screen = boxedScreen(c.textRows, c.cursorRow);
        TerminalPicture full(Drawings::Symbols, false);
        full.update(screen);
        TerminalPicture picture(Drawings::Symbols, false);
        picture.update(screen, 24);
        ASSERT_EQ(picture.rows(), 24) << c.what;
        EXPECT_EQ(picture.rowsAvailable(), 24) << c.what;
        EXPECT_FALSE(picture.shownRow(c.dropped - 1).has_value()) << c.what;
        // Every other row shows as it is, in its order.
        for (int row = 0, shown = 0; row < 25; ++row) {
            if (row == c.dropped - 1) continue;
            EXPECT_EQ(picture.shownRow(row), shown) << c.what << ": row " << row + 1;
            EXPECT_EQ(rowText(picture, shown), rowText(full, row)) << c.what << ": row " << row + 1;
            ++shown;
        }
        // The line editor's row is where the terminal's cursor goes.
        EXPECT_TRUE(picture.shownRow(c.cursorRow - 1).has_value()) << c.what;
    }
}

TEST(TerminalLayout, EnoughRowsShowTheScreenAsItIsAndTooFewStillNeedTwentyFour) {
    ScreenModel screen = boxedScreen({1, 25}, 9);
    TerminalPicture picture(Drawings::Symbols, false);
    picture.update(screen, 30);
    EXPECT_EQ(picture.rows(), 25);
    EXPECT_EQ(picture.shownRow(24), 24);
    // Smaller than 24 rows: laid out for 24, which is what the terminal is asked for.
    picture.update(screen, 20);
    EXPECT_EQ(picture.rows(), TerminalPicture::minimumRows);
    picture.update(screen, 25);
    EXPECT_EQ(picture.rows(), 25);
}

TEST(TerminalLayout, TheTitlesThirtyRowsAreDrawnIntoTwentyFourWithTheirText) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x480);
    screen.setColour(3);
    screen.locate(28, 50);
    screen.printText("(c)1994", false);
    // A line of one pixel across the middle of the screen, and a filled block.
    screen.drawLine(0, 241, 639, 241, 12);
    screen.fillBox(0, 0, 79, 39, 6);
    TerminalPicture picture(Drawings::Symbols, false);
    picture.update(screen, 24);
    ASSERT_EQ(picture.rows(), 24);
    ASSERT_EQ(picture.columns(), 80);
    // Row 28 (from 1) holds the text: its middle, pixel row 440, is in terminal row 22.
    EXPECT_EQ(picture.shownRow(27), 22);
    EXPECT_EQ(rowText(picture, 22).substr(49, 7), U"(c)1994");
    EXPECT_EQ(picture.at(22, 49).foreground, screen.rgb(3));
    // The text's upper pixel rows fall into terminal row 21: the picture does not show them
    // there a second time.
    for (int column = 49; column < 56; ++column)
        EXPECT_EQ(picture.at(21, column), (TerminalCell{U' ', screen.rgb(0), screen.rgb(0), false})) << column;
    // The line in pixel row 241 is in terminal row 12 (rows 240 to 259): lit in each cell.
    for (int column = 0; column < 80; ++column) {
        const TerminalCell& cell = picture.at(12, column);
        EXPECT_NE(cell.symbol, U' ') << column;
        EXPECT_EQ(cell.foreground, screen.rgb(12)) << column;
        EXPECT_EQ(cell.background, screen.rgb(0)) << column;
    }
    // The block of 80 x 40 pixels: ten cells of two rows, blanks in its colour.
    EXPECT_EQ(picture.at(1, 9), (TerminalCell{U' ', screen.rgb(6), screen.rgb(6), false}));
    EXPECT_EQ(picture.at(2, 0).background, screen.rgb(0));
    // A change below the text's cells, in the same terminal row: it shows, and the text
    // stays over the picture.
    screen.drawLine(0, 455, 639, 455, 14);
    picture.update(screen, 24);
    EXPECT_EQ(rowText(picture, 22).substr(49, 7), U"(c)1994");
    EXPECT_EQ(picture.at(22, 0).foreground, screen.rgb(14));
    EXPECT_EQ(firstCharacters(picture), std::vector<char32_t>{U'('});
    // With room for 30 rows, the screen as it is again.
    picture.update(screen, 30);
    EXPECT_EQ(picture.rows(), 30);
    EXPECT_EQ(rowText(picture, 27).substr(49, 7), U"(c)1994");
    // What changed while the grid had its 30 rows shows when it has 24 again.
    screen.fillBox(600, 0, 639, 39, 9);
    picture.update(screen, 30);
    picture.update(screen, 24);
    EXPECT_EQ(picture.at(0, 77), (TerminalCell{U' ', screen.rgb(9), screen.rgb(9), false}));
}

}  // namespace
}  // namespace zaldor
