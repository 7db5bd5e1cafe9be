// The line editor's cursor: the cell it stands in and its underline, in every mode.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "console/TextCursor.h"

namespace zaldor {
namespace {

// The expected values are the cell counted from 0, the underline's left and top pixel, its width
// and thickness, and the colour. Row 9, column 19 in cells of 8 x 14 gives x = 18 * 8 = 144 and y
// = 9 * 14 - 2 = 124.
TEST(TextCursor, UnderlinesTheCursorCellInTheTextColour) {
    const struct { ScreenMode mode; int row, column, colour; TextCursor expected; } cases[] = {
        // Cells of 8 x 14 and 8 x 16: two pixel rows thick.
        {ScreenMode::Graphics640x350, 9, 19, 14, {8, 18, 144, 124, 8, 2, 14}},
        {ScreenMode::Graphics640x480, 30, 80, 9, {29, 79, 632, 478, 8, 2, 9}},
        {ScreenMode::Text, 1, 1, 7, {0, 0, 0, 14, 8, 2, 7}},
        // Cells of 8 x 8: one row; in this mode the colour set is the text colour's.
        {ScreenMode::Graphics320x200, 25, 40, 3, {24, 39, 312, 199, 8, 1, 3}},
    };
    for (const auto& c : cases) {
        ScreenModel screen;
        screen.setScreenMode(c.mode);
        // No colour is set in 320x200, so the 3 expected there is what the model gives by itself.
        if (c.mode != ScreenMode::Graphics320x200) screen.setColour(c.colour);
        screen.locate(c.row, c.column);
        EXPECT_EQ(textCursorOf(screen), c.expected) << static_cast<int>(c.mode);
    }
}

TEST(TextCursor, DrawsOnlyItsUnderline) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    screen.setColour(12);
    screen.locate(2, 3);
    const std::optional<TextCursor> cursor = textCursorOf(screen);
    ASSERT_TRUE(cursor);
    // A copy, so that the screen's own pixels remain to compare with.
    std::vector<std::uint8_t> pixels = screen.pixels();
    drawTextCursor(*cursor, pixels, screen.width());
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            // Column 3 spans x 16 to 23, and the last two pixel rows of text row 2 are 2 * 14 - 2
            // = 26 and 27.
            const bool under = x >= 16 && x < 24 && (y == 26 || y == 27);
            const std::uint8_t pixel = pixels[static_cast<std::size_t>(y * screen.width() + x)];
            // Stops at the first wrong pixel instead of reporting up to 224000 of them.
            ASSERT_EQ(pixel, under ? 12 : screen.pixels()[static_cast<std::size_t>(y * screen.width() + x)])
                << x << "," << y;
        }
}

// Each half lasts 267 ms and excludes its end: at 267 the cursor is already hidden, and the next
// change is 534, later than the time asked about.
TEST(TextCursor, BlinksShownFirstThenHiddenEachForHalfABlinkFromItsOrigin) {
    constexpr Nanos ms = 1'000'000;
    // Not a whole number of 534 ms blinks (5000 = 9 * 534 + 194), so a phase counted from time
    // zero would fail: 266 ms after the origin it would stand at 460, hidden.
    const Nanos origin = 5000 * ms;
    struct Case {
        Nanos at;
        bool visible;
        Nanos next;
    };
    for (const Case& c : {Case{origin, true, origin + 267 * ms}, Case{origin + 266 * ms, true, origin + 267 * ms},
                          Case{origin + 267 * ms, false, origin + 534 * ms}, Case{origin + 533 * ms, false, origin + 534 * ms},
                          Case{origin + 534 * ms, true, origin + 801 * ms}}) {
        EXPECT_EQ(textCursorVisible(origin, c.at), c.visible) << (c.at - origin) / ms << " ms";
        EXPECT_EQ(nextTextCursorBlink(origin, c.at), c.next) << (c.at - origin) / ms << " ms";
    }
}

}  // namespace
}  // namespace zaldor
