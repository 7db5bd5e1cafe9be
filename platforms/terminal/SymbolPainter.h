#pragma once
// Drawings in character cells. A drawn cell shows its two most frequent colours: the most
// frequent as the ground, the next as the ink, and every pixel that is not the ground is
// ink (so that a line of a third colour shows too). The symbol is a sextant or a quadrant
// block, chosen by coverage from the cell's pixels at their own size: a part of the 2 x 3
// (or 2 x 2) grid is lit when ink covers half of it or a line crosses it, so that a line of
// one pixel always lights the parts of the cell it crosses; of the two grids, the one that
// shows the cell with less area wrong.

#include <cstdint>
#include <vector>

#include "console/ScreenModel.h"

namespace zaldor {

// The pixels of one terminal cell, row by row: up to 8 wide and 16 high.
struct CellPixels {
    int width = 8;
    int height = 8;
    std::vector<Rgb> pixels;  // width * height
};

struct SymbolCell {
    char32_t symbol = U' ';
    Rgb foreground{0, 0, 0};
    Rgb background{0, 0, 0};
    bool operator==(const SymbolCell&) const = default;
};

// The cell's two most frequent colours, the most frequent first; where counts tie, the
// colour met first in the cell's pixels. A cell of one colour gives it twice.
std::pair<Rgb, Rgb> twoMostFrequent(const CellPixels& cell);

class SymbolPainter {
public:
    // Shapes only: the symbols are chosen for a terminal that shows no colours, the ink
    // drawn in the terminal's foreground.
    explicit SymbolPainter(bool shapesOnly = false) : shapesOnly_(shapesOnly) {}

    // One symbol for each cell, in order. A cell of two colours or more gets a symbol that
    // shows both of its two most frequent ones; a cell of one colour is a blank on it.
    std::vector<SymbolCell> paint(const std::vector<CellPixels>& cells) const;

private:
    bool shapesOnly_;
};

}  // namespace zaldor
