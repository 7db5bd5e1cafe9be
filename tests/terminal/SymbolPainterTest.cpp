// Drawn cells as symbols: the two most frequent colours of the cell, and a symbol that
// lights the part of the cell that a thin line crosses, wherever the line is.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "console/ScreenModel.h"
#include "platforms/terminal/SymbolPainter.h"
#include "platforms/terminal/TerminalPicture.h"

namespace zaldor {
namespace {

Rgb pc(int index) { return pcPalette()[static_cast<std::size_t>(index)]; }

// Which parts of the cell a symbol lights, as the terminal draws it: a 2 x 3 grid of
// sextants (bit 0 the top left, then row by row), a 2 x 2 grid of quadrants, or halves.
struct Parts {
    int columns = 0, rows = 0;
    unsigned lit = 0;  // bit (row * columns + column)
};

std::optional<Parts> partsOf(char32_t c) {
    if (c >= 0x1FB00 && c <= 0x1FB3B) {
        // The sextants in the order of their patterns, without the blank, the two halves
        // of columns (21: the left, 42: the right) and the full block.
        unsigned pattern = 0;
        for (char32_t at = 0x1FB00; at <= c; ++at) {
            ++pattern;
            if (pattern == 21 || pattern == 42) ++pattern;
        }
        return Parts{2, 3, pattern};
    }
    switch (c) {
    case U'\u2580': return Parts{1, 2, 0b01};
    case U'\u2584': return Parts{1, 2, 0b10};
    case U'\u258C': return Parts{2, 1, 0b01};
    case U'\u2590': return Parts{2, 1, 0b10};
    case U'\u2598': return Parts{2, 2, 0b0001};
    case U'\u259D': return Parts{2, 2, 0b0010};
    case U'\u2596': return Parts{2, 2, 0b0100};
    case U'\u2597': return Parts{2, 2, 0b1000};
    case U'\u259A': return Parts{2, 2, 0b1001};
    case U'\u259E': return Parts{2, 2, 0b0110};
    case U'\u2599': return Parts{2, 2, 0b1101};
    case U'\u259B': return Parts{2, 2, 0b0111};
    case U'\u259C': return Parts{2, 2, 0b1011};
    case U'\u259F': return Parts{2, 2, 0b1110};
    default: return std::nullopt;
    }
}

// True when the pixel (x, y) of a cell of width x height overlaps a lit part.
bool lights(const Parts& parts, int width, int height, int x, int y) {
    for (int row = 0; row < parts.rows; ++row)
        for (int column = 0; column < parts.columns; ++column) {
            if (!(parts.lit & (1u << (row * parts.columns + column)))) continue;
            // The part spans [left, right) x [top, bottom) in pixels, possibly fractions.
            const double left = double(column) * width / parts.columns, right = double(column + 1) * width / parts.columns;
            const double top = double(row) * height / parts.rows, bottom = double(row + 1) * height / parts.rows;
            if (x + 1 > left && x < right && y + 1 > top && y < bottom) return true;
        }
    return false;
}

struct Fixture {
    std::string name;
    int width, height;
    std::function<int(int x, int y)> colour;  // a palette index for each pixel
};

CellPixels cellOf(const Fixture& f) {
    CellPixels cell{f.width, f.height, {}};
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) cell.pixels.push_back(pc(f.colour(x, y)));
    return cell;
}

// Thin lines and dots on a ground, at every place a cell of each height has for them.
std::vector<Fixture> thinLines() {
    std::vector<Fixture> fixtures;
    for (const auto& [width, height] : {std::pair{8, 14}, std::pair{8, 16}, std::pair{8, 8}, std::pair{4, 8}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height) + " ";
        for (int at = 0; at < height; ++at)
            fixtures.push_back({size + "row " + std::to_string(at), width, height,
                                [at](int, int y) { return y == at ? 12 : 0; }});
        for (int at = 0; at < width; ++at)
            fixtures.push_back({size + "column " + std::to_string(at), width, height,
                                [at](int x, int) { return x == at ? 15 : 1; }});
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                fixtures.push_back({size + "dot " + std::to_string(x) + "," + std::to_string(y), width, height,
                                    [x, y](int px, int py) { return px == x && py == y ? 14 : 6; }});
        fixtures.push_back({size + "diagonal", width, height,
                            [width, height](int x, int y) { return x == y * width / height ? 10 : 0; }});
        // A line of one colour beside a line of another on a ground: both are ink, in the
        // second most frequent colour.
        fixtures.push_back({size + "two lines", width, height,
                            [](int x, int y) { return y == 1 ? 12 : x == 2 ? 9 : 0; }});
    }
    return fixtures;
}

TEST(SymbolPainter, AThinLineLightsAPartOfTheCellItCrossesInTheCellsTwoMostFrequentColours) {
    const std::vector<Fixture> fixtures = thinLines();
    std::vector<CellPixels> cells;
    for (const Fixture& f : fixtures) cells.push_back(cellOf(f));
    SymbolPainter painter;
    const std::vector<SymbolCell> symbols = painter.paint(cells);
    ASSERT_EQ(symbols.size(), fixtures.size());
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        const Fixture& f = fixtures[i];
        const SymbolCell& s = symbols[i];
        const auto parts = partsOf(s.symbol);
        ASSERT_TRUE(parts.has_value()) << f.name << ": U+" << std::hex << unsigned(s.symbol)
                                       << " is no symbol of whole parts";
        const auto [ground, ink] = twoMostFrequent(cells[i]);
        EXPECT_EQ(s.background, ground) << f.name;
        EXPECT_EQ(s.foreground, ink) << f.name;
        EXPECT_NE(s.foreground, s.background) << f.name;
        bool crossed = false;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (pc(f.colour(x, y)) != ground && lights(*parts, f.width, f.height, x, y)) crossed = true;
        EXPECT_TRUE(crossed) << f.name << ": U+" << std::hex << unsigned(s.symbol) << " lights no part the ink crosses";
    }
}

TEST(SymbolPainter, TheTwoMostFrequentColoursTheFirstMetWhereTheyTie) {
    auto cell = [](std::vector<int> indices) {
        CellPixels c{static_cast<int>(indices.size()), 1, {}};
        for (int i : indices) c.pixels.push_back(pc(i));
        return c;
    };
    EXPECT_EQ(twoMostFrequent(cell({4, 4, 4, 1, 1, 2})), (std::pair{pc(4), pc(1)}));
    EXPECT_EQ(twoMostFrequent(cell({2, 1, 1, 2, 3})), (std::pair{pc(2), pc(1)}));
    EXPECT_EQ(twoMostFrequent(cell({5, 5})), (std::pair{pc(5), pc(5)}));
}

TEST(SymbolPainter, ACellOfOneColourIsABlankAndLargeAreasTakeTheirShape) {
    auto cell = [](int width, int height, auto colour) {
        CellPixels c{width, height, {}};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) c.pixels.push_back(pc(colour(x, y)));
        return c;
    };
    SymbolPainter painter;
    const auto symbols = painter.paint({cell(8, 14, [](int, int) { return 3; }),
                                        cell(8, 16, [](int x, int) { return x < 4 ? 12 : 0; }),
                                        cell(8, 14, [](int, int y) { return y < 5 ? 2 : 0; })});
    EXPECT_EQ(symbols[0], (SymbolCell{U' ', pc(3), pc(3)}));
    // Half and half: the left half block, or the right one the other way round.
    EXPECT_TRUE(symbols[1] == (SymbolCell{U'\u258C', pc(0), pc(12)}) ||
                symbols[1] == (SymbolCell{U'\u2590', pc(0), pc(12)}) ||
                symbols[1] == (SymbolCell{U'\u2590', pc(12), pc(0)}) ||
                symbols[1] == (SymbolCell{U'\u258C', pc(12), pc(0)}));
    // The upper third: the two upper sextants in green on black.
    EXPECT_EQ(symbols[2], (SymbolCell{U'\U0001FB02', pc(2), pc(0)}));

    // Without colours only the shape counts; the same symbols.
    SymbolPainter shapes(true);
    const auto plain = shapes.paint({cell(8, 14, [](int, int y) { return y < 5 ? 2 : 0; })});
    EXPECT_EQ(plain[0].symbol, U'\U0001FB02');
}

// The same through the picture of a screen: lines of one pixel in every row and column of
// a cell, in the modes of 14 and 16 pixel high cells; a line of a third colour beside.
TEST(SymbolPainter, EveryLineOfAScreenShowsInItsCellInTheCellsColours) {
    for (ScreenMode mode : {ScreenMode::Graphics640x350, ScreenMode::Graphics640x480}) {
        ScreenModel screen;
        screen.setScreenMode(mode);
        const int height = screen.info().cellHeight;
        for (int at = 0; at < height; ++at) {
            // Row 1: a horizontal line in cell `at`; row 2: a vertical one in the first 8.
            screen.drawLine(8 * at, at, 8 * at + 7, at, 12);
            if (at < 8) screen.drawLine(8 * at + at, height, 8 * at + at, 2 * height - 1, 7);
            // Row 3: a short blue line and a longer grey one on green.
            screen.fillBox(8 * at, 2 * height, 8 * at + 7, 3 * height - 1, 2);
            screen.drawLine(8 * at, 2 * height + at, 8 * at + 2, 2 * height + at, 1);
            screen.drawLine(8 * at + 7, 2 * height, 8 * at + 7, 3 * height - 1, 8);
        }
        TerminalPicture picture(Drawings::Symbols, false);
        picture.update(screen);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < height; ++column) {
                if (row == 1 && column >= 8) continue;
                const std::string where = std::string(modeName(mode)) + " row " + std::to_string(row + 1) +
                                          " column " + std::to_string(column + 1);
                // The cell's colours by count, most first; ties to the one met first.
                std::vector<std::pair<int, int>> counts;  // (count, -first place) by colour
                std::array<int, 16> count{}, first{};
                for (int y = height - 1; y >= 0; --y)
                    for (int x = 7; x >= 0; --x) {
                        const int c = screen.pixel(8 * column + x, height * row + y);
                        ++count[static_cast<std::size_t>(c)];
                        first[static_cast<std::size_t>(c)] = y * 8 + x;
                    }
                std::vector<int> byCount;
                for (int c = 0; c < 16; ++c)
                    if (count[static_cast<std::size_t>(c)]) byCount.push_back(c);
                std::sort(byCount.begin(), byCount.end(), [&](int a, int b) {
                    return std::pair{-count[static_cast<std::size_t>(a)], first[static_cast<std::size_t>(a)]} <
                           std::pair{-count[static_cast<std::size_t>(b)], first[static_cast<std::size_t>(b)]};
                });
                const TerminalCell& shown = picture.at(row, column);
                if (shown.text) continue;  // a line that is a glyph of the font (a box line)
                ASSERT_GE(byCount.size(), 2u) << where;
                EXPECT_EQ(shown.background, pc(byCount[0])) << where;
                EXPECT_EQ(shown.foreground, pc(byCount[1])) << where;
                const auto parts = partsOf(shown.symbol);
                ASSERT_TRUE(parts.has_value()) << where << ": U+" << std::hex << unsigned(shown.symbol);
                bool crossed = false;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < 8; ++x)
                        if (screen.pixel(8 * column + x, height * row + y) != byCount[0] &&
                            lights(*parts, 8, height, x, y))
                            crossed = true;
                EXPECT_TRUE(crossed) << where << ": U+" << std::hex << unsigned(shown.symbol);
            }
    }
}

}  // namespace
}  // namespace zaldor
