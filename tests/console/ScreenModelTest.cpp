/*
 * Draws into a ScreenModel, reads the screen back as colour indices and compares it with exact
 * pixel sets, counts worked out by hand, or a second screen drawn another way. Mode comes first: a
 * helper makes a screen and switches it, because colour ranges, cell height and the text grid
 * depend on the mode. Beside the pixels, the tests follow the state that one call leaves for the
 * next: the text cursor and colour, the pen's place and colour, and the generation counter. Fills
 * are checked against a plain breadth-first search, circles and arcs against mirrored points or a
 * full circle.
 */
#include "console/ScreenModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <numbers>
#include <queue>
#include <random>
#include <set>
#include <utility>

#include "console/Font.h"

namespace zaldor {
namespace {

using Point = std::pair<int, int>;
using Points = std::set<Point>;

constexpr double pi = std::numbers::pi;

// Returns a set, so the order of drawing and pixels painted twice make no difference when two
// results are compared. A colour that is nowhere on the screen gives an empty set.
Points pixelsOf(const ScreenModel& s, int colour) {
    Points found;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) == colour) found.insert({x, y});
    return found;
}

int countOf(const ScreenModel& s, int colour) { return static_cast<int>(pixelsOf(s, colour).size()); }

// A new model is already in text mode, so asking for a graphics mode here is a real change of mode
// and gives a black screen with that mode's defaults.
ScreenModel screenIn(ScreenMode mode) {
    ScreenModel s;
    s.setScreenMode(mode);
    return s;
}

// The cell shows the code's glyph in the colour and colour 0 elsewhere.
void expectCell(const ScreenModel& s, int row, int column, std::uint8_t code, int colour) {
    const int h = s.info().cellHeight;
    const std::uint8_t* glyph = glyphRows(code, h);
    // A fatal assertion leaves this helper before the null pointer is read. It does not end the
    // calling test, which goes on with its next line.
    ASSERT_NE(glyph, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 8; ++x) {
            // The highest bit is the leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01, so a
            // glyph row of 0x81 lights the two outer pixels of the cell.
            const int expected = (glyph[y] & (0x80 >> x)) ? colour : 0;
            // Rows and columns count from 1 but pixels from 0. With cells 14 high, row 8 and
            // column 27 start at pixel (208, 98).
            ASSERT_EQ(s.pixel(8 * (column - 1) + x, h * (row - 1) + y), expected)
                << "cell " << row << "," << column << " pixel " << x << "," << y;
        }
}

// A cell that was never written passes too, so a test that wants to see spaces being painted has
// to fill the screen with another colour first.
void expectBlankCell(const ScreenModel& s, int row, int column) {
    const int h = s.info().cellHeight;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(s.pixel(8 * (column - 1) + x, h * (row - 1) + y), 0);
}

// The whole message must match. An exception that is not a ConsoleError is not caught here and
// reaches the test framework as a failure.
void expectError(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        // Reached only when the call returns normally; without it, a missing error would pass
        // unnoticed.
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const ConsoleError& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// --- Modes and colours ----------------------------------------------------------------

TEST(ScreenModes, TextGridCoversTheScreenInEveryMode) {
    for (ScreenMode mode : {ScreenMode::Text, ScreenMode::Graphics640x350, ScreenMode::Graphics640x480,
                            ScreenMode::Graphics320x200}) {
        const ModeInfo& m = modeInfo(mode);
        // The cells must tile the screen with nothing left over: 640x480 has 30 rows, so each is
        // 16 pixels high, and 640x350 with cells of 14 has 25.
        EXPECT_EQ(m.columns * m.cellWidth, m.width) << modeName(mode);
        EXPECT_EQ(m.rows * m.cellHeight, m.height) << modeName(mode);
        ScreenModel s = screenIn(mode);
        EXPECT_EQ(s.pixels().size(), static_cast<std::size_t>(m.width * m.height));
    }
    EXPECT_STREQ(modeName(ScreenMode::Graphics320x200), "Graphics320x200");
    EXPECT_EQ(modeInfo(ScreenMode::Graphics640x480).rows, 30);
    EXPECT_EQ(modeInfo(ScreenMode::Graphics640x350).cellHeight, 14);
}

TEST(ScreenModes, StartsAsTheTextConsole) {
    ScreenModel s;
    EXPECT_EQ(s.mode(), ScreenMode::Text);
    EXPECT_EQ(s.textColour(), 7);
    EXPECT_EQ(s.width() * s.height(), static_cast<int>(s.pixels().size()));
}

TEST(ScreenModes, SettingTheShownModeKeepsEverything) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    s.fillBox(10, 10, 50, 50, 4);
    s.setColour(2);
    s.locate(5, 7);
    s.setPixel(3, 4, 9);
    // Taken after all the changes above, so an equal value later means that setting the same mode
    // again counted as no change at all.
    const auto before = s.generation();
    s.setScreenMode(ScreenMode::Graphics640x350);
    EXPECT_EQ(s.generation(), before);
    // Both corners belong to the box, so 10 to 50 is 41 pixels each way.
    EXPECT_EQ(countOf(s, 4), 41 * 41);
    EXPECT_EQ(s.textColour(), 2);
    EXPECT_EQ(s.cursorRow(), 5);
    EXPECT_EQ(s.cursorColumn(), 7);
    // The pen has the 9 given to setPixel while the text colour is still 2: the two are kept
    // apart.
    EXPECT_EQ(s.penColour(), 9);
}

TEST(ScreenModes, AnotherModeAndBackGivesABlackScreenAndDefaults) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    s.fillBox(10, 10, 50, 50, 4);
    s.setColour(2);
    s.locate(5, 7);
    s.setScreenMode(ScreenMode::Graphics320x200);
    // In this mode setColour changes the background and not the text colour, so both colours read
    // next are still the default 3.
    s.setColour(1);
    EXPECT_EQ(s.textColour(), 3);
    EXPECT_EQ(s.penColour(), 3);
    s.setScreenMode(ScreenMode::Graphics640x350);
    EXPECT_EQ(countOf(s, 0), 640 * 350);
    EXPECT_EQ(s.textColour(), 15);
    EXPECT_EQ(s.penColour(), 15);
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);
    // Going back to the four-colour mode shows that the background 1 chosen there earlier was not
    // remembered.
    s.setScreenMode(ScreenMode::Graphics320x200);
    EXPECT_EQ(s.background(), 0);  // the background is black again
    EXPECT_EQ(s.rgb(0), (Rgb{0, 0, 0}));
}

TEST(ScreenModes, PalettesPerMode) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    EXPECT_EQ(s.rgb(6), (Rgb{170, 85, 0}));
    EXPECT_EQ(s.rgb(8), (Rgb{85, 85, 85}));
    EXPECT_EQ(s.rgb(15), (Rgb{255, 255, 255}));
    EXPECT_EQ(pcPalette()[9], (Rgb{85, 85, 255}));
    s.setScreenMode(ScreenMode::Graphics320x200);
    EXPECT_EQ(s.rgb(1), pcPalette()[11]);
    EXPECT_EQ(s.rgb(2), pcPalette()[13]);
    EXPECT_EQ(s.rgb(3), pcPalette()[15]);
    // This mode has the indices 0 to 3, so 4 is refused even though the sixteen-colour modes
    // accept it.
    EXPECT_THROW(s.rgb(4), ConsoleError);
}

TEST(ScreenModes, FourColourBackgroundRecoloursWithoutRepainting) {
    ScreenModel s = screenIn(ScreenMode::Graphics320x200);
    s.setColour(0);
    s.printText("W", false);
    EXPECT_EQ(s.textColour(), 3);
    expectCell(s, 1, 1, 'W', 3);
    EXPECT_EQ(s.rgb(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(s.rgb(3), (Rgb{255, 255, 255}));
    // The generation has to grow below even though no pixel index changes, because the same
    // indices now stand for a different picture.
    const auto before = s.generation();
    s.setColour(1);
    EXPECT_GT(s.generation(), before);
    EXPECT_EQ(s.rgb(0), (Rgb{0, 0, 170}));
    expectCell(s, 1, 1, 'W', 3);  // the pixels keep their indices
    EXPECT_EQ(s.textColour(), 3);
}

// --- Text ---------------------------------------------------------------------------------

TEST(ScreenText, LetterPaintsItsWholeCell) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    // The area is filled beforehand so that the glyph's unlit pixels are seen to be painted with
    // 0. It reaches past the first cell, to show that the neighbours keep their 4.
    s.fillBox(0, 0, 30, 30, 4);
    s.printText("U", false);
    expectCell(s, 1, 1, 'U', 15);
    EXPECT_EQ(s.pixel(8, 0), 4);   // the next cell is untouched
    EXPECT_EQ(s.pixel(0, 14), 4);  // and so is the row below
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 2);
}

TEST(ScreenText, SpacesBetweenWordsAndLineEnd) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    // On a white screen a blank cell can only come from printSpaces painting it. Had the spaces
    // merely moved the cursor, the three cells would still be 15.
    s.fillBox(0, 0, 639, 349, 15);
    s.setColour(12);
    s.locate(8, 27);
    s.printText("Pro", false);
    s.printSpaces(3);
    s.printText("Prozkoumej", true);
    expectCell(s, 8, 27, 'P', 12);
    for (int column = 30; column <= 32; ++column) expectBlankCell(s, 8, column);
    expectCell(s, 8, 33, 'P', 12);
    expectCell(s, 8, 42, 'j', 12);
    // This is the first pixel of column 43, right after the last letter. It is still 15, so the
    // line end does not clear the rest of the row.
    EXPECT_EQ(s.pixel(8 * 42, 7 * 14), 15);
    EXPECT_EQ(s.cursorRow(), 9);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(ScreenText, EmptyTextOnlyMovesWithLineEnd) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    s.locate(3, 10);
    // Empty text without a line end must count as no change, so the generation is compared as well
    // as the cursor.
    const auto before = s.generation();
    s.printText("", false);
    EXPECT_EQ(s.generation(), before);
    EXPECT_EQ(s.cursorColumn(), 10);
    s.printText("", true);
    EXPECT_EQ(s.cursorRow(), 4);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(ScreenText, WrapsAfterTheLastColumn) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    // Starting in column 79 of 80, 'a' and 'b' fill the row and 'c' wraps to column 1 of the next,
    // which leaves the cursor in column 2.
    s.locate(2, 79);
    s.printText("abc", false);
    expectCell(s, 2, 80, 'b', 15);
    expectCell(s, 3, 1, 'c', 15);
    EXPECT_EQ(s.cursorRow(), 3);
    EXPECT_EQ(s.cursorColumn(), 2);
    // A text that ends in the last column with a line end goes to the next row, not two.
    s.locate(5, 79);
    s.printText("xy", true);
    EXPECT_EQ(s.cursorRow(), 6);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(ScreenText, LineEndOnTheLastRowScrollsUp) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    // Row 25 is the last row of this mode. The line end moves the picture up by one cell, so the
    // letter is found in row 24 and the cursor stays in row 25.
    s.locate(25, 1);
    s.printText("A", true);
    EXPECT_EQ(s.cursorRow(), 25);
    EXPECT_EQ(s.cursorColumn(), 1);
    expectCell(s, 24, 1, 'A', 15);
    expectBlankCell(s, 25, 1);
}

TEST(ScreenText, SpacesAreTakenModuloTheColumns) {
    ScreenModel s = screenIn(ScreenMode::Graphics320x200);
    s.locate(1, 5);
    // There are 40 columns: 42 spaces leave a remainder of 2 and move the cursor from 5 to 7, and
    // 40 spaces leave 0 and do not move it.
    s.printSpaces(42);
    EXPECT_EQ(s.cursorColumn(), 7);
    s.printSpaces(40);
    EXPECT_EQ(s.cursorColumn(), 7);
}

// --- Lines, boxes and pixels --------------------------------------------------------------

TEST(ScreenShapes, StraightLinesAreExact) {
    struct Case {
        int x1, y1, x2, y2;
        Points expected;
    };
    // The last case fixes how ties round: the exact y is 0.5 at x = 1 and 1.5 at x = 3, and the
    // pixels expected there are 1 and 2.
    const Case cases[] = {
        {10, 5, 14, 5, {{10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}}},
        {7, 9, 7, 6, {{7, 6}, {7, 7}, {7, 8}, {7, 9}}},
        {20, 20, 23, 17, {{20, 20}, {21, 19}, {22, 18}, {23, 17}}},
        {5, 5, 2, 8, {{5, 5}, {4, 6}, {3, 7}, {2, 8}}},
        {3, 3, 3, 3, {{3, 3}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    };
    for (const Case& c : cases) {
        ScreenModel s = screenIn(ScreenMode::Graphics640x350);
        s.drawLine(c.x1, c.y1, c.x2, c.y2, 5);
        EXPECT_EQ(pixelsOf(s, 5), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        // The pen stops at the second point as it was given, even where the line runs leftwards or
        // upwards.
        EXPECT_EQ(s.penX(), c.x2);
        EXPECT_EQ(s.penY(), c.y2);
        EXPECT_EQ(s.penColour(), 5);
    }
}

// Clipped lines keep the pixels the whole line would have: one per step of the longer axis,
// each within half a pixel of the exact line.
TEST(ScreenShapes, ClippedLinesFollowTheExactLine) {
    struct Case {
        // Wider than int because the tests below subtract the ends: INT_MAX - INT_MIN is
        // 4294967295, which an int cannot hold.
        long long x1, y1, x2, y2;
    };
    const Case cases[] = {
        {-1000, 100, 1639, 200}, {300, -5000, 200, 9000}, {INT_MIN, 17, INT_MAX, 300},
        {INT_MAX, INT_MIN, INT_MIN, INT_MAX}, {-7, -3, 700, 400},
    };
    for (const Case& c : cases) {
        ScreenModel s = screenIn(ScreenMode::Graphics640x350);
        s.drawLine(static_cast<int>(c.x1), static_cast<int>(c.y1), static_cast<int>(c.x2),
                   static_cast<int>(c.y2), 2);
        const Points drawn = pixelsOf(s, 2);
        const long long dx = c.x2 - c.x1, dy = c.y2 - c.y1;
        // The longer axis takes one pixel per step. When both are equal, as in the case with all
        // four extremes, x is used.
        const bool alongX = std::llabs(dx) >= std::llabs(dy);
        // Holds the steps already seen along the longer axis. A second pixel on the same step
        // makes the insert fail, so the line cannot be two pixels thick there.
        std::set<int> majors;
        for (auto [x, y] : drawn) {
            const double t = alongX ? static_cast<double>(x - c.x1) / static_cast<double>(dx)
                                    : static_cast<double>(y - c.y1) / static_cast<double>(dy);
            const double exact = alongX ? static_cast<double>(c.y1) + t * static_cast<double>(dy)
                                        : static_cast<double>(c.x1) + t * static_cast<double>(dx);
            // Rounding to the nearest pixel is off by at most 0.5; the small extra allows for
            // error in the double arithmetic.
            EXPECT_LE(std::fabs((alongX ? y : x) - exact), 0.5 + 1e-6) << x << "," << y;
            EXPECT_TRUE(majors.insert(alongX ? x : y).second);
        }
        // Every on-screen column (or row) of the line has its pixel.
        int expectedCount = 0;
        const int limit = alongX ? 640 : 350;
        for (int a = 0; a < limit; ++a) {
            const double t = alongX ? static_cast<double>(a - c.x1) / static_cast<double>(dx)
                                    : static_cast<double>(a - c.y1) / static_cast<double>(dy);
            // Columns or rows before the start or after the end of the line need no pixel. The
            // line from (-7, -3) to (700, 400), for one, covers every column.
            if (t < 0 || t > 1) continue;
            const double b = alongX ? static_cast<double>(c.y1) + t * static_cast<double>(dy)
                                    : static_cast<double>(c.x1) + t * static_cast<double>(dx);
            // An exact position between -0.5 and 349.5 rounds to a row from 0 to 349, so this
            // counts the steps whose pixel is on the screen; for columns the upper limit is 639.5.
            if (b > -0.5 && b < (alongX ? 350 : 640) - 0.5) ++expectedCount;
        }
        // One pixel of difference is allowed, since a position close to half a pixel outside the
        // edge may round either way.
        EXPECT_NEAR(static_cast<int>(drawn.size()), expectedCount, 1) << c.x1 << "," << c.y1;
    }
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    // Both differences are as large as int coordinates allow, and the line still has to pass
    // exactly through (i, i). It leaves the screen at the bottom, after 350 pixels.
    s.drawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3);
    Points diagonal;
    for (int i = 0; i < 350; ++i) diagonal.insert({i, i});
    EXPECT_EQ(pixelsOf(s, 3), diagonal);
}

TEST(ScreenShapes, FillBoxTakesCornersInEitherOrder) {
    ScreenModel reference = screenIn(ScreenMode::Graphics640x350);
    reference.fillBox(585, 310, 620, 315, 15);
    EXPECT_EQ(countOf(reference, 15), 36 * 6);
    // The same box from its three other pairs of opposite corners, so each axis is given reversed
    // alone and both together.
    const int corners[][4] = {{585, 315, 620, 310}, {620, 310, 585, 315}, {620, 315, 585, 310}};
    for (const auto& c : corners) {
        ScreenModel s = screenIn(ScreenMode::Graphics640x350);
        s.fillBox(c[0], c[1], c[2], c[3], 15);
        EXPECT_EQ(s.pixels(), reference.pixels());
        // The corners are not swapped for the pen: it ends at the second corner as given,
        // whichever corner of the box that is.
        EXPECT_EQ(s.penX(), c[2]);
        EXPECT_EQ(s.penY(), c[3]);
    }
}

TEST(ScreenShapes, BoxesClipAtTheEdges) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    // The width of this box does not fit an int, yet the result must be exactly the full screen.
    s.fillBox(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 6);
    EXPECT_EQ(countOf(s, 6), 640 * 350);
    s.fillBox(600, 340, 1000, 1000, 1);
    EXPECT_EQ(countOf(s, 1), 40 * 10);
    s.drawBox(-10, -10, 10, 10, 2);  // only the right and bottom edges are on the screen
    // The right edge shows y 0 to 10 and the bottom edge x 0 to 10, 11 pixels each. They share the
    // corner (10, 10), which leaves 21.
    EXPECT_EQ(countOf(s, 2), 11 + 11 - 1);
}

TEST(ScreenShapes, DrawBoxIsTheOutline) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    s.drawBox(30, 20, 10, 40, 8);
    // The box is 21 by 21. Two full sides have 21 pixels and the other two have 19, as the corners
    // are already counted.
    EXPECT_EQ(countOf(s, 8), 2 * 21 + 2 * 19);
    EXPECT_EQ(s.pixel(10, 20), 8);
    EXPECT_EQ(s.pixel(30, 40), 8);
    EXPECT_EQ(s.pixel(20, 30), 0);
    EXPECT_EQ(s.penX(), 10);
    EXPECT_EQ(s.penY(), 40);
}

TEST(ScreenShapes, SetPixelMovesThePen) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    s.setColour(3);
    // Without a colour argument the pixel takes the text colour, and that becomes the pen's colour
    // too.
    s.setPixel(5, 6);
    EXPECT_EQ(s.pixel(5, 6), 3);
    EXPECT_EQ(s.penColour(), 3);
    s.setPixel(7, 8, 12);
    EXPECT_EQ(s.pixel(7, 8), 12);
    EXPECT_EQ(s.penColour(), 12);
    s.setColour(9);
    EXPECT_EQ(s.penColour(), 12);  // the text colour leaves the pen alone
    // A point off the screen paints nothing, but the pen still goes there, unclipped.
    s.setPixel(-40, 1000, 4);
    EXPECT_EQ(s.penX(), -40);
    EXPECT_EQ(s.penY(), 1000);
    EXPECT_EQ(countOf(s, 4), 0);
}

// --- Flood fill ------------------------------------------------------------------------------

TEST(ScreenFill, SeedOnTheBorderOrOffTheScreenChangesNothing) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    s.drawBox(100, 100, 200, 150, 4);
    const auto picture = s.pixels();
    // The seed is on the left edge of the box, which has the border colour, so there is nothing to
    // fill.
    s.floodFill(100, 120, 4, 4);
    EXPECT_EQ(s.pixels(), picture);
    // Puts the pen in a known place and colour, to show that the two fills off the screen leave it
    // alone. The pixel is set back to 0 before the pictures are compared.
    s.setPixel(1, 2, 9);
    s.floodFill(-1, 20, 4, 4);
    s.floodFill(20, 350, 4, 4);
    EXPECT_EQ(s.penX(), 1);
    EXPECT_EQ(s.penColour(), 9);
    s.setPixel(1, 2, 0);
    EXPECT_EQ(s.pixels(), picture);
}

TEST(ScreenFill, ClosedOutlineHoldsTheFill) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    s.drawBox(100, 100, 200, 150, 4);
    s.fillBox(120, 110, 130, 120, 9);  // other colours inside are painted over
    s.floodFill(150, 120, 4, 4);
    // 100 to 200 by 100 to 150 is 101 by 51 pixels. Paint and border are both 4, so the outline
    // counts along with the inside.
    EXPECT_EQ(countOf(s, 4), 101 * 51);
    EXPECT_EQ(countOf(s, 9), 0);
    EXPECT_EQ(s.pixel(99, 120), 0);
    EXPECT_EQ(s.penX(), 150);
    EXPECT_EQ(s.penY(), 120);
    EXPECT_EQ(s.penColour(), 4);
}

TEST(ScreenFill, DiagonalOutlineHoldsAndAGapLeaks) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    s.setPixel(300, 200, 12);
    // The pen starts at the left corner (300, 200); e, f, g and h go up right, down right, down
    // left and up left, back to the start. The diamond's centre is the seed, (340, 200).
    s.drawTurtle("e40f40g40h40");
    s.floodFill(340, 200, 12, 12);
    EXPECT_EQ(s.pixel(300, 199), 0);  // just outside the corner
    EXPECT_EQ(s.pixel(319, 179), 0);  // just outside an edge
    // 2 * 40^2 + 2 * 40 + 1 pixels make a diamond of radius 40, edges included.
    EXPECT_EQ(countOf(s, 12), 2 * 40 * 40 + 2 * 40 + 1);

    ScreenModel leaky = screenIn(ScreenMode::Graphics640x350);
    leaky.drawBox(100, 100, 200, 150, 4);
    // Opens one pixel in the right side of the box. That is enough for the fill to get out and
    // cover the whole screen.
    leaky.plot(200, 125, 0);
    leaky.floodFill(150, 120, 4, 4);
    EXPECT_EQ(countOf(leaky, 0), 0);
}

TEST(ScreenFill, PaintDifferentFromBorderPaintsOverItself) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    s.drawBox(10, 10, 40, 40, 2);
    // The line cuts the inside in two and already has the paint colour. A fill that took painted
    // pixels for finished ground would stop at it and leave the lower half black.
    s.drawLine(11, 25, 39, 25, 5);  // a line of the paint colour across the inside
    s.floodFill(20, 20, 5, 2);
    EXPECT_EQ(countOf(s, 5), 29 * 29);
    // Each side is 31 pixels long. Four sides less the four shared corners make 120, so the border
    // itself was not painted.
    EXPECT_EQ(countOf(s, 2), 4 * 30);
    EXPECT_EQ(s.pixel(0, 0), 0);
}

// A fill is the set of pixels reached in four directions without crossing the border.
Points referenceFill(const ScreenModel& s, int x, int y, int border) {
    Points reached;
    if (s.pixel(x, y) == border) return reached;
    std::queue<Point> queue;
    queue.push({x, y});
    reached.insert({x, y});
    while (!queue.empty()) {
        auto [cx, cy] = queue.front();
        queue.pop();
        const Point next[] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
        for (auto [nx, ny] : next) {
            // Tested before the colour is read, so pixel() is asked only about places on the
            // screen.
            if (nx < 0 || ny < 0 || nx >= s.width() || ny >= s.height()) continue;
            if (s.pixel(nx, ny) == border || reached.count({nx, ny})) continue;
            // Marked when queued, not when taken out. Otherwise a pixel with several reached
            // neighbours would enter the queue more than once.
            reached.insert({nx, ny});
            queue.push({nx, ny});
        }
    }
    return reached;
}

TEST(ScreenFill, MatchesFourConnectedReachOnAMaze) {
    // The fixed seed repeats the same pictures on every run with the same library, so a failing
    // round can be run again.
    std::mt19937 random(7);
    for (int round = 0; round < 6; ++round) {
        ScreenModel s = screenIn(ScreenMode::Graphics320x200);
        // The ranges reach 20 pixels past each side of the screen, so clipped lines form part of
        // the maze.
        std::uniform_int_distribution<int> xs(-20, 340), ys(-20, 220), colours(1, 3);
        for (int i = 0; i < 60; ++i) s.drawLine(xs(random), ys(random), xs(random), ys(random), colours(random));
        for (int i = 0; i < 8; ++i) {
            const int cx = xs(random), cy = ys(random);
            s.drawCircle(cx, cy, 5 + i * 3, 1);
        }
        // Even rounds paint in the border's own colour, where painted pixels look like border; odd
        // rounds use a different one.
        const int paint = round % 2 ? 2 : 1;
        const int border = 1;
        // Begins at the centre of the screen and is moved right off the border by the loop below,
        // since a seed on the border would fill nothing.
        int seedX = 160, seedY = 100;
        while (s.pixel(seedX, seedY) == border) ++seedX;
        const Points expected = referenceFill(s, seedX, seedY, border);
        // The fill works on a copy; the original still has the colours expected at the pixels that
        // are not reached.
        ScreenModel filled = s;
        filled.floodFill(seedX, seedY, paint, border);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const int want = expected.count({x, y}) ? paint : s.pixel(x, y);
                ASSERT_EQ(filled.pixel(x, y), want) << "round " << round << " at " << x << "," << y;
            }
    }
}

// Pictures of upright strokes and boxes, whose rows repeat: the fill reaches a repeated run
// in every row alike, through gaps that open for a few rows, from a seed in any row of a
// stretch of alike rows, and leaves alone the parts of those rows that it does not reach.
TEST(ScreenFill, MatchesFourConnectedReachOnRepeatedRows) {
    const auto comb = [](ScreenModel& s) {
        // Strokes at 4, 12, 20 and so on leave the bottom eight rows open, those at 8, 16, 24 the
        // top eight. The free space is thus one winding path across the screen, and the fill has
        // to turn at each stroke.
        for (int x = 4; x < 320; x += 4) s.drawLine(x, x % 8 ? 0 : 8, x, x % 8 ? 191 : 199, 1);
    };
    const auto leakyBox = [](ScreenModel& s) {
        s.drawBox(40, 20, 120, 180, 1);
        s.drawLine(120, 90, 120, 93, 0);  // a gap of four rows in the right side
        s.drawBox(200, 50, 260, 150, 1);  // a box beside it, in the same rows
    };
    const auto nestedBoxes = [](ScreenModel& s) {
        s.drawBox(10, 10, 300, 190, 1);
        s.drawBox(100, 60, 200, 140, 1);
        s.fillBox(120, 70, 130, 130, 2);  // the paint's own colour inside, in some rows only
        // Colour 3 is not the border, so a fill of the inner box must go through this stroke and
        // paint it over.
        s.drawLine(150, 61, 150, 139, 3);
    };
    struct Case {
        const char* name;
        std::function<void(ScreenModel&)> draw;
        int x, y, paint;
    };
    const Case cases[] = {
        {"comb, marked", comb, 1, 100, 2},
        {"comb, paint closes", comb, 1, 100, 1},
        {"comb from its last row", comb, 318, 199, 2},
        {"comb from its first row", comb, 6, 0, 3},
        {"leaky box", leakyBox, 60, 30, 2},
        {"leaky box, paint closes", leakyBox, 60, 170, 1},
        {"inside the box beside it", leakyBox, 230, 100, 3},
        {"inner box", nestedBoxes, 110, 100, 2},
        {"between the boxes", nestedBoxes, 50, 100, 1},
        {"outside both", nestedBoxes, 5, 100, 3},
    };
    for (const Case& c : cases) {
        ScreenModel s = screenIn(ScreenMode::Graphics320x200);
        c.draw(s);
        const int border = 1;
        const Points expected = referenceFill(s, c.x, c.y, border);
        // An empty set would mean a seed on the border, and the case would then check only that
        // nothing changed.
        ASSERT_FALSE(expected.empty()) << c.name;
        ScreenModel filled = s;
        filled.floodFill(c.x, c.y, c.paint, border);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const int want = expected.count({x, y}) ? c.paint : s.pixel(x, y);
                ASSERT_EQ(filled.pixel(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

// --- Circles and arcs --------------------------------------------------------------------------

Points symmetric(int x, int y, std::initializer_list<Point> octant) {
    // Mirrors every point in both axes and across the diagonal. Repeats vanish in the set: (0, 5)
    // gives four points, (1, 5) gives eight, and (4, 3) adds nothing to (3, 4), so radius 5 has 28
    // pixels.
    Points all;
    for (auto [px, py] : octant)
        for (auto [a, b] : {Point{px, py}, Point{py, px}})
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) all.insert({x + sx * a, y + sy * b});
    return all;
}

TEST(ScreenCircles, MidpointPixels) {
    struct Case {
        int radius;
        Points expected;
    };
    const Case cases[] = {
        {5, symmetric(100, 100, {{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 3}})},
        {1, {{99, 100}, {101, 100}, {100, 99}, {100, 101}}},
        {0, {{100, 100}}},
    };
    for (const Case& c : cases) {
        ScreenModel s = screenIn(ScreenMode::Graphics640x480);
        s.drawCircle(100, 100, c.radius, 6);
        EXPECT_EQ(pixelsOf(s, 6), c.expected) << "radius " << c.radius;
        // The pen ends at the centre, not on the circle.
        EXPECT_EQ(s.penX(), 100);
        EXPECT_EQ(s.penY(), 100);
        EXPECT_EQ(s.penColour(), 6);
    }
    EXPECT_EQ(roundHalfEven(0.67, "drawCircle"), 1);
}

TEST(ScreenCircles, CircleClipsAtTheEdges) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    s.drawCircle(0, 0, 10, 2);
    // Adding the radius to this centre would leave the range of int. Nothing of the circle is on
    // the screen, so every pixel found below must belong to the first one.
    s.drawCircle(INT_MAX, INT_MIN, 32767, 2);
    for (auto [x, y] : pixelsOf(s, 2)) EXPECT_TRUE(x <= 10 && y <= 10);
    EXPECT_EQ(s.pixel(10, 0), 2);
    EXPECT_EQ(s.pixel(0, 10), 2);
}

TEST(ScreenCircles, UpperHalfArc) {
    ScreenModel full = screenIn(ScreenMode::Graphics640x480);
    full.drawCircle(270, 380, 80, 6);
    // Screen y grows downwards, so the upper half has y up to 380. Angles start at the right and
    // turn through the top: 0 is (350, 380), a quarter turn (270, 300), a half turn (190, 380).
    Points upper;
    for (auto [x, y] : pixelsOf(full, 6))
        if (y <= 380) upper.insert({x, y});

    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    s.drawArc(270, 380, 80, 6, 0, 3.1415927);
    const Points drawn = pixelsOf(s, 6);
    EXPECT_EQ(drawn, upper);
    EXPECT_TRUE(drawn.count({350, 380}));
    EXPECT_TRUE(drawn.count({270, 300}));
    EXPECT_TRUE(drawn.count({190, 380}));
}

TEST(ScreenCircles, ArcFromJustLeftOfTheTopToTheLeft) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    // The top is at about 1.571, so an arc from 1.8 starts a little left of it. The end angle is
    // slightly more than pi, which lets the leftmost pixel in.
    s.drawArc(535, 230, 30, 8, 1.8, 3.1415927);
    const Points drawn = pixelsOf(s, 8);
    ASSERT_FALSE(drawn.empty());
    for (auto [x, y] : drawn) {
        EXPECT_LE(x, 535);
        EXPECT_LE(y, 230);
    }
    EXPECT_TRUE(drawn.count({505, 230}));
    EXPECT_FALSE(drawn.count({535, 200}));  // the top lies before the start
    // The end at the start angle lies within a pixel of (528.2, 200.8).
    Point first = *drawn.begin();
    // The y difference is turned round because screen y grows downwards. The angles run from the
    // start up to pi at the far left, so the smallest one belongs to the start of the arc.
    const auto angle = [](Point p) { return std::atan2(230.0 - p.second, p.first - 535.0); };
    for (const Point& p : drawn)
        if (angle(p) < angle(first)) first = p;
    EXPECT_LE(std::abs(first.first - 528), 1);
    EXPECT_LE(std::abs(first.second - 201), 1);
}

TEST(ScreenCircles, ArcWithTheEndBeforeTheStartPassesThroughZero) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    // The start lies just right of the bottom and the end a little above the right-hand point.
    // Going through zero keeps the arc right of the centre; the other way round would pass the top
    // and the left.
    s.drawArc(200, 200, 20, 5, 1.5 * pi + 0.3, 0.5);
    const Points drawn = pixelsOf(s, 5);
    EXPECT_TRUE(drawn.count({220, 200}));
    EXPECT_FALSE(drawn.count({180, 200}));
    EXPECT_FALSE(drawn.count({200, 180}));
    EXPECT_FALSE(drawn.count({200, 220}));
    for (auto [x, y] : drawn) EXPECT_GT(x, 200);
}

TEST(ScreenCircles, FullTurnArcIsTheCircle) {
    ScreenModel full = screenIn(ScreenMode::Graphics640x480);
    full.drawCircle(300, 200, 33, 9);
    ScreenModel arc = screenIn(ScreenMode::Graphics640x480);
    // An end of 2*pi must count as a whole turn and not be folded to 0, which is also the start.
    arc.drawArc(300, 200, 33, 9, 0, 2 * pi);
    EXPECT_EQ(arc.pixels(), full.pixels());
}

// --- Turtle strings -------------------------------------------------------------------------------

TEST(ScreenTurtle, ColourCommandColoursTheFirstPixel) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    s.setColour(3);
    s.setPixel(350, 430);
    EXPECT_EQ(s.pixel(350, 430), 3);
    // The colour command repaints the pixel under the pen, so the 3 set above becomes 8 before the
    // first move.
    s.drawTurtle("c8r155u120");
    EXPECT_EQ(s.pixel(350, 430), 8);
    EXPECT_EQ(s.pixel(505, 430), 8);
    EXPECT_EQ(s.pixel(505, 310), 8);
    // Moving right covers x 350 to 505, which is 156 pixels with the start; moving up adds 120, as
    // the corner is already painted.
    EXPECT_EQ(countOf(s, 8), 156 + 120);
    EXPECT_EQ(s.penX(), 505);
    EXPECT_EQ(s.penY(), 310);
    EXPECT_EQ(s.penColour(), 8);
}

TEST(ScreenTurtle, MovesAndCounts) {
    struct Case {
        const char* commands;
        int x, y;  // where the pen ends, starting from (140, 290)
        int pixels;
    };
    // A letter without a number moves one step, so "hh5" makes six. Capitals work like small
    // letters, and spaces inside a number are skipped: "U 1 2d12" goes up 12 and back down over
    // the same 13 pixels. The count includes the starting pixel, so the empty string gives 1, and
    // "fgHe" closes on it with 4.
    const Case cases[] = {
        {"e10r10", 160, 280, 21},
        {"hh5", 134, 284, 7},
        {"u100L30D100l20", 90, 290, 100 + 30 + 100 + 20 + 1},
        {"U 1 2d12", 140, 290, 13},
        {"fgHe", 140, 290, 4},
        {"", 140, 290, 1},
    };
    for (const Case& c : cases) {
        ScreenModel s = screenIn(ScreenMode::Graphics640x480);
        s.setPixel(140, 290, 15);
        s.drawTurtle(c.commands);
        EXPECT_EQ(s.penX(), c.x) << c.commands;
        EXPECT_EQ(s.penY(), c.y) << c.commands;
        EXPECT_EQ(countOf(s, 15), c.pixels) << c.commands;
    }
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    s.setPixel(140, 290, 15);
    s.drawTurtle("e10r10");
    Points expected;
    for (int i = 0; i <= 10; ++i) expected.insert({140 + i, 290 - i});
    for (int i = 0; i <= 10; ++i) expected.insert({150 + i, 280});
    EXPECT_EQ(pixelsOf(s, 15), expected);
}

TEST(ScreenTurtle, OffScreenPathKeepsTheExactPen) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    s.setPixel(600, 5, 12);
    // The pen goes to x = 645 and then up to y = -10, all of it past the right edge of 639. Coming
    // back with d15l10 lands on 635 only if the pen was never clipped.
    s.drawTurtle("r45u15");
    EXPECT_EQ(s.penX(), 645);
    EXPECT_EQ(s.penY(), -10);
    EXPECT_EQ(countOf(s, 12), 40);  // x 600 to 639 on row 5
    s.drawTurtle("d15l10");
    EXPECT_EQ(s.penX(), 635);
    EXPECT_EQ(s.penY(), 5);
    EXPECT_EQ(s.pixel(635, 5), 12);
    s.setPixel(0, 0, 12);
    // Five digits is the longest number accepted, so a long way has to be made of many moves.
    // Twenty of them would reach only -1999980.
    s.drawTurtle("l99999l99999l99999l99999l99999l99999l99999l99999l99999l99999l99999"
                 "l99999l99999l99999l99999l99999l99999l99999l99999l99999l99999l99999");
    EXPECT_EQ(s.penY(), 0);
    EXPECT_LT(s.penX(), -2000000);
}

TEST(ScreenTurtle, ColourCarriesToTheNextString) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    s.setPixel(10, 10, 15);
    // The start pixel turns from 15 to 6 as well, which is why no 15 is left at the end.
    s.drawTurtle("c6r5");
    s.drawTurtle("d5");
    EXPECT_EQ(s.pixel(15, 15), 6);
    EXPECT_EQ(s.penColour(), 6);
    EXPECT_EQ(countOf(s, 15), 0);
}

TEST(ScreenTurtle, MalformedStringDrawsNothing) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    s.setPixel(10, 10, 0);
    const auto picture = s.pixels();
    // Two valid moves come before the bad letter. Neither may leave a pixel or move the pen, so an
    // error late in the string still means that nothing was drawn.
    EXPECT_THROW(s.drawTurtle("r20u5x"), ConsoleError);
    EXPECT_EQ(s.pixels(), picture);
    EXPECT_EQ(s.penX(), 10);
}

// --- Rounding and errors ---------------------------------------------------------------------------

TEST(ScreenRounding, HalfGoesToTheEvenNeighbour) {
    // 2.5 goes down to 2 and 3.5 up to 4. The last case lies below INT_MIN but rounds to it, so
    // the range applies to the rounded value.
    const std::pair<double, int> cases[] = {
        {460.5, 460}, {470.5, 470}, {0.67, 1}, {9.33, 9}, {2.5, 2}, {3.5, 4}, {-0.5, 0},
        {-1.5, -2}, {-2.6, -3}, {7.0, 7}, {2147483647.0, INT_MAX}, {-2147483648.4, INT_MIN},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(roundHalfEven(value, "drawLine"), expected) << value;
    expectError([] { roundHalfEven(std::nan(""), "drawLine"); }, "drawLine: value is not a number");
    expectError([] { roundHalfEven(3e9, "fillBox"); }, "fillBox: value 3000000000 out of range");
    EXPECT_THROW(roundHalfEven(-HUGE_VAL, "setPixel"), ConsoleError);
}

TEST(ScreenErrors, BadArgumentsNameTheOperationAndTheValue) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    ScreenModel four = screenIn(ScreenMode::Graphics320x200);
    // Positions in turtle strings count from 1 and include spaces: in "u 1234 56" the sixth digit
    // is the ninth character. A colour out of range is reported at its letter c, and the arc's
    // errors carry the name drawCircle.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { s.locate(26, 1); }, "locate: row 26 out of range 1..25"},
        {[&] { s.locate(1, 0); }, "locate: column 0 out of range 1..80"},
        {[&] { s.setColour(16); }, "setColour: colour 16 out of range 0..15"},
        {[&] { s.setColour(-1); }, "setColour: colour -1 out of range 0..15"},
        {[&] { s.fillBox(0, 0, 1, 1, 16); }, "fillBox: colour 16 out of range 0..15"},
        {[&] { s.floodFill(5, 5, 2, 20); }, "floodFill: colour 20 out of range 0..15"},
        {[&] { s.printSpaces(-1); }, "printSpaces: count -1 is negative"},
        {[&] { s.drawTurtle("u5x"); }, "drawTurtle: unexpected 'x' at position 3 in \"u5x\""},
        {[&] { s.drawTurtle("r5c"); }, "drawTurtle: colour command without a number at position 3 in \"r5c\""},
        {[&] { s.drawTurtle("u 1234 56"); },
         "drawTurtle: number of more than five digits at position 9 in \"u 1234 56\""},
        {[&] { s.drawTurtle("c16"); }, "drawTurtle: colour 16 out of range 0..15 at position 1 in \"c16\""},
        {[&] { s.drawCircle(5, 5, -1, 2); }, "drawCircle: radius -1 is negative"},
        {[&] { s.drawArc(5, 5, 3, 2, 0, 7); }, "drawCircle: end angle 7 out of range 0..2*pi"},
        {[&] { s.drawArc(5, 5, 3, 2, -0.5, 1); }, "drawCircle: start angle -0.5 out of range 0..2*pi"},
        {[&] { four.drawLine(0, 0, 5, 5, 4); }, "drawLine: colour 4 out of range 0..3"},
        {[&] { four.setPixel(1, 1, 7); }, "setPixel: colour 7 out of range 0..3"},
        {[&] { four.drawTurtle("c4"); }, "drawTurtle: colour 4 out of range 0..3 at position 1 in \"c4\""},
        {[&] { four.locate(1, 41); }, "locate: column 41 out of range 1..40"},
    };
    for (const auto& [call, message] : cases) expectError(call, message);
    // Here setColour chooses the background, so 15 is accepted although drawing in this mode stops
    // at colour 3.
    EXPECT_NO_THROW(four.setColour(15));
    EXPECT_THROW(s.drawArc(5, 5, 3, 2, std::nan(""), 1), ConsoleError);
}

TEST(ScreenGeneration, EveryChangeIsCounted) {
    ScreenModel s;
    // The calls run in this order on one screen: the first leaves text mode, and the rest work in
    // the graphics mode it sets.
    const std::function<void()> changes[] = {
        [&] { s.setScreenMode(ScreenMode::Graphics640x480); },
        [&] { s.setColour(4); },
        [&] { s.locate(3, 3); },
        [&] { s.printText("a", false); },
        [&] { s.printSpaces(2); },
        [&] { s.drawLine(0, 0, 5, 5, 2); },
        [&] { s.drawBox(0, 0, 5, 5, 2); },
        [&] { s.fillBox(0, 0, 5, 5, 2); },
        [&] { s.setPixel(1, 1); },
        [&] { s.floodFill(100, 100, 3, 3); },
        [&] { s.drawCircle(50, 50, 5, 2); },
        [&] { s.drawArc(50, 50, 5, 2, 0, 1); },
        [&] { s.drawTurtle("r5"); },
        [&] { s.plot(3, 3, 9); },
        [&] { s.clearScreen(); },
        [&] { s.scrollUp(); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        // Read again before each call, so a change that is not counted cannot hide behind an
        // earlier one. Moving the cursor counts too, though it paints nothing.
        const auto before = s.generation();
        changes[i]();
        EXPECT_GT(s.generation(), before) << "change " << i;
    }
}

}  // namespace
}  // namespace zaldor
