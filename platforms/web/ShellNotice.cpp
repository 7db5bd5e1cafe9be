/*
 * Covers the screen with a white ground and two black panels, one with the notice and one with the
 * line about pressing a key, for as long as a ShellNotice lives. The constructor keeps a copy of
 * the pixels, paints through the ordinary ScreenModel calls and puts colour and cursor back; the
 * destructor restores the picture from the copy.
 */
#include "platforms/web/ShellNotice.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace zaldor {

namespace {

constexpr int white = 15;
constexpr int grey = 8;
constexpr int black = 0;

// A black panel over `rows` text rows from `firstRow`, with its grey shadow.
void panel(ScreenModel& screen, int firstRow, int rows) {
    // Rows count from 1, and the panel reaches half a cell beyond them above and below. With cells
    // 14 high, rows 10 and 11 give top 9 * 14 - 7 = 119 and bottom 11 * 14 + 7 = 161. The shadow
    // is drawn first, so that the panel covers all but its offset edge.
    const ModeInfo& info = screen.info();
    const int top = (firstRow - 1) * info.cellHeight - info.cellHeight / 2;
    const int bottom = (firstRow - 1 + rows) * info.cellHeight + info.cellHeight / 2;
    const int left = 2 * info.cellWidth;
    const int right = screen.width() - 4 * info.cellWidth;
    screen.fillBox(left + 10, top + 10, right + 10, bottom + 10, grey);
    screen.fillBox(left, top, right, bottom, black);
}

void centred(ScreenModel& screen, int row, std::string_view text) {
    const std::string line(text);
    const int columns = screen.info().columns - 2;
    // With 80 columns, a line of 30 characters starts at 1 + (78 - 30) / 2 = 25. A line too long
    // to centre starts at column 1.
    screen.locate(row, 1 + std::max(0, (columns - static_cast<int>(line.size())) / 2));
    screen.printText(line, false);
}

}  // namespace

ShellNotice::ShellNotice(ScreenModel& screen, const Catalogue* catalogue)
    : screen_(screen), saved_(screen.pixels()) {
    const int colour = screen.textColour();
    const int row = screen.cursorRow();
    const int column = screen.cursorColumn();

    const ModeInfo& info = screen.info();
    const int lines = static_cast<int>(std::size(noShellLines));
    screen.fillBox(0, 0, screen.width() - 1, screen.height() - 1, white);
    // With 25 rows and two lines the text takes rows 10 and 11, and the key line row 23.
    const int first = info.rows / 2 - lines;
    panel(screen, first, lines);
    panel(screen, info.rows - 2, 1);
    // In a mode with fewer colours the highest one stands in for white: 3 of 4.
    screen.setColour(std::min(white, info.colours - 1));
    for (int i = 0; i < lines; ++i) centred(screen, first + i, translate(catalogue, noShellLines[i]));
    centred(screen, info.rows - 2, translate(catalogue, noShellKeyLine));

    screen.setColour(colour);
    screen.locate(row, column);
}

ShellNotice::~ShellNotice() {
    if (saved_.size() != screen_.pixels().size()) return;  // the mode changed meanwhile
    const int width = screen_.width();
    for (std::size_t i = 0; i < saved_.size(); ++i) {
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(width));
        if (screen_.pixel(x, y) != saved_[i]) screen_.plot(x, y, saved_[i]);
    }
}

}  // namespace zaldor
