#pragma once
// The line editor's cursor as every front end shows it: in the cell of the screen's text
// cursor, an underline across the bottom of the cell in the text colour, two pixel rows
// thick in cells of 14 rows or more and one in smaller cells. A front end that shows
// pixels draws this mark; one of character cells puts its own cursor in the same cell.

#include <cstdint>
#include <optional>
#include <vector>

#include "console/Platform.h"
#include "console/ScreenModel.h"

namespace zaldor {

struct TextCursor {
    int row = 0;  // the cell, counted from 0
    int column = 0;
    // The underline, in the mode's pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int colour = 0;  // the text colour: an index of the screen's palette
    bool operator==(const TextCursor&) const = default;
};

// Where the cursor shows on `screen`; nothing while the text cursor stands off the screen.
std::optional<TextCursor> textCursorOf(const ScreenModel& screen);

// Draws the underline into the mode's palette indices, `width` pixels a row.
void drawTextCursor(const TextCursor& cursor, std::vector<std::uint8_t>& pixels, int width);

// The cursor blinks from `origin` on (a key typed, the line editor's wait begun), shown
// first, then hidden, each for half a blink.
bool textCursorVisible(Nanos origin, Nanos at);
// The next moment after `at` at which the cursor shows or hides.
Nanos nextTextCursorBlink(Nanos origin, Nanos at);

}  // namespace zaldor
