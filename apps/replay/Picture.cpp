/*
 * Cuts a square out of a screen as RGB bytes and scales such a square down by area averaging. Both
 * steps check their arguments first and throw std::out_of_range, then fill a new picture of three
 * bytes per pixel, row by row. The scaling works out the shares of the old pixels once, for one
 * side, and uses them both down and across, which works because the pictures are square.
 */
#include "apps/replay/Picture.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zaldor {

SquarePicture cutSquare(const ScreenModel& screen, int x, int y, int size) {
    if (size <= 0 || x < 0 || y < 0 || x + size > screen.width() || y + size > screen.height())
        throw std::out_of_range("a square of " + std::to_string(size) + " pixels at (" +
                                std::to_string(x) + ", " + std::to_string(y) +
                                ") does not lie within the screen of " +
                                std::to_string(screen.width()) + " x " +
                                std::to_string(screen.height()));
    SquarePicture out{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3)};
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            const Rgb colour = screen.rgb(screen.pixel(x + column, y + row));
            std::uint8_t* pixel = &out.rgb[(static_cast<std::size_t>(row) * size + column) * 3];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
    return out;
}

namespace {

// For one side: the old pixels under new pixel i, with the share of each.
struct Cover {
    int first = 0;
    std::vector<double> weights;
};

// Needs `to` above 0. From 5 to 2 the step is 2.5: new pixel 0 spans 0 to 2.5 and takes old pixels
// 0, 1 and 2 with shares 0.4, 0.4 and 0.2; new pixel 1 starts at old pixel 2 with 0.2, 0.4 and
// 0.4.
std::vector<Cover> covers(int from, int to) {
    std::vector<Cover> result(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double start = i * step;
        const double end = (i + 1) * step;
        Cover& cover = result[static_cast<std::size_t>(i)];
        cover.first = static_cast<int>(std::floor(start));
        // The last end may be rounded to just above `from`; the first test keeps the loop off a
        // pixel that does not exist.
        for (int old = cover.first; old < from && old < end; ++old) {
            const double share = std::min<double>(end, old + 1) - std::max<double>(start, old);
            // Divided by the step, the shares of one new pixel add up to 1 but for rounding, so
            // the sums in shrink need no division.
            cover.weights.push_back(share / step);
        }
    }
    return result;
}

}  // namespace

SquarePicture shrink(const SquarePicture& picture, int size) {
    if (size <= 0 || size > picture.size)
        throw std::out_of_range("cannot shrink a picture of " + std::to_string(picture.size) +
                                " pixels to " + std::to_string(size));
    const std::vector<Cover> side = covers(picture.size, size);
    SquarePicture out{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 3)};
    for (int row = 0; row < size; ++row) {
        const Cover& down = side[static_cast<std::size_t>(row)];
        for (int column = 0; column < size; ++column) {
            const Cover& across = side[static_cast<std::size_t>(column)];
            double sums[3] = {0, 0, 0};
            for (std::size_t dy = 0; dy < down.weights.size(); ++dy)
                for (std::size_t dx = 0; dx < across.weights.size(); ++dx) {
                    // The share of an area is the product of its sides' shares: 0.4 down and 0.2
                    // across make 0.08 of the new pixel.
                    const double weight = down.weights[dy] * across.weights[dx];
                    const std::size_t at =
                        ((static_cast<std::size_t>(down.first) + dy) * picture.size +
                         static_cast<std::size_t>(across.first) + dx) * 3;
                    for (int c = 0; c < 3; ++c) sums[c] += weight * picture.rgb[at + c];
                }
            std::uint8_t* pixel = &out.rgb[(static_cast<std::size_t>(row) * size + column) * 3];
            // Rounded to the nearest value, so that a sum of 254.9999 still gives 255; the cap
            // keeps the result within a byte.
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<std::uint8_t>(std::lround(std::min(255.0, sums[c])));
        }
    }
    return out;
}

}  // namespace zaldor
