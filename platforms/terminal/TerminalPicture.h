#pragma once
// The screen model as a grid of terminal cells: a screen cell whose pixels are exactly a
// glyph of the console's font in two colours becomes that character in those colours;
// every other cell is a drawing, shown with block and sextant symbols (or left blank).
// Cells of the 320 x 200 mode are two terminal columns wide, so the picture keeps its shape.
//
// A terminal of fewer rows than the screen (down to `minimumRows`) gets the screen laid
// out into its rows. A screen of 25 rows leaves out one row that holds no text and is not
// the text cursor's: the 25th when it is one blank colour, else the row that differs least
// from a neighbour (the lowest of equals), so that boxes lose a row of their ground and
// nothing that is read goes. A screen of 30 rows (the title's scenes, pictures with a line
// of text) is drawn into 24 rows as one picture, each terminal row 20 pixel rows of it, its
// text (the rows that hold a letter or a digit) put over the picture in the row that holds
// the middle of the text's cells.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "console/ScreenModel.h"
#include "console/ScreenText.h"

namespace zaldor {

class SymbolPainter;

struct TerminalCell {
    char32_t symbol = U' ';
    Rgb foreground{0, 0, 0};
    Rgb background{0, 0, 0};
    bool text = false;  // a glyph of the font (or a blank), not part of a drawing
    bool operator==(const TerminalCell&) const = default;
};

enum class Drawings {
    Symbols,  // drawn with block and sextant symbols
    None,     // left blank: text only
};

class TerminalPicture {
public:
    // The fewest rows a terminal can have to show every screen.
    static constexpr int minimumRows = 24;

    // `shapesOnly`: the symbols are chosen for a terminal without colours.
    TerminalPicture(Drawings drawings, bool shapesOnly);
    ~TerminalPicture();
    TerminalPicture(const TerminalPicture&) = delete;
    TerminalPicture& operator=(const TerminalPicture&) = delete;

    // Brings the grid up to date with the screen, redoing only the cells whose pixels,
    // mode or palette changed since the last update, laid out for a terminal of `rows`.
    void update(const ScreenModel& screen, int rows = std::numeric_limits<int>::max());

    int columns() const { return columns_; }
    // The rows of the grid as laid out: the screen's, or fewer (never below minimumRows).
    int rows() const { return shownRows_; }
    // The terminal rows the grid was last laid out for.
    int rowsAvailable() const { return rowsAvailable_; }
    // Terminal columns per screen cell: 2 in the 320 x 200 mode, else 1.
    int cellColumns() const { return cellColumns_; }
    // The grid's row that shows the screen's row (both counted from 0), if one does.
    std::optional<int> shownRow(int screenRow) const;
    // Row and column of the laid-out grid, counted from 0.
    const TerminalCell& at(int row, int column) const {
        const std::vector<TerminalCell>& cells = scaled_ ? scaledCells_ : cells_;
        const int from = scaled_ ? row : rowFrom_[static_cast<std::size_t>(row)];
        return cells[static_cast<std::size_t>(from) * static_cast<std::size_t>(columns_) +
                     static_cast<std::size_t>(column)];
    }

private:
    // The cells of the screen's rows, each as it is.
    void updateCells(const ScreenModel& screen, const std::vector<Rgb>& palette, bool all);
    // The screen's pixels drawn into `rows` terminal rows, its text put over them.
    void updateScaled(const ScreenModel& screen, const std::vector<Rgb>& palette, int rows, bool all);
    // Which of the screen's rows show, for `rows` terminal rows.
    void chooseRows(const ScreenModel& screen, int rows);

    Drawings drawings_;
    std::unique_ptr<SymbolPainter> painter_;
    int columns_ = 0;
    int rows_ = 0;
    int cellColumns_ = 1;
    std::vector<TerminalCell> cells_;  // the screen's rows
    int rowsAvailable_ = std::numeric_limits<int>::max();
    int shownRows_ = 0;
    std::vector<int> rowFrom_;  // for each shown row, the screen's row it shows
    bool scaled_ = false;
    std::vector<TerminalCell> scaledPicture_;  // the screen's pixels drawn into fewer rows
    std::vector<TerminalCell> scaledCells_;    // the same with the screen's text over it
    int scaledRows_ = 0;
    std::vector<int> textRowOf_;  // for each of the screen's rows, the shown row of its text, or -1
    // What the grid was made from.
    std::optional<ScreenMode> mode_;
    std::vector<Rgb> palette_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace zaldor
