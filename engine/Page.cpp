#include "engine/Page.h"

namespace zaldor {

namespace {

constexpr int white = 15;
constexpr int grey = 8;
constexpr int black = 0;
constexpr int shadowOffset = 10;

}  // namespace

void printAt(Console& console, int row, int column, std::string_view text, bool lineEnd) {
    console.locate(row, column);
    console.printText(text, lineEnd);
}

void drawPanel(Console& console, const Panel& panel) {
    // The shadow must come first: for a right edge of 570 it reaches 580, and the panel then
    // leaves only a ten-pixel strip grey.
    console.fillBox(panel.x1 + shadowOffset, panel.y1 + shadowOffset, panel.x2 + shadowOffset,
                    panel.y2 + shadowOffset, grey);
    console.fillBox(panel.x1, panel.y1, panel.x2, panel.y2, black);
}

void drawPage(Console& console, std::initializer_list<Panel> panels) {
    // A new page covers whatever the screen said of itself; it says its own, if any.
    console.describe({});
    console.fillBox(0, 0, 600, 340, white);
    for (const Panel& panel : panels) drawPanel(console, panel);
}

}  // namespace zaldor
