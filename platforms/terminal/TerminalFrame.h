#pragma once
// From the grid of terminal cells to the bytes that show it: only the cells that changed
// since the last frame, with colours in the depth the terminal has, the grid centred.

#include <optional>
#include <string>
#include <vector>

#include "platforms/terminal/TerminalPicture.h"

namespace zaldor {

enum class ColourDepth {
    None,       // NO_COLOR: the terminal's own colours
    Sixteen,
    Indexed256,
    TrueColour,
};

// The depth the environment asks for: NO_COLOR (set, not empty) for none, COLORTERM
// truecolor or 24bit for the exact palette, a TERM with 256color for 256, else 16.
ColourDepth colourDepthFrom(const char* noColor, const char* colorTerm, const char* term);

// The nearest of the 16 colours (PC order: 0 black, 1 blue ... 15 white) and of the
// 256-colour cube and grey ramp (16 to 255).
int nearestOf16(Rgb colour);
int nearestOf256(Rgb colour);


struct TerminalSize {
    int columns = 0;
    int rows = 0;
    bool operator==(const TerminalSize&) const = default;
};

class TerminalFrame {
public:
    explicit TerminalFrame(ColourDepth depth) : depth_(depth) {}

    // The bytes that bring the terminal from what it shows to the picture, centred in a
    // terminal of `size`, with the cursor at the given grid cell (row and column from 0)
    // or hidden. Empty when nothing changed.
    std::string frame(const TerminalPicture& picture, TerminalSize size,
                      std::optional<std::pair<int, int>> cursor);
    // The terminal too small for the picture: a line in its middle asks for the size needed.
    std::string tooSmall(TerminalSize needed, TerminalSize size);
    // The terminal no longer shows what the last frame wrote (it was resized, or handed
    // to the command interpreter): the next frame clears it and writes every cell.
    void invalidate() { valid_ = false; }
    bool valid() const { return valid_; }

private:
    void appendColours(std::string& out, const TerminalCell& cell);

    ColourDepth depth_;
    bool valid_ = false;
    TerminalSize size_;
    int columns_ = 0, rows_ = 0;
    std::vector<TerminalCell> shown_;
    bool cursorShown_ = false;
    std::pair<int, int> cursorAt_{-1, -1};
    // The colours the terminal writes with now.
    bool penKnown_ = false;
    Rgb penForeground_{}, penBackground_{};
};

}  // namespace zaldor
