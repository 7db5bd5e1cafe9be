// The screen model as terminal cells: glyph cells as their characters, every other cell as
// block or sextant symbols in the cell's own colours; and the bytes of a frame.

#include <gtest/gtest.h>

#include <string>

#include "console/Font.h"
#include "console/ScreenModel.h"
#include "platforms/terminal/TerminalFrame.h"
#include "platforms/terminal/TerminalPicture.h"

namespace zaldor {
namespace {

// The index goes to the palette unchecked; the tests here stay within 0 to 15.
Rgb pc(int index) { return pcPalette()[static_cast<std::size_t>(index)]; }

// A blank counts as a drawing symbol too, so a test that wants something visible must also check
// that the symbol is not U' '.
bool isBlockOrSextant(char32_t c) {
    return c == U' ' || (c >= 0x2580 && c <= 0x259F) || (c >= 0x1FB00 && c <= 0x1FB3B);
}

// A screen in `mode` with `text` printed in `colour` at row 2, column 3.
ScreenModel screenWithText(ScreenMode mode, int colour, const std::string& text) {
    ScreenModel screen;
    // The mode is set before the printing because a change of mode leaves the screen blank. Rows
    // and columns of the screen count from 1 and those of the picture from 0, so the text starts
    // at picture.at(1, 2) where a character is one column wide.
    screen.setScreenMode(mode);
    screen.setColour(colour);
    screen.locate(2, 3);
    screen.printText(text, false);
    return screen;
}

TEST(TerminalPicture, TextPrintsAsItsCharactersInEveryModeCentredInItsGrid) {
    // cellColumns is the number of terminal columns one character takes. The 320 pixel mode has 40
    // characters in a row, so two columns each fill the same 80 as in the other modes.
    struct Mode {
        ScreenMode mode;
        int columns, rows, cellColumns, colour;
    };
    for (const Mode& m : {Mode{ScreenMode::Graphics640x350, 80, 25, 1, 14}, Mode{ScreenMode::Graphics640x480, 80, 30, 1, 10},
                          Mode{ScreenMode::Graphics320x200, 80, 25, 2, 3}}) {
        // Byte b3 is the vertical line of code page 437, which has to come out as U+2502 and not
        // as the Latin-1 character of that number.
        const ScreenModel screen = screenWithText(m.mode, m.colour, "Zk\xb3");
        TerminalPicture picture(Drawings::Symbols, false);
        picture.update(screen);
        const std::string what = modeName(m.mode);
        ASSERT_EQ(picture.columns(), m.columns) << what;
        ASSERT_EQ(picture.rows(), m.rows) << what;
        ASSERT_EQ(picture.cellColumns(), m.cellColumns) << what;
        const char32_t want[] = {U'Z', U'k', U'\u2502'};
        for (int i = 0; i < 3; ++i) {
            // For 'k' (i = 1) in the 320 pixel mode this is column (2 + 1) * 2 = 6, and its blank
            // right half is column 7.
            const TerminalCell& cell = picture.at(1, (2 + i) * m.cellColumns);
            EXPECT_EQ(cell.symbol, want[i]) << what << " character " << i;
            EXPECT_TRUE(cell.text) << what;
            EXPECT_EQ(cell.foreground, screen.rgb(m.colour)) << what;
            EXPECT_EQ(cell.background, screen.rgb(0)) << what;
            // The second column of a wide cell is a blank on the same ground.
            if (m.cellColumns == 2) {
                const TerminalCell& right = picture.at(1, (2 + i) * 2 + 1);
                EXPECT_EQ(right.symbol, U' ') << what;
                EXPECT_EQ(right.background, screen.rgb(0)) << what;
            }
        }
        // A cell that was never printed to still counts as text: a blank whose two colours are
        // both the background.
        EXPECT_EQ(picture.at(0, 0), (TerminalCell{U' ', screen.rgb(0), screen.rgb(0), true})) << what;
    }
}

TEST(TerminalPicture, AGlyphOnAColouredGroundKeepsBothColours) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    // The cell of row 1, column 1 in blue, then the glyph of "x" in yellow over it.
    screen.fillBox(0, 0, 7, 13, 1);
    // One byte stands for each of the 14 pixel rows, with the highest bit at the left: a byte of
    // 0x81 would plot x = 0 and x = 7. Only set bits are plotted, which leaves the blue of the box
    // as the ground.
    const std::uint8_t* rows = glyphRows('x', 14);
    ASSERT_NE(rows, nullptr);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x)
            if (rows[y] & (0x80 >> x)) screen.plot(x, y, 14);
    EXPECT_EQ(readGlyphCell(screen, 1, 1), (GlyphCell{'x', 14, 1}));
    // A cell of one colour is a blank on it.
    screen.fillBox(8, 0, 15, 13, 12);
    // With a single colour there is no telling foreground from background, so both are reported as
    // 12.
    EXPECT_EQ(readGlyphCell(screen, 1, 2), (GlyphCell{' ', 12, 12}));
    TerminalPicture picture(Drawings::Symbols, false);
    picture.update(screen);
    EXPECT_EQ(picture.at(0, 0), (TerminalCell{U'x', pc(14), pc(1), true}));
    EXPECT_EQ(picture.at(0, 1), (TerminalCell{U' ', pc(12), pc(12), true}));
}

TEST(TerminalPicture, CellsThatAreNoGlyphAreDrawnWithSymbolsInTheirOwnColours) {
    ScreenModel screen;
    // Cells are 8 x 14 pixels in this mode. The box below covers pixel rows 0 to 6, exactly the
    // upper half of the first cell. The third cell gets colour 4 on its left, 9 at the upper right
    // and 0 at the lower right: one more than a terminal cell can show.
    screen.setScreenMode(ScreenMode::Graphics640x350);
    // Row 1: a cell whose upper half is light red; a diagonal line; three colours.
    screen.fillBox(0, 0, 7, 6, 12);
    screen.drawLine(8, 0, 15, 13, 10);
    screen.fillBox(16, 0, 19, 13, 4);
    screen.fillBox(20, 0, 23, 6, 9);
    // These three checks secure the premise: if a cell were read as a glyph, the picture would
    // show it as text and the rest of the test would not reach the drawing symbols.
    EXPECT_FALSE(readGlyphCell(screen, 1, 1).has_value());
    EXPECT_FALSE(readGlyphCell(screen, 1, 2).has_value());
    EXPECT_FALSE(readGlyphCell(screen, 1, 3).has_value());

    TerminalPicture picture(Drawings::Symbols, false);
    picture.update(screen);
    const TerminalCell& half = picture.at(0, 0);
    EXPECT_FALSE(half.text);
    // The upper half block in light red on black, or the lower one the other way round.
    if (half.symbol == U'\u2580') {
        EXPECT_EQ(half.foreground, pc(12));
        EXPECT_EQ(half.background, pc(0));
    } else {
        EXPECT_EQ(half.symbol, U'\u2584');
        EXPECT_EQ(half.foreground, pc(0));
        EXPECT_EQ(half.background, pc(12));
    }
    for (int column : {1, 2}) {
        const TerminalCell& cell = picture.at(0, column);
        EXPECT_FALSE(cell.text) << column;
        EXPECT_TRUE(isBlockOrSextant(cell.symbol)) << column << ": U+" << std::hex << int(cell.symbol);
        EXPECT_NE(cell.symbol, U' ') << column;
    }
    // Every colour shown is one of the cell's own.
    const TerminalCell& line = picture.at(0, 1);
    // A blended colour would fail here: the two colours of a cell are picked from its pixels, not
    // averaged.
    for (Rgb c : {line.foreground, line.background}) EXPECT_TRUE(c == pc(10) || c == pc(0));
    const TerminalCell& three = picture.at(0, 2);
    for (Rgb c : {three.foreground, three.background}) EXPECT_TRUE(c == pc(4) || c == pc(9) || c == pc(0));

    // Without drawings the same cells are blank; the text stays.
    TerminalPicture textOnly(Drawings::None, false);
    // The same screen goes through a picture with Drawings::None, so the blanks below come from
    // that setting and not from the pixels.
    textOnly.update(screen);
    EXPECT_EQ(textOnly.at(0, 1).symbol, U' ');
    EXPECT_EQ(textOnly.at(0, 0).symbol, U' ');
}

TEST(TerminalPicture, ALaterUpdateShowsWhatChangedAndKeepsTheRest) {
    ScreenModel screen = screenWithText(ScreenMode::Graphics640x350, 15, "ab");
    TerminalPicture picture(Drawings::Symbols, false);
    picture.update(screen);
    // Taken as a copy, since a reference into the picture would show the new contents after the
    // update and the comparison would prove nothing.
    const TerminalCell a = picture.at(1, 2);
    screen.paintCell(2, 4, 'q', 13);
    picture.update(screen);
    EXPECT_EQ(picture.at(1, 2), a);
    EXPECT_EQ(picture.at(1, 3), (TerminalCell{U'q', pc(13), pc(0), true}));
    // Another mode: the whole grid anew.
    screen.setScreenMode(ScreenMode::Graphics640x480);
    // The grid grows from 25 to 30 rows, and the 'q' painted before must not survive in it.
    picture.update(screen);
    EXPECT_EQ(picture.rows(), 30);
    EXPECT_EQ(picture.at(1, 3).symbol, U' ');
}

TEST(TerminalFrame, TheColourDepthComesFromTheEnvironment) {
    struct Case {
        const char *noColor, *colorTerm, *term;
        ColourDepth want;
    };
    // The order of precedence: a non-empty noColor beats everything, while an empty one counts as
    // unset. Then "truecolor" or "24bit" in colorTerm decides, then a term with 256 colours.
    // Anything else, such as "yes", falls back to sixteen.
    for (const Case& c : {Case{nullptr, "truecolor", "xterm", ColourDepth::TrueColour},
                          Case{nullptr, "24bit", nullptr, ColourDepth::TrueColour},
                          Case{nullptr, nullptr, "xterm-256color", ColourDepth::Indexed256},
                          Case{nullptr, "yes", "screen", ColourDepth::Sixteen},
                          Case{nullptr, nullptr, nullptr, ColourDepth::Sixteen},
                          Case{"1", "truecolor", "xterm-256color", ColourDepth::None},
                          Case{"", "truecolor", nullptr, ColourDepth::TrueColour}})
        EXPECT_EQ(colourDepthFrom(c.noColor, c.colorTerm, c.term), c.want)
            << (c.noColor ? c.noColor : "-") << " " << (c.colorTerm ? c.colorTerm : "-") << " " << (c.term ? c.term : "-");
}

TEST(TerminalFrame, TheNearestColoursOfSmallerPalettes) {
    // Each palette colour must map to itself, so no two of the sixteen may be confused.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(nearestOf16(pc(i)), i);
    EXPECT_EQ(nearestOf16(Rgb{250, 240, 90}), 14);
    // The colour cube starts at 16 and counts 36 * red + 6 * green + blue in levels 0 to 5, so
    // white is 16 + 215 = 231. Level 1 is 95, the closest to 85, which makes light red 203. The
    // grey ramp starts at 232 with 8 and rises by 10: 128 is step 12, entry 244. None of these
    // results falls in 0 to 15, the entries that users commonly recolour.
    EXPECT_EQ(nearestOf256(Rgb{0, 0, 0}), 16);
    EXPECT_EQ(nearestOf256(Rgb{255, 255, 255}), 231);
    EXPECT_EQ(nearestOf256(Rgb{255, 85, 85}), 16 + 36 * 5 + 6 * 1 + 1);
    EXPECT_EQ(nearestOf256(Rgb{128, 128, 128}), 244);  // a grey of the ramp
}

TEST(TerminalFrame, OnlyWhatChangedIsWrittenAtItsCentredPlace) {
    ScreenModel screen = screenWithText(ScreenMode::Graphics640x350, 15, "ab");
    TerminalPicture picture(Drawings::Symbols, false);
    picture.update(screen);
    TerminalFrame frame(ColourDepth::TrueColour);
    // The 80 x 25 grid leaves margins of (100 - 80) / 2 = 10 columns and (30 - 25) / 2 = 2 rows,
    // rounded down.
    const TerminalSize size{100, 30};

    const std::string first = frame.frame(picture, size, std::nullopt);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(first.rfind("\x1b[0m\x1b[2J", 0), 0u) << "the first frame clears the terminal";
    // Row 2 of the grid is row 4 of a terminal of 100 x 30, column 1 its column 11.
    EXPECT_NE(first.find("\x1b[4;11H  \x1b[38;2;255;255;255;48;2;0;0;0mab"), std::string::npos);
    EXPECT_EQ(frame.frame(picture, size, std::nullopt), "") << "nothing changed, nothing written";

    screen.paintCell(2, 4, 'c', 12);
    picture.update(screen);
    // Screen column 4 is grid column 3, hence terminal column 10 + 3 + 1 = 14. The string is
    // compared whole, so rewriting the unchanged 'a' beside it would fail.
    EXPECT_EQ(frame.frame(picture, size, std::nullopt), "\x1b[4;14H\x1b[38;2;255;85;85;48;2;0;0;0mc");

    // The line editor's cursor is shown at its cell; afterwards hidden again.
    EXPECT_EQ(frame.frame(picture, size, std::pair{1, 4}), "\x1b[4;15H\x1b[?25h");
    // The cursor is remembered like the cells: the same place again writes nothing.
    EXPECT_EQ(frame.frame(picture, size, std::pair{1, 4}), "");
    EXPECT_EQ(frame.frame(picture, size, std::nullopt), "\x1b[?25l");

    // Another size: everything again, centred anew.
    const std::string resized = frame.frame(picture, TerminalSize{80, 25}, std::nullopt);
    // A new size makes the remembered contents useless, because every cell may have moved, so the
    // frame starts with a clear as the first one did.
    EXPECT_EQ(resized.rfind("\x1b[0m\x1b[2J", 0), 0u);
    EXPECT_NE(resized.find("\x1b[2;1H  \x1b[38;2;255;255;255;48;2;0;0;0ma\x1b[38;2;255;85;85;48;2;0;0;0mc"), std::string::npos);
}

TEST(TerminalFrame, SixteenColoursAndNoColours) {
    ScreenModel screen = screenWithText(ScreenMode::Graphics640x350, 4, "r");
    screen.paintCell(2, 4, 'b', 9);
    TerminalPicture picture(Drawings::Symbols, false);
    picture.update(screen);
    TerminalFrame sixteen(ColourDepth::Sixteen);
    // The palette and SGR order their colours differently: red is 4 here but 1 in SGR, giving 30 +
    // 1 = 31. Light blue is 9, the bright form of 1, and blue is 4 in SGR, giving 90 + 4 = 94.
    const std::string out = sixteen.frame(picture, TerminalSize{80, 25}, std::nullopt);
    EXPECT_NE(out.find("\x1b[31;40mr"), std::string::npos) << "red is SGR 31";
    EXPECT_NE(out.find("\x1b[94;40mb"), std::string::npos) << "light blue is SGR 94";
    TerminalFrame none(ColourDepth::None);
    const std::string plain = none.frame(picture, TerminalSize{80, 25}, std::nullopt);
    // The letters have different colours on the screen. Finding them side by side shows that no
    // colour sequence was put between them.
    EXPECT_NE(plain.find("rb"), std::string::npos);
    // Cursor moves cannot trip these searches: with 25 rows, none starts with row 31, 38 or 94.
    EXPECT_EQ(plain.find("38;"), std::string::npos);
    EXPECT_EQ(plain.find("31;"), std::string::npos);
    EXPECT_EQ(plain.find("94;"), std::string::npos);
}

TEST(TerminalFrame, TooSmallATerminalIsAskedForTheSizeNeeded) {
    TerminalFrame frame(ColourDepth::TrueColour);
    // The size needed comes first, the actual one second. The message has 49 characters, so in 60
    // columns it starts at (60 - 49) / 2 + 1 = 6, and 20 rows put it in row 10.
    const std::string out = frame.tooSmall(TerminalSize{80, 25}, TerminalSize{60, 20});
    EXPECT_NE(out.find("The game needs 80 x 25 (this terminal is 60 x 20)"), std::string::npos);
    EXPECT_NE(out.find("\x1b[10;6H"), std::string::npos) << "in the middle row, centred";
    EXPECT_FALSE(frame.valid());
    // Twelve columns cannot hold the sentence, but the size needed must still be readable in them.
    const std::string narrow = frame.tooSmall(TerminalSize{80, 25}, TerminalSize{12, 3});
    EXPECT_NE(narrow.find("80 x 25"), std::string::npos);
}

}  // namespace
}  // namespace zaldor
