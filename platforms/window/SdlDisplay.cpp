#include "platforms/window/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>

#include "platforms/window/ChangedAreas.h"
#include "platforms/window/SdlClock.h"
#include "platforms/window/SdlWindowSystem.h"

namespace zaldor {

namespace {

// Half a blink of the line editor's cursor.
constexpr Nanos blinkHalf = 267 * oneMillisecond;

}  // namespace

SdlDisplay::SdlDisplay(SDL_Window* window, bool wholeMultiples, Nanos refreshPeriod)
    : window_(window),
      scaler_(wholeMultiples),
      refreshPeriod_(refreshPeriod),
      drawingPeriod_(std::max(refreshPeriod, oneSecond / 60)) {
    // Black until the program draws.
    show(false);
}

SdlDisplay::~SdlDisplay() { release(); }

void SdlDisplay::release() {
    if (canvas_) SDL_FreeSurface(canvas_);
    canvas_ = nullptr;
    window_ = nullptr;
}

bool SdlDisplay::cursorVisible(Nanos at) const {
    return ((at - blinkOrigin_) / blinkHalf) % 2 == 0;
}

Nanos SdlDisplay::nextBlink(Nanos at) const {
    return blinkOrigin_ + ((at - blinkOrigin_) / blinkHalf + 1) * blinkHalf;
}

bool SdlDisplay::needsShowing(bool cursor) const {
    if (windowChanged_ || cursor != cursorShown_) return true;
    if (!screen_) return false;
    return shownGeneration_ != screen_->generation();
}

void SdlDisplay::drawing(Nanos at) {
    if (!needsShowing(false)) return;
    const Nanos period = std::max(drawingPeriod_, std::min(2 * showCost_, oneSecond / 30));
    if (!changedSince_) changedSince_ = at;
    if (!everShown_ || at - *changedSince_ >= period) show(false);
}

std::optional<Nanos> SdlDisplay::showIfDue(bool cursor, Nanos at) {
    if (!needsShowing(cursor)) return std::nullopt;
    const Nanos allowed = lastShown_ + refreshPeriod_;
    if (everShown_ && at < allowed) return allowed;
    show(cursor);
    return std::nullopt;
}

PaletteColours SdlDisplay::paletteOf(const ScreenModel& screen) {
    PaletteColours palette{};
    palette.fill(0xFF000000u);
    const int colours = std::min(16, screen.info().colours);
    for (int i = 0; i < colours; ++i) {
        const Rgb c = screen.rgb(i);
        palette[static_cast<std::size_t>(i)] =
            0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
    }
    return palette;
}

void SdlDisplay::show(bool cursor) {
    if (!window_) return;
    const Nanos started = monotonicNanos();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // The picture fits the window as the window system has it, which is smaller than SDL's
    // surface when a request for full screen went ungranted (no window manager).
    if (windowChanged_ || !shownValid_) systemSize_ = windowSystemSize(window_);
    PixelSize output{surface->w, surface->h};
    if (systemSize_)
        output = {std::min(output.width, systemSize_->width), std::min(output.height, systemSize_->height)};

    // The picture to show: the screen, and the line editor's cursor on it.
    bool full = windowChanged_ || !shownValid_;
    PixelSize mode{};
    PaletteColours palette{};
    palette.fill(0xFF000000u);
    // The mode's pixels to show: the screen's own, or a copy with the cursor drawn on it.
    const std::uint8_t* picture = nullptr;
    cursorShown_ = cursor;
    if (screen_ && screen_->width() > 0 && screen_->height() > 0) {
        const ScreenModel& screen = *screen_;
        const ModeInfo& info = screen.info();
        mode = {info.width, info.height};
        palette = paletteOf(screen);
        picture = screen.pixels().data();
        if (cursor && screen.cursorRow() >= 1 && screen.cursorRow() <= info.rows &&
            screen.cursorColumn() >= 1 && screen.cursorColumn() <= info.columns) {
            composed_ = screen.pixels();
            picture = composed_.data();
            // An underline in the text colour across the bottom of the cursor cell.
            const int thickness = info.cellHeight >= 14 ? 2 : 1;
            const int left = (screen.cursorColumn() - 1) * info.cellWidth;
            const int bottom = screen.cursorRow() * info.cellHeight;
            for (int y = bottom - thickness; y < bottom; ++y)
                std::fill_n(composed_.begin() + static_cast<std::ptrdiff_t>(y) * info.width + left,
                            info.cellWidth, static_cast<std::uint8_t>(screen.textColour()));
        }
    }
    if (scaler_.configure(mode.width, mode.height, output.width, output.height)) full = true;
    if (mode != shownMode_ || palette != shownPalette_) full = true;

    // The window pixels to draw: all of them, or only those that the changed mode pixels
    // reach.
    std::vector<PixelRect> areas;
    std::vector<PixelRect> changedModeAreas;
    if (full) {
        areas.push_back(PixelRect{0, 0, output.width, output.height});
    } else if (picture) {
        changedModeAreas = changedAreas(shownPixels_.data(), picture, mode.width, mode.height);
        for (const PixelRect& changed : changedModeAreas) {
            const PixelRect area = scaler_.affected(changed.x, changed.y, changed.x + changed.width - 1,
                                                    changed.y + changed.height - 1);
            if (area.width > 0 && area.height > 0) areas.push_back(area);
        }
    }

    if (!picture) {
        // Nothing drawn yet: a black window.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
    } else if (!areas.empty()) {
        const Uint32 format = surface->format->format;
        const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
        if (!direct && (!canvas_ || canvas_->w != output.width || canvas_->h != output.height)) {
            // Another pixel format: scaled into a surface of our own, converted by SDL.
            if (canvas_) SDL_FreeSurface(canvas_);
            canvas_ = SDL_CreateRGBSurfaceWithFormat(0, output.width, output.height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (canvas_) SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);
        }
        SDL_Surface* target = direct ? surface : canvas_;
        std::vector<SDL_Rect> rects;
        if (target) {
            if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
            auto* pixels = static_cast<std::uint32_t*>(target->pixels);
            const int pitch = target->pitch / 4;
            for (const PixelRect& area : areas) {
                scaler_.scale(picture, palette, area,
                              pixels + static_cast<std::ptrdiff_t>(area.y) * pitch + area.x, pitch);
                rects.push_back(SDL_Rect{area.x, area.y, area.width, area.height});
            }
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
            if (!direct) {
                for (SDL_Rect rect : rects) {
                    SDL_Rect source = rect;
                    SDL_BlitSurface(canvas_, &source, surface, &rect);
                }
            }
        }
        if (full)
            SDL_UpdateWindowSurface(window_);
        else if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }

    // What the window shows now: all of the picture, or the changed areas copied in.
    const std::size_t size = static_cast<std::size_t>(mode.width) * static_cast<std::size_t>(mode.height);
    if (!picture) {
        shownPixels_.clear();
    } else if (full || shownPixels_.size() != size) {
        shownPixels_.assign(picture, picture + size);
    } else {
        for (const PixelRect& changed : changedModeAreas)
            for (int y = changed.y; y < changed.y + changed.height; ++y) {
                const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * mode.width + changed.x;
                std::copy_n(picture + at, changed.width, shownPixels_.begin() + at);
            }
    }
    shownMode_ = mode;
    shownPalette_ = palette;
    shownValid_ = true;
    windowChanged_ = false;
    shownGeneration_ = screen_ ? std::optional<std::uint64_t>(screen_->generation()) : std::nullopt;
    lastShown_ = monotonicNanos();
    showCost_ = lastShown_ - started;
    changedSince_.reset();
    everShown_ = true;
}

}  // namespace zaldor
