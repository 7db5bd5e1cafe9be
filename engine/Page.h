#pragma once
// What the screens of the game share: text printed at a place, and the page style of the
// play screen, the boxes, the menu and its pages (a white page with black panels, each
// over a grey shadow ten pixels right and down).

#include <initializer_list>
#include <string_view>

#include "console/Console.h"

namespace zaldor {

// Moves the cursor to (row, column) and prints the text there; with `lineEnd` the cursor
// then goes on to the start of the next row.
void printAt(Console& console, int row, int column, std::string_view text, bool lineEnd = true);

// A black panel from (x1, y1) to (x2, y2), its shadow drawn first.
struct Panel {
    int x1, y1, x2, y2;
};

void drawPanel(Console& console, const Panel& panel);

// The white page from (0, 0) to (600, 340), then the panels in their order. What the screen
// said of itself (Console::describe) goes with the page it covers.
void drawPage(Console& console, std::initializer_list<Panel> panels);

}  // namespace zaldor
