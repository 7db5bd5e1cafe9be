#pragma once
// Where the picture goes in the window: the 4:3 area that a monitor of its time showed,
// and the whole-number enlargement that keeps pixel edges crisp before the final smoothing.

namespace zaldor {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The size the window opens at: the largest of 1280 x 960, 960 x 720 and 640 x 480 that
// fits the usable desktop with room for the window's frame; 640 x 480 when none fits.
PixelSize chooseWindowSize(int desktopWidth, int desktopHeight);

// The largest 4:3 rectangle that fits an output of this size, centred; what is left over
// on either side (or above and below) stays black.
PixelRect pictureRect(int outputWidth, int outputHeight);

// How many times each mode pixel is copied across and down before the picture is smoothed
// to `picture`: the smallest whole numbers that make the copy at least as large as the
// picture (at least 1).
PixelSize pixelMultiple(int modeWidth, int modeHeight, const PixelRect& picture);

// The largest 4:3 rectangle, centred, whose width is a whole multiple of the mode's width
// (its height three quarters of that) within an output of this size; the largest 4:3
// rectangle when not even one multiple fits.
PixelRect wholeMultipleRect(int modeWidth, int outputWidth, int outputHeight);

}  // namespace zaldor
