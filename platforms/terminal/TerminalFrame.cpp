/*
 * Turns a picture of character cells into the escape sequences that bring the terminal to it, with
 * colours cut down to what the terminal can show. A frame is either full, after a clear, or made
 * of the runs that differ from the cells last sent. That comparison, the pen colours and the
 * cursor's place are remembered from call to call, so the bytes returned must reach the terminal
 * whole and in order. The too-small notice drops this memory, which makes the next frame a full
 * one.
 */
#include "platforms/terminal/TerminalFrame.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "console/Printable.h"

namespace zaldor {

namespace {

// Squared, since the callers compare distances and need no root; at most 3 * 255 * 255 = 195075.
int distance(Rgb a, Rgb b) {
    const int r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
    return r * r + g * g + bl * bl;
}

void appendNumber(std::string& out, int n) { out += std::to_string(n); }

// The terminal counts from 1, so row 0, column 0 goes out as 1;1.
void moveTo(std::string& out, int row, int column) {  // counted from 0
    out += "\x1b[";
    appendNumber(out, row + 1);
    out += ';';
    appendNumber(out, column + 1);
    out += 'H';
}

// The SGR number of one of the 16 colours (PC order) as foreground (base 30) or
// background (base 40); the bright half comes as 90 and 100.
int ansiOf16(int pc, int base) {
    // Swaps bits 0 and 2, because PC order has blue lowest and ANSI has red lowest: PC 1 as
    // foreground gives 34, PC 12 gives 91.
    const int ansi = ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
    return (pc >= 8 ? base + 60 : base) + ansi;
}

constexpr std::array<int, 6> cubeLevels{0, 95, 135, 175, 215, 255};

}  // namespace

// The first setting that decides wins: a non-empty noColor outranks the other two. Each argument
// may be null.
ColourDepth colourDepthFrom(const char* noColor, const char* colorTerm, const char* term) {
    if (noColor && *noColor) return ColourDepth::None;
    if (colorTerm) {
        const std::string_view value(colorTerm);
        if (value == "truecolor" || value == "24bit") return ColourDepth::TrueColour;
    }
    if (term && std::string_view(term).find("256color") != std::string_view::npos) return ColourDepth::Indexed256;
    return ColourDepth::Sixteen;
}

// Gives an index in PC order, which ansiOf16 must still convert; of equally near colours the lower
// index wins.
int nearestOf16(Rgb colour) {
    const auto& palette = pcPalette();
    int best = 0, bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < 16; ++i) {
        const int d = distance(colour, palette[static_cast<std::size_t>(i)]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// The channels can be matched one by one because the distance is a sum over them. The grey ramp
// (232 to 255, levels 8 to 238) wins only when strictly nearer: 100,100,100 is 75 from cube level
// 95 but 12 from grey 98, so it gives 241.
int nearestOf256(Rgb colour) {
    auto level = [](int v) {
        int best = 0;
        for (int i = 1; i < 6; ++i)
            if (std::abs(cubeLevels[static_cast<std::size_t>(i)] - v) <
                std::abs(cubeLevels[static_cast<std::size_t>(best)] - v))
                best = i;
        return best;
    };
    const int r = level(colour.r), g = level(colour.g), b = level(colour.b);
    const Rgb cube{static_cast<std::uint8_t>(cubeLevels[static_cast<std::size_t>(r)]),
                   static_cast<std::uint8_t>(cubeLevels[static_cast<std::size_t>(g)]),
                   static_cast<std::uint8_t>(cubeLevels[static_cast<std::size_t>(b)])};
    const int average = (colour.r + colour.g + colour.b) / 3;
    // The 5 rounds to the nearest step; the clamp holds near-white at the last grey.
    const int step = std::clamp((average - 8 + 5) / 10, 0, 23);
    const auto grey = static_cast<std::uint8_t>(8 + 10 * step);
    if (distance(colour, Rgb{grey, grey, grey}) < distance(colour, cube)) return 232 + step;
    return 16 + 36 * r + 6 * g + b;
}

void TerminalFrame::appendColours(std::string& out, const TerminalCell& cell) {
    if (depth_ == ColourDepth::None) return;
    // The pen is kept as the full colours asked for, before any reduction to the terminal's depth.
    if (penKnown_ && cell.foreground == penForeground_ && cell.background == penBackground_) return;
    out += "\x1b[";
    switch (depth_) {
    case ColourDepth::TrueColour:
        for (const auto& [base, c] : {std::pair{38, cell.foreground}, std::pair{48, cell.background}}) {
            if (base == 48) out += ';';
            appendNumber(out, base);
            out += ";2;";
            appendNumber(out, c.r);
            out += ';';
            appendNumber(out, c.g);
            out += ';';
            appendNumber(out, c.b);
        }
        break;
    case ColourDepth::Indexed256:
        out += "38;5;";
        appendNumber(out, nearestOf256(cell.foreground));
        out += ";48;5;";
        appendNumber(out, nearestOf256(cell.background));
        break;
    default:
        appendNumber(out, ansiOf16(nearestOf16(cell.foreground), 30));
        out += ';';
        appendNumber(out, ansiOf16(nearestOf16(cell.background), 40));
        break;
    }
    out += 'm';
    penKnown_ = true;
    penForeground_ = cell.foreground;
    penBackground_ = cell.background;
}

std::string TerminalFrame::frame(const TerminalPicture& picture, TerminalSize size,
                                 std::optional<std::pair<int, int>> cursor) {
    std::string out;
    const bool full = !valid_ || size != size_ || picture.columns() != columns_ || picture.rows() != rows_;
    // Centred, but never off the top or left when the picture is larger. A new size forces a full
    // frame, so these offsets hold for the cells already shown.
    const int top = std::max(0, (size.rows - picture.rows()) / 2);
    const int left = std::max(0, (size.columns - picture.columns()) / 2);
    if (full) {
        // The terminal's own colours around the picture.
        out += "\x1b[0m\x1b[2J";
        // The reset above changed the terminal's colours, so the first cell must set its own.
        penKnown_ = false;
        size_ = size;
        columns_ = picture.columns();
        rows_ = picture.rows();
        shown_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), TerminalCell{});
    }

    bool hidden = false;
    for (int row = 0; row < rows_; ++row) {
        int column = 0;
        while (column < columns_) {
            const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
            if (!full && shown_[at + static_cast<std::size_t>(column)] == picture.at(row, column)) {
                ++column;
                continue;
            }
            // Hidden once, before the first write, so that the cursor isn't seen running along the
            // changes.
            if (!hidden && cursorShown_) out += "\x1b[?25l";
            hidden = true;
            moveTo(out, top + row, left + column);
            // The run of changed cells; a gap of a few unchanged ones costs less written
            // than a move over it.
            int end = column;
            int same = 0;
            for (int c = column; c < columns_; ++c) {
                if (!full && shown_[at + static_cast<std::size_t>(c)] == picture.at(row, c)) {
                    // Up to four unchanged cells are written through: changes at columns 3 and 8
                    // make one run, at 3 and 9 two. The end stays just after the last change, so
                    // trailing unchanged cells are not sent.
                    if (++same > 4) break;
                } else {
                    same = 0;
                    end = c + 1;
                }
            }
            for (int c = column; c < end; ++c) {
                const TerminalCell& cell = picture.at(row, c);
                appendColours(out, cell);
                appendUtf8(out, cell.symbol);
                shown_[at + static_cast<std::size_t>(c)] = cell;
            }
            column = end;
        }
    }
    valid_ = true;

    // The cursor is given in the picture's cells; one outside them counts as none.
    const bool wantCursor = cursor && cursor->first >= 0 && cursor->first < rows_ && cursor->second >= 0 &&
                            cursor->second < columns_;
    if (wantCursor) {
        const std::pair<int, int> at{top + cursor->first, left + cursor->second};
        // Anything written has moved or hidden the cursor, so it is placed again even where its
        // position is the same.
        if (!out.empty() || !cursorShown_ || at != cursorAt_) {
            moveTo(out, at.first, at.second);
            out += "\x1b[?25h";
        }
        cursorShown_ = true;
        cursorAt_ = at;
    } else if (cursorShown_ || full) {
        // A full frame sends this even if no cursor was shown, as the terminal's own may be
        // visible.
        out += "\x1b[?25l";
        cursorShown_ = false;
    }
    return out;
}

std::string TerminalFrame::tooSmall(TerminalSize needed, TerminalSize size) {
    std::string text = "The game needs " + std::to_string(needed.columns) + " x " + std::to_string(needed.rows) +
                       " (this terminal is " + std::to_string(size.columns) + " x " + std::to_string(size.rows) +
                       ")";
    // Too long a text gives way to a shorter one, then is cut: for 80 x 25 in 40 x 10 the first
    // takes 49 columns, so "80 x 25 needed" is shown. The text is plain ASCII, so its bytes equal
    // its columns.
    if (size.columns > 0 && static_cast<int>(text.size()) > size.columns)
        text = std::to_string(needed.columns) + " x " + std::to_string(needed.rows) + " needed";
    if (size.columns > 0 && static_cast<int>(text.size()) > size.columns)
        text.resize(static_cast<std::size_t>(size.columns));
    std::string out = "\x1b[0m\x1b[?25l\x1b[2J";
    moveTo(out, std::max(0, (size.rows - 1) / 2),
           std::max(0, (size.columns - static_cast<int>(text.size())) / 2));
    out += text;
    // The notice has replaced the picture, so the next frame must clear and draw everything.
    valid_ = false;
    penKnown_ = false;
    cursorShown_ = false;
    return out;
}

}  // namespace zaldor
