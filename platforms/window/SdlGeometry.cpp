/*
 * Works out window and picture sizes in whole numbers, keeping no state. Both rectangle functions
 * centre by halving what is left over, so an odd pixel falls right or below. An empty output gives
 * an empty rectangle, which pixelMultiple turns into multiples of 1.
 */
#include "platforms/window/SdlGeometry.h"

#include <algorithm>
#include <array>

namespace zaldor {

namespace {
// Room that a window manager's title bar may take (the usable bounds leave out panels).
constexpr int frameWidth = 0;
constexpr int frameHeight = 40;

int multipleFor(int modeSide, int pictureSide) {
    if (modeSide <= 0) return 1;
    // Rounds up: 960 over 350 gives 1309 / 350 = 3, where plain division would give 2.
    return std::max(1, (pictureSide + modeSide - 1) / modeSide);
}
}  // namespace

PixelSize chooseWindowSize(int desktopWidth, int desktopHeight) {
    constexpr std::array<PixelSize, 3> sizes{{{1280, 960}, {960, 720}, {640, 480}}};
    // Largest first, as the first fit wins; 1280 x 960 needs a desktop 1000 high.
    for (const PixelSize& size : sizes)
        if (size.width + frameWidth <= desktopWidth && size.height + frameHeight <= desktopHeight)
            return size;
    return sizes.back();
}

PixelRect pictureRect(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    // Width over height compared as whole numbers: 3 w against 4 h.
    PixelRect rect;
    if (3 * outputWidth >= 4 * outputHeight) {
        rect.height = outputHeight;
        rect.width = std::max(1, outputHeight * 4 / 3);
    } else {
        rect.width = outputWidth;
        // A width of 1 gives 3 / 4 = 0, hence the minimum.
        rect.height = std::max(1, outputWidth * 3 / 4);
    }
    rect.x = (outputWidth - rect.width) / 2;
    rect.y = (outputHeight - rect.height) / 2;
    return rect;
}

PixelRect wholeMultipleRect(int modeWidth, int outputWidth, int outputHeight) {
    if (modeWidth <= 0) return pictureRect(outputWidth, outputHeight);
    // The second term is the height's limit: mode width 640 in 1920 x 1080 gives min(3, 2) = 2.
    const int times = std::min(outputWidth / modeWidth, 4 * outputHeight / (3 * modeWidth));
    if (times < 1) return pictureRect(outputWidth, outputHeight);
    PixelRect rect;
    rect.width = times * modeWidth;
    rect.height = rect.width * 3 / 4;
    rect.x = (outputWidth - rect.width) / 2;
    rect.y = (outputHeight - rect.height) / 2;
    return rect;
}

PixelSize pixelMultiple(int modeWidth, int modeHeight, const PixelRect& picture) {
    return {multipleFor(modeWidth, picture.width), multipleFor(modeHeight, picture.height)};
}

}  // namespace zaldor
