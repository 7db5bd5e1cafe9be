/*
 * Checks the window's arithmetic with tables of whole numbers, without opening a window: the
 * window's size from the desktop, the 4:3 picture inside it, and how often each pixel is copied to
 * cover that picture.
 */
#include <gtest/gtest.h>

#include "console/sdl/SdlGeometry.h"

namespace zaldor {
namespace {

TEST(WindowSize, LargestThatFitsTheDesktop) {
    struct Case {
        int desktopWidth, desktopHeight;
        PixelSize expected;
    };
    // The width may fit exactly, but the height needs room to spare: 999 rows would hold 960 and
    // still give 720. The smallest size is used even where it does not fit.
    const Case cases[] = {
        {1920, 1080, {1280, 960}}, {1280, 1024, {1280, 960}}, {1280, 999, {960, 720}},
        {1279, 1200, {960, 720}},  {1366, 768, {960, 720}},   {1366, 740, {640, 480}},
        {800, 600, {640, 480}},    {600, 400, {640, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseWindowSize(c.desktopWidth, c.desktopHeight), c.expected)
            << c.desktopWidth << " x " << c.desktopHeight;
}

TEST(PictureRect, FourByThreeCentredWithBlackBars) {
    struct Case {
        int width, height;
        PixelRect expected;
    };
    // For 1000 x 600 the height decides: 600 * 4 / 3 = 800, leaving 100 on either side.
    const Case cases[] = {
        {1280, 960, {0, 0, 1280, 960}},   // exactly 4:3
        {1000, 600, {100, 0, 800, 600}},  // wide: bars left and right
        {800, 800, {0, 100, 800, 600}},   // tall: bars above and below
        {1001, 750, {0, 0, 1000, 750}},   // one column left over
        {1920, 1080, {240, 0, 1440, 1080}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureRect(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

TEST(PixelMultiple, SmallestCopyAtLeastAsLargeAsThePicture) {
    const PixelRect full{0, 0, 1280, 960};
    // Each direction rounds up by itself: 1280 / 640 is 2, while 960 / 350 is about 2.7 and
    // becomes 3.
    EXPECT_EQ(pixelMultiple(640, 350, full), (PixelSize{2, 3}));
    EXPECT_EQ(pixelMultiple(640, 480, full), (PixelSize{2, 2}));
    EXPECT_EQ(pixelMultiple(320, 200, full), (PixelSize{4, 5}));
    EXPECT_EQ(pixelMultiple(640, 350, PixelRect{83, 0, 1333, 1000}), (PixelSize{3, 3}));
    // A window smaller than the mode still copies each pixel once.
    EXPECT_EQ(pixelMultiple(640, 480, PixelRect{0, 0, 400, 300}), (PixelSize{1, 1}));
}

}  // namespace
}  // namespace zaldor
