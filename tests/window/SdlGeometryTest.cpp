/*
 * Checks the pixel arithmetic that places a 4:3 picture in a window, against tables of worked
 * results. Four tests call one plain function each; the last drives PictureScaler, which is
 * configured with the mode and window size before its picture and multiple are read.
 */
#include <gtest/gtest.h>

#include "platforms/window/PictureScaler.h"
#include "platforms/window/SdlGeometry.h"

namespace zaldor {
namespace {

TEST(WindowSize, LargestThatFitsTheDesktop) {
    struct Case {
        int desktopWidth, desktopHeight;
        PixelSize expected;
    };
    // Holding the picture exactly is not enough in height: 999 rows could hold 960, yet the answer
    // is 960 x 720, while 1024 rows do. 640 x 480 is the floor, given even for a desktop of 600 x
    // 400.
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
    EXPECT_EQ(pixelMultiple(640, 350, full), (PixelSize{2, 3}));
    EXPECT_EQ(pixelMultiple(640, 480, full), (PixelSize{2, 2}));
    // Each axis rounds up by itself: 1280 / 320 is 4, and 960 / 200 is 4.8, so 5.
    EXPECT_EQ(pixelMultiple(320, 200, full), (PixelSize{4, 5}));
    EXPECT_EQ(pixelMultiple(640, 350, PixelRect{83, 0, 1333, 1000}), (PixelSize{3, 3}));
    // A window smaller than the mode still copies each pixel once.
    EXPECT_EQ(pixelMultiple(640, 480, PixelRect{0, 0, 400, 300}), (PixelSize{1, 1}));
}

TEST(WholeMultipleRect, LargestWholeMultipleOfTheModeWidthKeepingFourByThree) {
    const struct {
        int mode, width, height;
        PixelRect expected;
    } cases[] = {
        {640, 1280, 960, {0, 0, 1280, 960}},
        {640, 1279, 960, {319, 240, 640, 480}},  // one pixel short of twice: once
        {640, 1920, 1080, {320, 60, 1280, 960}},  // the height decides
        {640, 2000, 1440, {40, 0, 1920, 1440}},
        {640, 700, 600, {30, 60, 640, 480}},
        {320, 1920, 1080, {320, 60, 1280, 960}},
        {320, 1000, 700, {180, 110, 640, 480}},
        {640, 639, 479, {0, 0, 638, 479}},  // not even once: the largest 4:3 rectangle
        {640, 0, 0, {}},
    };
    // In 1000 x 700 a mode 320 wide would be 960 x 720 at three times, too high, so it stays at
    // twice: 640 x 480, with half the space left over as offset, (180, 110).
    for (const auto& c : cases)
        EXPECT_EQ(wholeMultipleRect(c.mode, c.width, c.height), c.expected)
            << c.mode << " in " << c.width << " x " << c.height;
}

TEST(PictureScaler, WholeMultiplesLeaveBlackAroundAndCopyPixelsExactly) {
    PictureScaler scaler(true);
    scaler.configure(640, 480, 1400, 1000);
    EXPECT_EQ(scaler.picture(), (PixelRect{60, 20, 1280, 960}));
    EXPECT_EQ(scaler.multiple(), (PixelSize{2, 2}));
    PictureScaler fit;
    // Without the flag the picture fills the height: 1000 * 4 / 3 gives 1333 columns, and half of
    // the 67 left over, rounded down, is 33.
    fit.configure(640, 480, 1400, 1000);
    EXPECT_EQ(fit.picture(), (PixelRect{33, 0, 1333, 1000}));
}

}  // namespace
}  // namespace zaldor
