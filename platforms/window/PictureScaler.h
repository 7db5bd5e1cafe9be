#pragma once
// Scales the console's picture of palette indices onto the window. The result is that of
// copying every mode pixel to a block of whole-number size (at least as large as the
// picture rectangle) and smoothing that copy bilinearly onto the 4:3 picture rectangle:
// pixel edges stay crisp, blending only where a window pixel straddles two mode pixels.
// Outside the picture rectangle the window is black.

#include <array>
#include <cstdint>
#include <vector>

#include "platforms/window/SdlGeometry.h"

namespace zaldor {

// 0xAARRGGBB for every palette index.
using PaletteColours = std::array<std::uint32_t, 16>;

class PictureScaler {
public:
    // With whole multiples, the picture rectangle is the largest whole multiple of the
    // mode's width that keeps 4:3 within the window (wholeMultipleRect).
    explicit PictureScaler(bool wholeMultiples = false) : wholeMultiples_(wholeMultiples) {}

    // Sets the mode's size and the window's; false when nothing changed.
    bool configure(int modeWidth, int modeHeight, int outputWidth, int outputHeight);

    const PixelRect& picture() const { return picture_; }
    PixelSize multiple() const { return multiple_; }
    PixelSize output() const { return output_; }

    // The window pixels whose colour depends on any mode pixel of the rectangle from
    // (x0, y0) to (x1, y1), both included; empty when none does.
    PixelRect affected(int x0, int y0, int x1, int y1) const;

    // Writes the window pixels of `area` (window coordinates, within the window) to `out`,
    // whose first pixel is window pixel (area.x, area.y) and whose rows are `pitch` pixels
    // apart. `indices` is the mode's picture, one byte per pixel, rows `modeWidth` apart.
    void scale(const std::uint8_t* indices, const PaletteColours& palette, const PixelRect& area,
               std::uint32_t* out, int pitch) const;

private:
    // Where one window column (or row) takes its colour from: mode pixel `first`, blended
    // with mode pixel `second` by `weight` / 256 (0: `first` alone).
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;
    };
    static std::vector<Tap> taps(int modeSide, int multiple, int pictureSide);

    bool wholeMultiples_ = false;
    PixelSize mode_;
    PixelSize output_;
    PixelRect picture_;
    PixelSize multiple_{1, 1};
    std::vector<Tap> columns_;  // one per column of the picture rectangle
    std::vector<Tap> rows_;     // one per row of the picture rectangle
};

}  // namespace zaldor
