#include "console/ScreenText.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "console/Font.h"

namespace zaldor {

namespace {

// A cell's shape: one byte a pixel row, the leftmost pixel in the high bit.
using Shape = std::string;

// The codes whose glyphs are text. Codes 1 to 31 and 127 stand for pictures (smileys,
// arrows) that many terminals show wider than a cell, so they stay drawings.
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

void trim(std::string& text) {
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
}

// The rows of an area that hold text, each trimmed.
std::vector<std::string> areaLines(const ScreenModel& screen, int top, int left, int bottom, int right) {
    std::vector<std::string> lines;
    for (int row = std::max(top, 1); row <= std::min(bottom, screen.info().rows); ++row) {
        std::string text = readRowText(screen, row, left, right);
        if (!text.empty()) lines.push_back(std::move(text));
    }
    return lines;
}

// A said line as one line of text: a line break or another control character in it would
// end the line early or act on a terminal.
std::string oneLine(const std::string& said) {
    std::string line;
    for (char c : said) line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    trim(line);
    return line;
}

bool sameScreen(const ScreenText& before, const ScreenText& now) {
    return std::equal(before.begin(), before.end(), now.begin(), now.end(),
                      [](const TextBlock& a, const TextBlock& b) { return a.name == b.name; });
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

std::string readRowText(const ScreenModel& screen, int row, int left, int right) {
    std::string text;
    if (row < 1 || row > screen.info().rows) return text;
    for (int column = std::max(left, 1); column <= std::min(right, screen.info().columns); ++column) {
        const auto glyph = readGlyphCell(screen, row, column);
        text += glyph ? cp437Utf8(glyph->code) : std::string(" ");
    }
    trim(text);
    return text;
}

ScreenText readScreenText(const ScreenModel& screen) {
    ScreenText text;
    const ModeInfo& info = screen.info();
    if (screen.parts().empty()) {
        TextBlock all{wholeScreen, areaLines(screen, 1, 1, info.rows, info.columns)};
        if (!all.lines.empty()) text.push_back(std::move(all));
        return text;
    }
    for (const ScreenPart& part : screen.parts()) {
        TextBlock block{part.name, {}};
        if (part.isArea()) {
            block.lines = areaLines(screen, part.top, part.left, part.bottom, part.right);
        } else if (std::string line = oneLine(part.line); !line.empty()) {
            block.lines.push_back(std::move(line));
        }
        if (!block.lines.empty()) text.push_back(std::move(block));
    }
    return text;
}

std::string joinLines(const ScreenText& text) {
    std::string out;
    for (const TextBlock& block : text)
        for (const std::string& line : block.lines) out += line + '\n';
    return out;
}

std::vector<std::string> changedLines(const ScreenText& before, const ScreenText& now) {
    const bool same = sameScreen(before, now);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (same && now[i] == before[i]) continue;
        auto from = now[i].lines.begin();
        // A screen that says nothing of itself is read as it is printed: lines that came
        // below the ones said are said alone.
        const std::vector<std::string>& old = same ? before[i].lines : std::vector<std::string>{};
        if (now[i].name == wholeScreen && old.size() < now[i].lines.size() &&
            std::equal(old.begin(), old.end(), from))
            from += static_cast<std::ptrdiff_t>(old.size());
        lines.insert(lines.end(), from, now[i].lines.end());
    }
    return lines;
}

}  // namespace zaldor
