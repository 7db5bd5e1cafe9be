#include <algorithm>
#include <array>
#include <map>

#include "console/Font.h"
#include "apps/replay/Replay.h"

namespace zaldor {

namespace {

// A cell's shape: one bit a pixel, row by row, 8 pixels a byte.
using Shape = std::string;

// The codes a player can read off the screen, by the shape of their glyph.
const std::map<Shape, std::uint8_t>& readableGlyphs(int cellHeight) {
    static const auto tables = [] {
        std::array<std::map<Shape, std::uint8_t>, 17> byHeight;
        for (int height : {8, 14, 16}) {
            std::vector<int> codes;
            for (int code = 33; code <= 126; ++code) codes.push_back(code);
            codes.push_back(177);
            codes.push_back(179);
            for (int code : codes) {
                const std::uint8_t* rows = glyphRows(static_cast<std::uint8_t>(code), height);
                if (!rows) continue;
                Shape shape(reinterpret_cast<const char*>(rows), static_cast<std::size_t>(height));
                if (shape.find_first_not_of('\0') == Shape::npos) continue;
                byHeight[static_cast<std::size_t>(height)].emplace(shape, static_cast<std::uint8_t>(code));
            }
        }
        return byHeight;
    }();
    return tables[static_cast<std::size_t>(cellHeight)];
}

struct Cell {
    enum Kind { Blank, Glyph, Other } kind = Blank;
    std::uint8_t code = ' ';
    int colour = 0;
};

Cell readCell(const ScreenModel& screen, int row, int column) {
    const ModeInfo& info = screen.info();
    const int x0 = (column - 1) * info.cellWidth;
    const int y0 = (row - 1) * info.cellHeight;
    int colour = 0;
    Shape shape(static_cast<std::size_t>(info.cellHeight), '\0');
    for (int y = 0; y < info.cellHeight; ++y) {
        unsigned bits = 0;
        for (int x = 0; x < info.cellWidth; ++x) {
            const int value = screen.pixel(x0 + x, y0 + y);
            if (value == 0) continue;
            if (colour != 0 && value != colour) return Cell{Cell::Other};
            colour = value;
            bits |= 0x80u >> x;
        }
        shape[static_cast<std::size_t>(y)] = static_cast<char>(bits);
    }
    if (colour == 0) return Cell{};
    const auto& glyphs = readableGlyphs(info.cellHeight);
    auto found = glyphs.find(shape);
    if (found == glyphs.end()) return Cell{Cell::Other};
    return Cell{Cell::Glyph, found->second, colour};
}

void appendCellText(std::string& out, const Cell& cell) {
    switch (cell.kind) {
    case Cell::Blank: out += ' '; break;
    case Cell::Other: out += "\u00b7"; break;
    case Cell::Glyph:
        if (cell.code == 177)
            out += "\u2592";
        else if (cell.code == 179)
            out += "\u2502";
        else
            out += static_cast<char>(cell.code);
        break;
    }
}

void appendCellColour(std::string& out, const Cell& cell) {
    if (cell.kind == Cell::Glyph)
        out += "0123456789abcdef"[cell.colour & 15];
    else
        appendCellText(out, cell);
}

template <typename Append>
std::string grid(const ScreenModel& screen, Append append) {
    std::string out;
    for (int row = 1; row <= screen.info().rows; ++row) {
        for (int column = 1; column <= screen.info().columns; ++column)
            append(out, readCell(screen, row, column));
        out += '\n';
    }
    return out;
}

}  // namespace

std::string screenText(const ScreenModel& screen) { return grid(screen, appendCellText); }

std::string screenColours(const ScreenModel& screen) {
    return grid(screen, appendCellColour);
}

std::string screenRow(const ScreenModel& screen, int row) {
    std::string out;
    for (int column = 1; column <= screen.info().columns; ++column)
        appendCellText(out, readCell(screen, row, column));
    return out;
}

std::string screenCells(const ScreenModel& screen, int row, int column, std::size_t length,
                        bool colours) {
    std::string out;
    const auto last = static_cast<int>(std::min<long long>(
        screen.info().columns, static_cast<long long>(column) + static_cast<long long>(length) - 1));
    for (int c = std::max(column, 1); c <= last; ++c) {
        const Cell cell = readCell(screen, row, c);
        colours ? appendCellColour(out, cell) : appendCellText(out, cell);
    }
    return out;
}

}  // namespace zaldor
