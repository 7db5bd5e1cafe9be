/*
 * Reads a screen back as text, one character to a cell, or as a grid of colour digits. Each cell
 * is first sorted into blank, glyph or other, and an append function then turns that into output.
 * Whole screens, single rows and parts of rows share these steps, so they agree on how a cell
 * looks. Rows and columns count from 1, and only the whole-screen grids put a line break after
 * each row.
 */
#include <algorithm>
#include <optional>

#include "console/ScreenText.h"
#include "apps/replay/Replay.h"

namespace zaldor {

namespace {

struct Cell {
    enum Kind { Blank, Glyph, Other } kind = Blank;
    std::uint8_t code = ' ';
    int colour = 0;
};

// The grid's reading of the shared reader's cell: characters on colour 0 only, and of
// them only the printable ASCII and the menu's two markers, so that a cell of any other
// colour or code shows as a dot.
Cell readCell(const ScreenModel& screen, int row, int column) {
    const std::optional<GlyphCell> glyph = readGlyphCell(screen, row, column);
    if (!glyph || glyph->background != 0) return Cell{Cell::Other};
    // A glyph in colour 0 on colour 0 cannot be seen. This comes before the test of the code, so
    // such a cell is blank whatever its code, not a dot.
    if (glyph->foreground == 0) return Cell{};
    const bool shown = (glyph->code >= 33 && glyph->code <= 126) || glyph->code == 177 || glyph->code == 179;
    if (!shown) return Cell{Cell::Other};
    return Cell{Cell::Glyph, glyph->code, glyph->foreground};
}

void appendCellText(std::string& out, const Cell& cell) {
    switch (cell.kind) {
    case Cell::Blank: out += ' '; break;
    // The dot and the two markers take several bytes in UTF-8, so a row's length in bytes can
    // exceed its number of cells.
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

// Blanks and dots look as they do in the text grid, so the two grids line up cell by cell. The
// mask keeps the index within the 16 digits.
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
    // Of 80 columns, column 78 with length 5 gives min(80, 82) = 80, so three cells. A column
    // below 1 uses up length as well: -1 with length 4 ends at 2 and gives columns 1 and 2.
    const auto last = static_cast<int>(std::min<long long>(
        screen.info().columns, static_cast<long long>(column) + static_cast<long long>(length) - 1));
    for (int c = std::max(column, 1); c <= last; ++c) {
        const Cell cell = readCell(screen, row, c);
        colours ? appendCellColour(out, cell) : appendCellText(out, cell);
    }
    return out;
}

}  // namespace zaldor
