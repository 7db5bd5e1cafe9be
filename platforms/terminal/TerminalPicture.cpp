/*
 * Turns the screen's pixels into terminal cells, keeping the last pixels, palette and mode so that
 * an update can skip screen cells that stayed the same. A changed cell is first tried as a glyph.
 * If that fails it is blanked or, when drawings are wanted, reduced to 8 by 8 colour samples that
 * wait in a list. The painter turns the whole list into symbols in one call after the scan, and
 * the results go back to the cells noted beside it.
 */
#include "platforms/terminal/TerminalPicture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>

#include "console/Font.h"
#include "platforms/terminal/SymbolPainter.h"

namespace zaldor {

namespace {

// Row and column count from 1. Appends one 8 by 8 sample block per terminal column, left to right,
// and update() relies on that order.
void appendCellPixels(std::vector<CellPixels>& out, const ScreenModel& screen, const std::vector<Rgb>& palette,
                      int row, int column, int parts) {
    const ModeInfo& info = screen.info();
    const int x0 = (column - 1) * info.cellWidth;
    const int y0 = (row - 1) * info.cellHeight;
    // The cell's most common colour is its ground; a sample that covers several pixel
    // rows takes any other colour among them, so that thin lines never fall between.
    std::array<int, 16> count{};
    for (int y = 0; y < info.cellHeight; ++y)
        for (int x = 0; x < info.cellWidth; ++x) ++count[screen.pixel(x0 + x, y0 + y) & 15];
    const int ground = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    // With a cell 8 pixels wide and two parts, 8 / 16 gives 0, so the width is raised to 1 and
    // neighbouring samples read the same pixel.
    const int sampleWidth = std::max(1, info.cellWidth / (8 * parts));  // pixels per sample column
    for (int part = 0; part < parts; ++part) {
        CellPixels cell{};
        for (int sy = 0; sy < 8; ++sy) {
            const int top = sy * info.cellHeight / 8;
            // In a cell 14 pixels high, sample row 0 covers pixel row 0 and sample row 1 covers
            // rows 1 and 2. The minimum of one row matters for cells lower than 8 pixels.
            const int bottom = std::max(top + 1, (sy + 1) * info.cellHeight / 8);
            for (int sx = 0; sx < 8; ++sx) {
                const int x = x0 + (part * 8 + sx) * info.cellWidth / (8 * parts);
                int colour = ground;
                std::array<int, 16> seen{};
                for (int y = top; y < bottom; ++y)
                    for (int dx = 0; dx < sampleWidth; ++dx) {
                        const int value = screen.pixel(x + dx, y0 + y) & 15;
                        if (value != ground) ++seen[static_cast<std::size_t>(value)];
                    }
                int most = 0;
                // Only a strictly larger count wins, so a tie goes to the lower colour number, and
                // a sample with nothing but ground keeps the ground.
                for (int c = 0; c < 16; ++c)
                    if (seen[static_cast<std::size_t>(c)] > most) {
                        most = seen[static_cast<std::size_t>(c)];
                        colour = c;
                    }
                cell[static_cast<std::size_t>(sy * 8 + sx)] = palette[static_cast<std::size_t>(colour)];
            }
        }
        out.push_back(cell);
    }
}

}  // namespace

TerminalPicture::TerminalPicture(Drawings drawings, bool shapesOnly)
    : drawings_(drawings), painter_(std::make_unique<SymbolPainter>(shapesOnly)) {}

// Defined here because the unique_ptr needs the complete SymbolPainter to delete it, and the
// header only declares that class.
TerminalPicture::~TerminalPicture() = default;

void TerminalPicture::update(const ScreenModel& screen) {
    const ModeInfo& info = screen.info();
    // Always 16 entries, black where the mode has fewer colours, so that a pixel masked with 15 is
    // a valid index.
    std::vector<Rgb> palette(16, Rgb{0, 0, 0});
    for (int i = 0; i < std::min(16, info.colours); ++i) palette[static_cast<std::size_t>(i)] = screen.rgb(i);

    // True on the first update, as mode_ is still empty. A new palette also redoes everything,
    // because the cells store final colours and not palette numbers.
    const bool all = mode_ != screen.mode() || palette != palette_;
    if (all) {
        cellColumns_ = info.width < 640 ? 2 : 1;
        columns_ = info.columns * cellColumns_;
        rows_ = info.rows;
        cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), TerminalCell{});
        mode_ = screen.mode();
        palette_ = palette;
    }
    const std::vector<std::uint8_t>& pixels = screen.pixels();

    auto changed = [&](int row, int column) {
        // Must come before the comparison: pixels_ is empty at first, and after a mode change it
        // may have another layout.
        if (all) return true;
        const int x0 = (column - 1) * info.cellWidth;
        for (int y = (row - 1) * info.cellHeight; y < row * info.cellHeight; ++y) {
            const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(info.width) +
                                       static_cast<std::size_t>(x0);
            if (std::memcmp(pixels.data() + offset, pixels_.data() + offset, static_cast<std::size_t>(info.cellWidth)) != 0)
                return true;
        }
        return false;
    };

    std::vector<std::size_t> drawn;  // the first terminal cell of each screen cell to draw
    std::vector<CellPixels> samples;
    for (int row = 1; row <= info.rows; ++row) {
        for (int column = 1; column <= info.columns; ++column) {
            if (!changed(row, column)) continue;
            // With 80 terminal columns, two to a cell, row 2 and column 3 start at 80 + 4 = 84.
            const std::size_t first = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) +
                                      static_cast<std::size_t>((column - 1) * cellColumns_);
            if (auto glyph = readGlyphCell(screen, row, column)) {
                const Rgb fg = palette[static_cast<std::size_t>(glyph->foreground)];
                const Rgb bg = palette[static_cast<std::size_t>(glyph->background)];
                cells_[first] = {cp437ToUnicode(glyph->code), fg, bg, true};
                for (int part = 1; part < cellColumns_; ++part)
                    cells_[first + static_cast<std::size_t>(part)] = {U' ', fg, bg, true};
            } else if (drawings_ == Drawings::None) {
                for (int part = 0; part < cellColumns_; ++part)
                    cells_[first + static_cast<std::size_t>(part)] = {U' ', palette[0], palette[0], false};
            } else {
                drawn.push_back(first);
                appendCellPixels(samples, screen, palette, row, column, cellColumns_);
            }
        }
    }
    if (!samples.empty()) {
        // Symbols are taken back in the order the samples were appended, cellColumns_ for each
        // entry of drawn.
        const std::vector<SymbolCell> symbols = painter_->paint(samples);
        std::size_t k = 0;
        for (std::size_t first : drawn)
            for (int part = 0; part < cellColumns_; ++part, ++k)
                cells_[first + static_cast<std::size_t>(part)] = {symbols[k].symbol, symbols[k].foreground,
                                                                  symbols[k].background, false};
    }
    // Stored last, since changed() compares against the previous pixels throughout the scan.
    pixels_ = pixels;
}

}  // namespace zaldor
