/*
 * Looks up each pixel's palette index in a table of RGBA bytes, keeps the result until another
 * screen or generation is passed in, and works out the cursor's mark apart from it.
 */
#include "platforms/web/WebPicture.h"

#include <array>
#include <cstring>

#include "console/TextCursor.h"

namespace zaldor {

bool WebPicture::update(const ScreenModel& screen) {
    // The address counts as well as the generation, as two screens may stand at the same number.
    if (screen_ == &screen && generation_ == screen.generation()) return false;
    screen_ = &screen;
    generation_ = screen.generation();

    // Bytes R, G, B, A, as a canvas's image data holds them.
    std::array<std::array<std::uint8_t, 4>, 256> palette{};
    const int colours = screen.info().colours;
    // Entries past the mode's colours stay four zero bytes, which is transparent; with 256 entries
    // no index byte can fall outside the table.
    for (int i = 0; i < colours && i < 256; ++i) {
        const Rgb c = screen.rgb(i);
        palette[static_cast<std::size_t>(i)] = {c.r, c.g, c.b, 0xFF};
    }
    width_ = screen.width();
    height_ = screen.height();
    const std::vector<std::uint8_t>& pixels = screen.pixels();
    rgba_.resize(pixels.size() * 4);
    std::uint8_t* out = rgba_.data();
    // A pixel's four bytes at once.
    for (std::uint8_t index : pixels) {
        std::memcpy(out, palette[index].data(), 4);
        out += 4;
    }
    return true;
}

std::optional<CursorMark> WebPicture::cursorOf(const ScreenModel& screen) {
    const std::optional<TextCursor> cursor = textCursorOf(screen);
    if (!cursor) return std::nullopt;
    return CursorMark{cursor->x, cursor->y, cursor->width, cursor->height, screen.rgb(cursor->colour)};
}

}  // namespace zaldor
