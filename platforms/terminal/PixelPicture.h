#pragma once
// The screen model's exact picture in the terminal's own pixels: images in the sixel format
// or in the kitty graphics protocol, made by libchafa. Each screen pixel becomes a square of
// whole terminal pixels, as large as the terminal's cells allow, and the picture is centred
// in them. The picture is cut into tiles of cells; after the first frame only the tiles
// whose pixels changed are sent again.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/ScreenModel.h"
#include "console/TextCursor.h"
#include "platforms/terminal/TerminalFrame.h"
#include "platforms/terminal/TerminalProbe.h"

namespace zaldor {

enum class PixelProtocol { Sixel, Kitty };

struct ChafaLibrary;

// Where the picture stands in the terminal.
struct PixelLayout {
    int scale = 0;    // terminal pixels across and down for a screen pixel; 0: it does not fit
    int column = 0;   // the first cell it covers, counted from 0
    int row = 0;
    int columns = 0;  // the cells it covers
    int rows = 0;
    int x = 0;        // where it begins inside those cells, in pixels
    int y = 0;
    bool operator==(const PixelLayout&) const = default;
};

// The layout of a picture of `width` x `height` pixels in a terminal of `size` cells of
// `cell` pixels. A sixel image that reaches the last row scrolls the terminal, and its
// height is sent in whole bands of six pixels: in sixel the picture keeps off the last row
// and leaves room for a band below it.
PixelLayout pixelLayout(int width, int height, TerminalSize size, CellSize cell, PixelProtocol protocol);

// The smallest terminal that shows such a picture.
TerminalSize pixelCellsNeeded(int width, int height, CellSize cell, PixelProtocol protocol);

// libchafa is loaded when the first picture is made; making one throws LibraryMissing
// when it cannot be.
class PixelPicture {
public:
    PixelPicture(PixelProtocol protocol, CellSize cell);
    ~PixelPicture();
    PixelPicture(const PixelPicture&) = delete;
    PixelPicture& operator=(const PixelPicture&) = delete;

    // The bytes that bring the terminal to the screen's picture (with the line editor's
    // cursor when given), in a terminal of `size`: everything after a change of the layout
    // or an invalidate, else the tiles that changed. Empty when nothing did.
    std::string frame(const ScreenModel& screen, const std::optional<TextCursor>& cursor, TerminalSize size);
    // The terminal no longer shows the last frame: the next one clears it and sends all.
    void invalidate() { valid_ = false; }
    bool valid() const { return valid_; }
    // The bytes that take every picture off the terminal (the game ends, the command
    // interpreter takes the terminal).
    std::string clear() const;
    // Whether `size` is large enough for the screen's picture, and what would be.
    bool fits(const ScreenModel& screen, TerminalSize size) const;
    TerminalSize needed(const ScreenModel& screen) const;

    CellSize cell() const { return cell_; }
    PixelProtocol protocol() const { return protocol_; }

private:
    // The image of the plane's rectangle (in pixels), placed at the terminal's cell
    // (counted from 0); `id` names it where the protocol names images.
    std::string image(int x, int y, int width, int height, int id, int placeRow, int placeColumn);

    std::unique_ptr<const ChafaLibrary> chafa_;
    PixelProtocol protocol_;
    CellSize cell_;
    int tileColumns_;
    bool valid_ = false;
    PixelLayout layout_;
    // The picture as the terminal shows it: RGB, the covered cells (and in sixel the black
    // rows below them), and what the last frame made of it.
    int planeWidth_ = 0, planeHeight_ = 0;
    std::vector<std::uint8_t> plane_, shown_;
    std::vector<std::uint8_t> indices_;  // the screen's pixels (in sixel with the cursor drawn in)
    // In kitty, the cursor's own image: where it is in the plane's pixels, and its colour.
    struct CursorMark {
        int x, y, width, height;
        Rgb colour;
        bool operator==(const CursorMark&) const = default;
    };
    std::optional<CursorMark> cursorShown_;
};

}  // namespace zaldor
