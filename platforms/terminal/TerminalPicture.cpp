#include "platforms/terminal/TerminalPicture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>

#include "console/Font.h"
#include "platforms/terminal/SymbolPainter.h"

namespace zaldor {

namespace {

// The pixels of a block of the screen at their own size.
CellPixels blockPixels(const ScreenModel& screen, const std::vector<Rgb>& palette, int x0, int y0, int width,
                       int height) {
    CellPixels cell{width, height, {}};
    cell.pixels.reserve(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            cell.pixels.push_back(palette[static_cast<std::size_t>(screen.pixel(x0 + x, y0 + y) & 15)]);
    return cell;
}

// True when the block's pixels differ from those of `before`.
bool blockChanged(const std::vector<std::uint8_t>& now, const std::vector<std::uint8_t>& before, int width, int x0,
                  int y0, int blockWidth, int blockHeight) {
    for (int y = y0; y < y0 + blockHeight; ++y) {
        const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0);
        if (std::memcmp(now.data() + offset, before.data() + offset, static_cast<std::size_t>(blockWidth)) != 0)
            return true;
    }
    return false;
}

// The terminal row, of a screen drawn into rows of `rowHeight` pixels, that holds the middle of
// the screen's row (both from 0).
int scaledRowOf(int screenRow, int cellHeight, int rowHeight) { return (screenRow * cellHeight + cellHeight / 2) / rowHeight; }

}  // namespace

TerminalPicture::TerminalPicture(Drawings drawings, bool shapesOnly)
    : drawings_(drawings), painter_(std::make_unique<SymbolPainter>(shapesOnly)) {}

TerminalPicture::~TerminalPicture() = default;

void TerminalPicture::update(const ScreenModel& screen, int rows) {
    const ModeInfo& info = screen.info();
    std::vector<Rgb> palette(16, Rgb{0, 0, 0});
    for (int i = 0; i < std::min(16, info.colours); ++i) palette[static_cast<std::size_t>(i)] = screen.rgb(i);

    const bool all = mode_ != screen.mode() || palette != palette_;
    if (all) {
        cellColumns_ = info.width < 640 ? 2 : 1;
        columns_ = info.columns * cellColumns_;
        rows_ = info.rows;
        cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), TerminalCell{});
        mode_ = screen.mode();
        palette_ = palette;
    }
    updateCells(screen, palette, all);
    rowsAvailable_ = rows;
    // More than one row to leave out: the screen is drawn into the fewest rows as a picture.
    const int target = std::max(rows, minimumRows);
    scaled_ = info.rows - target > 1 && info.height % minimumRows == 0;
    if (scaled_) {
        updateScaled(screen, palette, minimumRows, all);
    } else {
        chooseRows(screen, target);
        scaledRows_ = 0;  // the picture in fewer rows misses what changes meanwhile
    }
    pixels_ = screen.pixels();
}

void TerminalPicture::updateCells(const ScreenModel& screen, const std::vector<Rgb>& palette, bool all) {
    const ModeInfo& info = screen.info();
    const std::vector<std::uint8_t>& pixels = screen.pixels();
    std::vector<std::size_t> drawn;  // the first terminal cell of each screen cell to draw
    std::vector<CellPixels> samples;
    const int partWidth = info.cellWidth / cellColumns_;
    for (int row = 1; row <= info.rows; ++row) {
        for (int column = 1; column <= info.columns; ++column) {
            const int x0 = (column - 1) * info.cellWidth, y0 = (row - 1) * info.cellHeight;
            if (!all && !blockChanged(pixels, pixels_, info.width, x0, y0, info.cellWidth, info.cellHeight)) continue;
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
                for (int part = 0; part < cellColumns_; ++part)
                    samples.push_back(blockPixels(screen, palette, x0 + part * partWidth, y0, partWidth, info.cellHeight));
            }
        }
    }
    if (!samples.empty()) {
        const std::vector<SymbolCell> symbols = painter_->paint(samples);
        std::size_t k = 0;
        for (std::size_t first : drawn)
            for (int part = 0; part < cellColumns_; ++part, ++k)
                cells_[first + static_cast<std::size_t>(part)] = {symbols[k].symbol, symbols[k].foreground,
                                                                  symbols[k].background, false};
    }
}

void TerminalPicture::updateScaled(const ScreenModel& screen, const std::vector<Rgb>& palette, int rows, bool all) {
    const ModeInfo& info = screen.info();
    const int rowHeight = info.height / rows;
    const int width = info.width / columns_;
    const std::size_t size = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows);
    if (scaledRows_ != rows || scaledPicture_.size() != size) {
        all = true;
        scaledRows_ = rows;
        scaledPicture_.assign(size, TerminalCell{});
    }
    // The text to read: the rows that hold a letter or a digit (a row of lines that happen to
    // be glyphs is left to the picture). It is put over the picture, and the picture shows
    // its cells as their ground, so that the text is not drawn twice.
    std::vector<bool> overlaid(cells_.size(), false);
    for (int screenRow = 0; screenRow < info.rows; ++screenRow) {
        const std::size_t first = static_cast<std::size_t>(screenRow) * static_cast<std::size_t>(columns_);
        const TerminalCell* cells = cells_.data() + first;
        if (std::none_of(cells, cells + columns_, [](const TerminalCell& cell) {
                return cell.text && cell.symbol < 0x80 && std::isalnum(static_cast<int>(cell.symbol));
            }))
            continue;
        for (int column = 0; column < columns_; ++column)
            overlaid[first + static_cast<std::size_t>(column)] = cells[column].text && cells[column].symbol != U' ';
    }

    const std::vector<std::uint8_t>& pixels = screen.pixels();
    std::vector<std::size_t> drawn;
    std::vector<CellPixels> samples;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns_; ++column) {
            const int x0 = column * width, y0 = row * rowHeight;
            if (!all && !blockChanged(pixels, pixels_, info.width, x0, y0, width, rowHeight)) continue;
            const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
            if (drawings_ == Drawings::None) {
                scaledPicture_[at] = {U' ', palette[0], palette[0], false};
                continue;
            }
            drawn.push_back(at);
            CellPixels block = blockPixels(screen, palette, x0, y0, width, rowHeight);
            for (int y = 0; y < rowHeight; ++y) {
                const std::size_t cell = static_cast<std::size_t>((y0 + y) / info.cellHeight) * static_cast<std::size_t>(columns_) +
                                         static_cast<std::size_t>(column);
                if (!overlaid[cell]) continue;
                for (int x = 0; x < width; ++x) block.pixels[static_cast<std::size_t>(y * width + x)] = cells_[cell].background;
            }
            samples.push_back(std::move(block));
        }
    if (!samples.empty()) {
        const std::vector<SymbolCell> symbols = painter_->paint(samples);
        for (std::size_t k = 0; k < drawn.size(); ++k)
            scaledPicture_[drawn[k]] = {symbols[k].symbol, symbols[k].foreground, symbols[k].background, false};
    }

    scaledCells_ = scaledPicture_;
    for (int screenRow = 0; screenRow < info.rows; ++screenRow) {
        const int row = std::min(rows - 1, scaledRowOf(screenRow, info.cellHeight, rowHeight));
        for (int column = 0; column < columns_; ++column) {
            const std::size_t cell = static_cast<std::size_t>(screenRow) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
            if (overlaid[cell])
                scaledCells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)] =
                    cells_[cell];
        }
    }
    shownRows_ = rows;
    textRowOf_.assign(static_cast<std::size_t>(info.rows), -1);
    for (int screenRow = 0; screenRow < info.rows; ++screenRow)
        textRowOf_[static_cast<std::size_t>(screenRow)] = std::min(rows - 1, scaledRowOf(screenRow, info.cellHeight, rowHeight));
}

void TerminalPicture::chooseRows(const ScreenModel& screen, int rows) {
    const int screenRows = rows_;
    std::vector<int> kept(static_cast<std::size_t>(screenRows));
    for (int row = 0; row < screenRows; ++row) kept[static_cast<std::size_t>(row)] = row;
    const TerminalCell* cells = cells_.data();
    auto cell = [&](int row, int column) -> const TerminalCell& {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
    };
    auto holdsText = [&](int row) {
        for (int column = 0; column < columns_; ++column)
            if (cell(row, column).text && cell(row, column).symbol != U' ') return true;
        return false;
    };
    auto blank = [&](int row) {
        for (int column = 0; column < columns_; ++column)
            if (!(cell(row, column) == (TerminalCell{U' ', cell(row, 0).background, cell(row, 0).background, true})))
                return false;
        return true;
    };
    auto differing = [&](int a, int b) {
        int n = 0;
        for (int column = 0; column < columns_; ++column) n += cell(a, column) == cell(b, column) ? 0 : 1;
        return n;
    };
    const int cursorRow = screen.cursorRow() - 1;
    while (static_cast<int>(kept.size()) > rows) {
        // The rows that may go: no text, not the cursor's; if every row holds text, any
        // but the cursor's.
        std::vector<std::size_t> candidates;
        for (bool textToo : {false, true}) {
            for (std::size_t i = 0; i < kept.size(); ++i)
                if (kept[i] != cursorRow && (textToo || !holdsText(kept[i]))) candidates.push_back(i);
            if (!candidates.empty()) break;
        }
        std::size_t drop = candidates.back();
        if (!(kept[drop] == screenRows - 1 && blank(kept[drop]))) {
            int fewest = std::numeric_limits<int>::max();
            for (std::size_t i : candidates) {
                int least = std::numeric_limits<int>::max();
                if (i > 0) least = std::min(least, differing(kept[i], kept[i - 1]));
                if (i + 1 < kept.size()) least = std::min(least, differing(kept[i], kept[i + 1]));
                if (least <= fewest) {
                    fewest = least;
                    drop = i;
                }
            }
        }
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    rowFrom_ = kept;
    shownRows_ = static_cast<int>(kept.size());
    textRowOf_.assign(static_cast<std::size_t>(screenRows), -1);
    for (std::size_t i = 0; i < kept.size(); ++i) textRowOf_[static_cast<std::size_t>(kept[i])] = static_cast<int>(i);
}

std::optional<int> TerminalPicture::shownRow(int screenRow) const {
    if (screenRow < 0 || screenRow >= static_cast<int>(textRowOf_.size()) || textRowOf_[static_cast<std::size_t>(screenRow)] < 0)
        return std::nullopt;
    return textRowOf_[static_cast<std::size_t>(screenRow)];
}

}  // namespace zaldor
