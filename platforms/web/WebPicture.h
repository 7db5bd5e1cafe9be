#pragma once
// The page's picture: the screen model's pixels through its palette as the RGBA bytes of
// a canvas of the mode's size, made anew only when the screen changed since the last one.

#include <cstdint>
#include <optional>
#include <vector>

#include "console/ScreenModel.h"

namespace zaldor {

// The line editor's cursor (console/TextCursor.h) as the page draws it over the canvas:
// its underline in mode pixels and its colour.
struct CursorMark {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Rgb colour{};
    bool operator==(const CursorMark&) const = default;
};

class WebPicture {
public:
    // True when the screen shows something else than the last picture taken; then
    // rgba(), width() and height() describe the new picture.
    bool update(const ScreenModel& screen);

    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The line editor's cursor on `screen`; nothing when the text cursor stands off it.
    static std::optional<CursorMark> cursorOf(const ScreenModel& screen);

private:
    std::vector<std::uint8_t> rgba_;
    int width_ = 0;
    int height_ = 0;
    std::optional<std::uint64_t> generation_;
    const ScreenModel* screen_ = nullptr;
};

}  // namespace zaldor
