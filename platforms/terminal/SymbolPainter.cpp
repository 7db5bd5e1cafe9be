#include "platforms/terminal/SymbolPainter.h"

#include <algorithm>
#include <array>

namespace zaldor {

namespace {

// The parts of a cell: two columns and three rows (sextants) or two (quadrants); bit
// (row * 2 + column).
constexpr int partColumns = 2;

// The character that lights the parts of `lit` (neither none nor all).
char32_t symbolOf(unsigned lit, int rows) {
    if (rows == 2) {
        static constexpr char32_t quadrants[16] = {U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C',
                                                   U'\u259E', U'\u259B', U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                                   U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
        return quadrants[lit & 15];
    }
    // The sextants follow their patterns from 1, without the two whole columns, which are
    // the half blocks.
    constexpr unsigned leftColumn = 0b010101, rightColumn = 0b101010;
    if (lit == leftColumn) return U'\u258C';
    if (lit == rightColumn) return U'\u2590';
    unsigned skipped = 0;
    if (lit > leftColumn) ++skipped;
    if (lit > rightColumn) ++skipped;
    return static_cast<char32_t>(0x1FB00 + lit - 1 - skipped);
}

struct Choice {
    unsigned lit = 0;
    int rows = 3;
    long error = 0;  // the area shown wrong, in the same units as the ink
};

// The parts of a grid of `rows` that the ink lights. A row of pixels is shared by the part
// rows it overlaps (in 1/rows of a pixel), so that no row is lost where a part's edge falls
// inside it.
Choice choose(const CellPixels& cell, Rgb ground, int rows) {
    const int count = partColumns * rows;
    std::array<int, 6> ink{};
    const int half = cell.width / partColumns;
    for (int y = 0; y < cell.height; ++y) {
        for (int row = 0; row < rows; ++row) {
            const int overlap = std::min(rows * (y + 1), (row + 1) * cell.height) - std::max(rows * y, row * cell.height);
            if (overlap <= 0) continue;
            for (int x = 0; x < cell.width; ++x)
                if (cell.pixels[static_cast<std::size_t>(y * cell.width + x)] != ground)
                    ink[static_cast<std::size_t>(row * partColumns + std::min(x / half, 1))] += overlap;
        }
    }
    // A part's size, and the ink of a line of one pixel across it, the shorter way.
    const int area = half * cell.height;
    const int line = rows * std::min(half, cell.height / rows);
    Choice choice{0, rows, 0};
    int most = 0;
    for (int part = 0; part < count; ++part) {
        const int in = ink[static_cast<std::size_t>(part)];
        most = std::max(most, in);
        if (2 * in >= area || in >= line) choice.lit |= 1u << part;
    }
    // Only dots: the parts that hold the most of them.
    if (choice.lit == 0)
        for (int part = 0; part < count; ++part)
            if (2 * ink[static_cast<std::size_t>(part)] >= most) choice.lit |= 1u << part;
    // Some ground shows always: the part with the least ink goes back to it.
    if (choice.lit == (1u << count) - 1) {
        int least = 0;
        for (int part = 1; part < count; ++part)
            if (ink[static_cast<std::size_t>(part)] < ink[static_cast<std::size_t>(least)]) least = part;
        choice.lit &= ~(1u << least);
    }
    for (int part = 0; part < count; ++part) {
        const int in = ink[static_cast<std::size_t>(part)];
        choice.error += (choice.lit & (1u << part)) ? area - in : in;
    }
    // Comparable between the grids: both in sixths of a pixel.
    choice.error *= 6 / rows;
    return choice;
}

}  // namespace

std::pair<Rgb, Rgb> twoMostFrequent(const CellPixels& cell) {
    // At most 16 colours in a cell of the game's modes; any more are counted all the same.
    std::vector<std::pair<Rgb, int>> counts;
    for (const Rgb& c : cell.pixels) {
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == c; });
        if (found == counts.end())
            counts.emplace_back(c, 1);
        else
            ++found->second;
    }
    if (counts.empty()) return {Rgb{0, 0, 0}, Rgb{0, 0, 0}};
    // Stable: of equal counts the colour met first stays first.
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return {counts[0].first, counts.size() > 1 ? counts[1].first : counts[0].first};
}

std::vector<SymbolCell> SymbolPainter::paint(const std::vector<CellPixels>& cells) const {
    std::vector<SymbolCell> out;
    out.reserve(cells.size());
    for (const CellPixels& cell : cells) {
        const auto [ground, ink] = twoMostFrequent(cell);
        if (ink == ground) {
            out.push_back({U' ', shapesOnly_ ? Rgb{} : ground, shapesOnly_ ? Rgb{} : ground});
            continue;
        }
        // The grid that shows the cell better; the finer one where they are equal.
        const Choice sextants = choose(cell, ground, 3);
        const Choice quadrants = choose(cell, ground, 2);
        const Choice& best = quadrants.error < sextants.error ? quadrants : sextants;
        const char32_t symbol = symbolOf(best.lit, best.rows);
        out.push_back(shapesOnly_ ? SymbolCell{symbol, Rgb{}, Rgb{}} : SymbolCell{symbol, ink, ground});
    }
    return out;
}

}  // namespace zaldor
