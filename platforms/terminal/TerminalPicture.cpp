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

// A cell's shape: one byte a pixel row, the leftmost pixel in the high bit.
using Shape = std::string;

// The codes whose glyphs print as text. Codes 1 to 31 and 127 stand for pictures
// (smileys, arrows) that many terminals show wider than a cell, so they stay drawings.
bool printsAsText(int code) {
    return (code >= 32 && code <= 126) || (code >= 128 && code <= 255);
}

// The code that each glyph shape of a font height shows; where codes share a shape, the
// first in the order ASCII, then the rest of the upper half wins.
const std::unordered_map<Shape, std::uint8_t>& glyphShapes(int cellHeight) {
    static const auto tables = [] {
        std::array<std::unordered_map<Shape, std::uint8_t>, 17> byHeight;
        for (int height : {8, 14, 16}) {
            auto& table = byHeight[static_cast<std::size_t>(height)];
            for (int code = 0; code < 256; ++code) {
                if (!printsAsText(code) || cp437ToUnicode(static_cast<std::uint8_t>(code)) == 0) continue;
                const std::uint8_t* rows = glyphRows(static_cast<std::uint8_t>(code), height);
                if (!rows) continue;
                table.emplace(Shape(reinterpret_cast<const char*>(rows), static_cast<std::size_t>(height)),
                              static_cast<std::uint8_t>(code));
            }
        }
        return byHeight;
    }();
    return tables[static_cast<std::size_t>(cellHeight)];
}

// The cell's shape when `ink` is the glyph's colour.
Shape shapeOf(const ScreenModel& screen, int x0, int y0, int ink) {
    const ModeInfo& info = screen.info();
    Shape shape(static_cast<std::size_t>(info.cellHeight), '\0');
    for (int y = 0; y < info.cellHeight; ++y) {
        unsigned bits = 0;
        for (int x = 0; x < info.cellWidth; ++x)
            if (screen.pixel(x0 + x, y0 + y) == ink) bits |= 0x80u >> x;
        shape[static_cast<std::size_t>(y)] = static_cast<char>(bits);
    }
    return shape;
}

// The pixels of a screen cell at their own size, split into `parts` terminal cells side by
// side.
void appendCellPixels(std::vector<CellPixels>& out, const ScreenModel& screen, const std::vector<Rgb>& palette,
                      int row, int column, int parts) {
    const ModeInfo& info = screen.info();
    const int x0 = (column - 1) * info.cellWidth;
    const int y0 = (row - 1) * info.cellHeight;
    const int width = info.cellWidth / parts;
    for (int part = 0; part < parts; ++part) {
        CellPixels cell{width, info.cellHeight, {}};
        cell.pixels.reserve(static_cast<std::size_t>(width * info.cellHeight));
        for (int y = 0; y < info.cellHeight; ++y)
            for (int x = 0; x < width; ++x)
                cell.pixels.push_back(palette[static_cast<std::size_t>(screen.pixel(x0 + part * width + x, y0 + y) & 15)]);
        out.push_back(std::move(cell));
    }
}

}  // namespace

std::optional<GlyphCell> readGlyphCell(const ScreenModel& screen, int row, int column) {
    const ModeInfo& info = screen.info();
    const int x0 = (column - 1) * info.cellWidth;
    const int y0 = (row - 1) * info.cellHeight;
    int first = screen.pixel(x0, y0), second = -1;
    int firstCount = 0, secondCount = 0;
    for (int y = 0; y < info.cellHeight; ++y) {
        for (int x = 0; x < info.cellWidth; ++x) {
            const int value = screen.pixel(x0 + x, y0 + y);
            if (value == first) {
                ++firstCount;
            } else if (second < 0 || value == second) {
                second = value;
                ++secondCount;
            } else {
                return std::nullopt;  // three colours
            }
        }
    }
    if (second < 0) return GlyphCell{' ', first, first};
    // The ground is the colour of more pixels (the lower index when they tie).
    int ground = first, ink = second;
    if (secondCount > firstCount || (secondCount == firstCount && second < first)) std::swap(ground, ink);
    const auto& shapes = glyphShapes(info.cellHeight);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto found = shapes.find(shapeOf(screen, x0, y0, ink));
        if (found != shapes.end()) return GlyphCell{found->second, ink, ground};
        std::swap(ground, ink);
    }
    return std::nullopt;
}

TerminalPicture::TerminalPicture(Drawings drawings, bool shapesOnly)
    : drawings_(drawings), painter_(std::make_unique<SymbolPainter>(shapesOnly)) {}

TerminalPicture::~TerminalPicture() = default;

void TerminalPicture::update(const ScreenModel& screen) {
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
    const std::vector<std::uint8_t>& pixels = screen.pixels();

    auto changed = [&](int row, int column) {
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
        const std::vector<SymbolCell> symbols = painter_->paint(samples);
        std::size_t k = 0;
        for (std::size_t first : drawn)
            for (int part = 0; part < cellColumns_; ++part, ++k)
                cells_[first + static_cast<std::size_t>(part)] = {symbols[k].symbol, symbols[k].foreground,
                                                                  symbols[k].background, false};
    }
    pixels_ = pixels;
}

}  // namespace zaldor
