/*
 * Turns the screen's cursor position, counted from 1, into a cell and underline counted from 0,
 * paints that underline, and works out the blink from the time since `origin` alone, with no state
 * kept.
 */
#include "console/TextCursor.h"

#include <algorithm>
#include <cstddef>

namespace zaldor {

namespace {

// Half a blink of the line editor's cursor.
constexpr Nanos blinkHalf = 267'000'000;

}  // namespace

std::optional<TextCursor> textCursorOf(const ScreenModel& screen) {
    const ModeInfo& info = screen.info();
    if (screen.cursorRow() < 1 || screen.cursorRow() > info.rows || screen.cursorColumn() < 1 ||
        screen.cursorColumn() > info.columns)
        return std::nullopt;
    TextCursor cursor;
    cursor.row = screen.cursorRow() - 1;
    cursor.column = screen.cursorColumn() - 1;
    cursor.height = info.cellHeight >= 14 ? 2 : 1;
    cursor.width = info.cellWidth;
    cursor.x = cursor.column * info.cellWidth;
    // Row 25 in cells of 16 rows gives y = 25 * 16 - 2 = 398.
    cursor.y = (cursor.row + 1) * info.cellHeight - cursor.height;
    cursor.colour = screen.textColour();
    return cursor;
}

void drawTextCursor(const TextCursor& cursor, std::vector<std::uint8_t>& pixels, int width) {
    // Nothing is clipped here: the underline must lie inside `pixels`.
    for (int y = cursor.y; y < cursor.y + cursor.height; ++y)
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width + cursor.x, cursor.width,
                    static_cast<std::uint8_t>(cursor.colour));
}

bool textCursorVisible(Nanos origin, Nanos at) { return ((at - origin) / blinkHalf) % 2 == 0; }

// At 300 ms after `origin` one half has passed, so the cursor is hidden until 534 ms.
Nanos nextTextCursorBlink(Nanos origin, Nanos at) { return origin + ((at - origin) / blinkHalf + 1) * blinkHalf; }

}  // namespace zaldor
