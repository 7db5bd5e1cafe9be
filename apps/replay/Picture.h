#pragma once
// Pictures made from the screen model outside the game: a square part of a screen, and
// the same picture at a smaller size, each pixel the average of the area it covers.

#include <cstdint>
#include <vector>

#include "console/ScreenModel.h"

namespace zaldor {

// A square of 8-bit RGB pixels, rows one after another.
struct SquarePicture {
    int size = 0;
    std::vector<std::uint8_t> rgb;  // 3 * size * size bytes
};

// The square of `size` pixels whose top left corner is (x, y), in the screen's colours.
// Throws std::out_of_range when the square does not lie within the screen.
SquarePicture cutSquare(const ScreenModel& screen, int x, int y, int size);

// The picture at `size` pixels a side (at most its own size): every new pixel is the mean
// of the old pixels under it, each weighted by how much of it lies under the new one.
SquarePicture shrink(const SquarePicture& picture, int size);

}  // namespace zaldor
