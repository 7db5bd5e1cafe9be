// Pictures cut from a screen and shrunk for the icons: the colours come from the screen's
// palette, and every shrunk pixel is the area-weighted mean of what it covers.

#include <gtest/gtest.h>

#include <stdexcept>

#include "apps/replay/Picture.h"

namespace zaldor {
namespace {

SquarePicture rows(std::initializer_list<std::uint8_t> values) {
    // A square whose every row is `values` (grey levels).
    const int size = static_cast<int>(values.size());
    SquarePicture picture{size, {}};
    for (int row = 0; row < size; ++row)
        for (std::uint8_t v : values) picture.rgb.insert(picture.rgb.end(), {v, v, v});
    return picture;
}

std::vector<int> firstRow(const SquarePicture& picture) {
    std::vector<int> out;
    for (int x = 0; x < picture.size; ++x) out.push_back(picture.rgb[static_cast<std::size_t>(x) * 3]);
    return out;
}

TEST(Picture, CutSquareTakesTheScreensColoursAtItsPlace) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x480);
    screen.plot(10, 20, 12);
    screen.plot(11, 21, 14);
    const SquarePicture square = cutSquare(screen, 10, 20, 2);
    ASSERT_EQ(square.size, 2);
    const Rgb red = screen.rgb(12), yellow = screen.rgb(14), black = screen.rgb(0);
    const Rgb expected[] = {red, black, black, yellow};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(square.rgb[static_cast<std::size_t>(i) * 3], expected[i].r) << i;
        EXPECT_EQ(square.rgb[static_cast<std::size_t>(i) * 3 + 1], expected[i].g) << i;
        EXPECT_EQ(square.rgb[static_cast<std::size_t>(i) * 3 + 2], expected[i].b) << i;
    }
    EXPECT_EQ(cutSquare(screen, 160, 0, 480).size, 480);  // the icon's square reaches the edges
    for (auto [x, y, size] : {std::tuple{161, 0, 480}, {0, 1, 480}, {-1, 0, 2}, {0, 0, 0}})
        EXPECT_THROW(cutSquare(screen, x, y, size), std::out_of_range) << x << "," << y << "," << size;
}

TEST(Picture, ShrinkAveragesTheAreaEachPixelCovers) {
    const struct {
        SquarePicture from;
        int size;
        std::vector<int> row;
    } cases[] = {
        {rows({0, 100, 200, 250}), 4, {0, 100, 200, 250}},  // the same size: unchanged
        {rows({0, 100, 200, 250}), 2, {50, 225}},           // whole pixels: plain means
        {rows({0, 90, 180}), 2, {30, 150}},                 // the middle pixel split in halves
        {rows({0, 90, 180}), 1, {90}},
        {rows({255, 255, 255, 255, 255}), 3, {255, 255, 255}},  // no rounding drift
    };
    for (const auto& c : cases) {
        const SquarePicture out = shrink(c.from, c.size);
        ASSERT_EQ(out.size, c.size);
        ASSERT_EQ(out.rgb.size(), static_cast<std::size_t>(c.size) * c.size * 3);
        EXPECT_EQ(firstRow(out), c.row) << c.from.size << " to " << c.size;
        // Every row is the same, as the rows of the original are.
        for (int y = 1; y < c.size; ++y)
            for (int x = 0; x < c.size * 3; ++x)
                EXPECT_EQ(out.rgb[static_cast<std::size_t>(y * c.size * 3 + x)], out.rgb[static_cast<std::size_t>(x)]);
    }
    EXPECT_THROW(shrink(rows({1, 2}), 3), std::out_of_range);
    EXPECT_THROW(shrink(rows({1, 2}), 0), std::out_of_range);
}

}  // namespace
}  // namespace zaldor
