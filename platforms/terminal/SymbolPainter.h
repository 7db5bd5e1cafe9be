#pragma once
// Drawings in character cells: libchafa picks, for each cell of 8 x 8 pixels, the block or
// sextant symbol and the two colours that show it best. The colours are then snapped to
// colours the cell really holds, so that a drawing keeps the palette's exact colours.

#include <array>
#include <memory>
#include <vector>

#include "console/ScreenModel.h"

namespace zaldor {

// The pixels of one terminal cell, row by row.
using CellPixels = std::array<Rgb, 64>;

struct SymbolCell {
    char32_t symbol = U' ';
    Rgb foreground{0, 0, 0};
    Rgb background{0, 0, 0};
    bool operator==(const SymbolCell&) const = default;
};

class SymbolPainter {
public:
    // Shapes only: the symbols are chosen for a terminal that shows no colours, the light
    // parts of the cell drawn in the terminal's foreground.
    explicit SymbolPainter(bool shapesOnly = false);
    ~SymbolPainter();
    SymbolPainter(const SymbolPainter&) = delete;
    SymbolPainter& operator=(const SymbolPainter&) = delete;

    // One symbol for each cell, in order.
    std::vector<SymbolCell> paint(const std::vector<CellPixels>& cells);

private:
    struct Chafa;
    std::unique_ptr<Chafa> chafa_;
    bool shapesOnly_;
};

}  // namespace zaldor
