/*
 * Checks that PictureScaler enlarges a picture of palette numbers into window pixels with pure
 * colours, blending only in a narrow band at colour edges and leaving black around the picture.
 * configure must come first, as it fits a mode's size to a window's; then scale fills a given
 * area, and affected tells which area a changed part of the picture reaches. scaleAll does a full
 * drawing, which the tests compare with the palette or with a partial redraw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platforms/window/PictureScaler.h"

namespace zaldor {
namespace {

// Red rises and green falls by 17 with each number, so no two entries are equal and a wrong colour
// cannot pass for the right one. Entry 0 would come out green and is set to black.
PaletteColours testPalette() {
    PaletteColours palette{};
    for (std::uint32_t i = 0; i < 16; ++i)
        palette[i] = 0xFF000000u | ((i * 17u) << 16) | (((15u - i) * 17u) << 8) | ((i * 53u) & 0xFFu);
    palette[0] = 0xFF000000u;
    return palette;
}

// A picture with an edge at every pixel somewhere: the worst case for smoothing.
std::vector<std::uint8_t> busyPicture(int width, int height) {
    // One step to the right adds 7 and shifts the remainder by at most 4 either way, so the value
    // moves by 3 to 11 modulo 16: pixels side by side always differ.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>((x * 7 + y * 3 + (x * y) % 5) % 16);
    return pixels;
}

struct Window {
    int width, height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Window scaleAll(PictureScaler& scaler, const std::vector<std::uint8_t>& picture, int modeWidth,
                int modeHeight, int width, int height) {
    scaler.configure(modeWidth, modeHeight, width, height);
    Window window{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    // The pointer is to the area's first pixel in the window and the last argument is the length
    // of a window row in pixels; here the area is the whole window.
    scaler.scale(picture.data(), testPalette(), PixelRect{0, 0, width, height}, window.pixels.data(), width);
    return window;
}

struct Case {
    int modeWidth, modeHeight, width, height;
};
// 1280 x 960 has the shape 4:3, 1500 x 1000 and 1920 x 1080 are wider and 1600 x 1300 is taller.
// The scale is a whole number in some cases and a fraction in others.
const Case cases[] = {
    {640, 350, 1280, 960}, {640, 480, 1280, 960}, {320, 200, 1280, 960},
    {640, 350, 1500, 1000}, {640, 480, 1920, 1080}, {320, 200, 1600, 1300},
};

TEST(PictureScaler, CentreOfEveryModePixelShowsItsColour) {
    const PaletteColours palette = testPalette();
    for (const Case& c : cases) {
        PictureScaler scaler;
        const auto picture = busyPicture(c.modeWidth, c.modeHeight);
        const Window window = scaleAll(scaler, picture, c.modeWidth, c.modeHeight, c.width, c.height);
        const PixelRect r = scaler.picture();
        // Counted and checked once per case, so a broken scaler gives one message and not one for
        // each pixel.
        int wrong = 0;
        for (int y = 0; y < c.modeHeight; ++y)
            for (int x = 0; x < c.modeWidth; ++x) {
                // The centre x + 1/2 scaled in whole numbers: for a mode 320 wide in a picture
                // 1280 wide, x = 3 gives 7 * 1280 / 640 = 14, within the window columns 12 to 15
                // that the pixel covers.
                const int wx = r.x + (2 * x + 1) * r.width / (2 * c.modeWidth);
                const int wy = r.y + (2 * y + 1) * r.height / (2 * c.modeHeight);
                if (window.at(wx, wy) != palette[picture[static_cast<std::size_t>(y) * c.modeWidth + x]])
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.modeWidth << " x " << c.modeHeight << " in " << c.width << " x " << c.height;
    }
}

TEST(PictureScaler, BlendsOnlyAtColourEdgesAndBlackOutsideThePicture) {
    // One white rectangle on black: inside and outside it the window shows pure colours;
    // only a band of one window pixel along its edge may be grey.
    for (const Case& c : cases) {
        std::vector<std::uint8_t> picture(static_cast<std::size_t>(c.modeWidth) * c.modeHeight, 0);
        // Both ends belong to the rectangle: in a mode 640 wide it covers columns 160 to 320,
        // which is 161 pixels, hence the + 1 in the fill and in the right and bottom edges.
        const int x0 = c.modeWidth / 4, x1 = c.modeWidth / 2, y0 = c.modeHeight / 3, y1 = c.modeHeight / 2;
        for (int y = y0; y <= y1; ++y)
            std::fill_n(picture.begin() + y * c.modeWidth + x0, x1 - x0 + 1, std::uint8_t{15});
        PictureScaler scaler;
        const Window window = scaleAll(scaler, picture, c.modeWidth, c.modeHeight, c.width, c.height);
        const PixelRect r = scaler.picture();
        // What is called white is entry 15 of the test palette, 0xFFFF001B; the test needs only
        // that it differs from black.
        const std::uint32_t white = testPalette()[15], black = 0xFF000000u;
        const double sx = static_cast<double>(r.width) / c.modeWidth, sy = static_cast<double>(r.height) / c.modeHeight;
        int blended = 0, misplaced = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const std::uint32_t p = window.at(x, y);
                const bool inPicture = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                if (!inPicture) {
                    misplaced += p != black;
                    continue;
                }
                // Where the window pixel lies relative to the white rectangle's edges.
                const double left = r.x + x0 * sx, right = r.x + (x1 + 1) * sx;
                const double top = r.y + y0 * sy, bottom = r.y + (y1 + 1) * sy;
                // Window pixel x covers x to x + 1 and must lie a whole pixel clear of an edge to
                // count. With left at 320, column 321 is the first inside and 318 the last
                // outside; 319 and 320 may hold a blend.
                const bool inside = x >= left + 1 && x + 1 <= right - 1 && y >= top + 1 && y + 1 <= bottom - 1;
                const bool outside = x + 1 <= left - 1 || x >= right + 1 || y + 1 <= top - 1 || y >= bottom + 1;
                if (inside) misplaced += p != white;
                if (outside) misplaced += p != black;
                blended += p != white && p != black;
            }
        EXPECT_EQ(misplaced, 0) << c.modeWidth << " x " << c.modeHeight << " in " << c.width << " x " << c.height;
        // The blended band is no wider than the rectangle's outline.
        EXPECT_LE(blended, 2 * (r.width + r.height)) << c.width << " x " << c.height;
    }
}

TEST(PictureScaler, WholeMultiplesAreCopiesWithoutBlending) {
    PictureScaler scaler;
    const auto picture = busyPicture(640, 480);
    const Window window = scaleAll(scaler, picture, 640, 480, 1280, 960);
    const PaletteColours palette = testPalette();
    // At exactly twice the size each mode pixel fills a 2 x 2 square, so window pixel (5, 3) shows
    // mode pixel (2, 1). ASSERT_EQ stops at the first wrong one of over a million.
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x)
            ASSERT_EQ(window.at(x, y), palette[picture[static_cast<std::size_t>(y / 2) * 640 + x / 2]])
                << x << ", " << y;
}

TEST(PictureScaler, RedrawingTheAffectedAreaEqualsRedrawingAll) {
    for (const Case& c : cases) {
        PictureScaler scaler;
        auto picture = busyPicture(c.modeWidth, c.modeHeight);
        Window window = scaleAll(scaler, picture, c.modeWidth, c.modeHeight, c.width, c.height);
        // Change one text cell's worth of pixels, then only what it reaches.
        const int cx = 8 * 17, cy = 8 * 9;
        for (int y = cy; y < cy + 8; ++y)
            for (int x = cx; x < cx + 8; ++x)
                picture[static_cast<std::size_t>(y) * c.modeWidth + x] = static_cast<std::uint8_t>((x + y) % 3 + 9);
        // The corners are inclusive: the cell is columns 136 to 143 and rows 72 to 79.
        const PixelRect area = scaler.affected(cx, cy, cx + 7, cy + 7);
        ASSERT_GT(area.width, 0);
        // Redrawing more than needed would still give the right picture, so the area must also
        // stay under a hundredth of the window: 12,288 pixels of 1280 x 960.
        EXPECT_LT(area.width * area.height, c.width * c.height / 100);
        // The pointer moves to the area's top left corner, while the row length stays that of the
        // whole window.
        scaler.scale(picture.data(), testPalette(), area,
                     window.pixels.data() + static_cast<std::size_t>(area.y) * c.width + area.x, c.width);
        // A new scaler draws the expected window, so nothing kept from the first drawing can hide
        // a difference.
        PictureScaler fresh;
        const Window expected = scaleAll(fresh, picture, c.modeWidth, c.modeHeight, c.width, c.height);
        EXPECT_TRUE(window.pixels == expected.pixels) << c.modeWidth << " x " << c.modeHeight << " in "
                                                      << c.width << " x " << c.height;
    }
}

TEST(PictureScaler, ConfigureTellsWhetherAnythingChanged) {
    PictureScaler scaler;
    EXPECT_TRUE(scaler.configure(640, 350, 1280, 960));
    // The same four sizes again change nothing; below, a new mode height alone and a new window
    // size alone each count as a change.
    EXPECT_FALSE(scaler.configure(640, 350, 1280, 960));
    EXPECT_TRUE(scaler.configure(640, 480, 1280, 960));
    EXPECT_TRUE(scaler.configure(640, 480, 1000, 600));
    // The height is the limit: 600 rows at 4:3 make 800 columns, and the 200 left over are split
    // into 100 on either side.
    EXPECT_EQ(scaler.picture(), (PixelRect{100, 0, 800, 600}));
}

}  // namespace
}  // namespace zaldor
