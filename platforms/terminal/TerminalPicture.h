#pragma once
// The screen model as a grid of terminal cells: a screen cell whose pixels are exactly a
// glyph of the console's font in two colours becomes that character in those colours;
// every other cell is a drawing, shown with block and sextant symbols (or left blank).
// Cells of the 320 x 200 mode are two terminal columns wide, so the picture keeps its shape.

#include <cstdint>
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
    // `shapesOnly`: the symbols are chosen for a terminal without colours.
    TerminalPicture(Drawings drawings, bool shapesOnly);
    ~TerminalPicture();
    TerminalPicture(const TerminalPicture&) = delete;
    TerminalPicture& operator=(const TerminalPicture&) = delete;

    // Brings the grid up to date with the screen, redoing only the cells whose pixels,
    // mode or palette changed since the last update.
    void update(const ScreenModel& screen);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // Terminal columns per screen cell: 2 in the 320 x 200 mode, else 1.
    int cellColumns() const { return cellColumns_; }
    // Row and column counted from 0.
    const TerminalCell& at(int row, int column) const {
        return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                      static_cast<std::size_t>(column)];
    }

private:
    Drawings drawings_;
    std::unique_ptr<SymbolPainter> painter_;
    int columns_ = 0;
    int rows_ = 0;
    int cellColumns_ = 1;
    std::vector<TerminalCell> cells_;
    // What the grid was made from.
    std::optional<ScreenMode> mode_;
    std::vector<Rgb> palette_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace zaldor
