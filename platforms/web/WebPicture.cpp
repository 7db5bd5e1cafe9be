#include "platforms/web/WebPicture.h"

#include <array>
#include <bit>
#include <cstring>

#include "console/TextCursor.h"

namespace zaldor {

bool WebPicture::update(const ScreenModel& screen) {
    if (screen_ == &screen && generation_ == screen.generation()) return false;
    screen_ = &screen;
    generation_ = screen.generation();

    std::array<std::uint32_t, 256> palette{};
    const int colours = screen.info().colours;
    for (int i = 0; i < colours && i < 256; ++i) {
        const Rgb c = screen.rgb(i);
        // Bytes R, G, B, A in memory, as a canvas's image data holds them.
        palette[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(c.r) |
                                                static_cast<std::uint32_t>(c.g) << 8 |
                                                static_cast<std::uint32_t>(c.b) << 16 |
                                                0xFF000000u;
    }
    width_ = screen.width();
    height_ = screen.height();
    const std::vector<std::uint8_t>& pixels = screen.pixels();
    rgba_.resize(pixels.size() * 4);
    std::uint8_t* out = rgba_.data();
    // A pixel's four bytes at once: a palette word holds them in memory's order.
    static_assert(std::endian::native == std::endian::little, "palette words are laid out little-endian");
    for (std::uint8_t index : pixels) {
        std::memcpy(out, &palette[index], 4);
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
