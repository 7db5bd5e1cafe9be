/*
 * Puts the screen model's picture into an SDL window, redrawing as little as it can. drawing() is
 * for a program busy drawing and holds pictures back so that several changes share one;
 * showIfDue() shows as soon as the refresh period allows. Both end in show(), which compares the
 * new frame with shownPixels_, the record of what the window holds, has the scaler turn the
 * differences into window areas, and draws and sends those. noteShown() then brings the record up
 * to date, and the next comparison relies on it.
 */
#include "platforms/window/SdlDisplay.h"

#include <SDL.h>

#include <algorithm>

#include "console/TextCursor.h"
#include "platforms/window/ChangedAreas.h"
#include "platforms/window/SdlClock.h"
#include "platforms/window/SdlWindowSystem.h"

namespace zaldor {

// The drawing period is never shorter than a sixtieth of a second: at 144 Hz the refresh takes
// about 6.9 ms, but a busy program is still shown only every 16.7 ms or so.
SdlDisplay::SdlDisplay(SDL_Window* window, bool wholeMultiples, Nanos refreshPeriod, bool blackUntilShown)
    : window_(window),
      scaler_(wholeMultiples),
      refreshPeriod_(refreshPeriod),
      drawingPeriod_(std::max(refreshPeriod, oneSecond / 60)),
      blackUntilShown_(blackUntilShown) {
    // Nothing is drawn into the window before the program's first picture: the window
    // system keeps it black meanwhile (its background), and the first picture is the
    // first to touch the window's pixels.
}

SdlDisplay::~SdlDisplay() { release(); }

// The window is forgotten, not destroyed. show() does nothing from then on, and a second call, as
// from the destructor, has nothing left to do.
void SdlDisplay::release() {
    canvas_.reset();
    window_ = nullptr;
}

bool SdlDisplay::cursorVisible(Nanos at) const { return textCursorVisible(blinkOrigin_, at); }

Nanos SdlDisplay::nextBlink(Nanos at) const { return nextTextCursorBlink(blinkOrigin_, at); }

// A cursor that differs from the one shown is reason enough, even with the screen unchanged. As
// drawing() passes false, a cursor left over from a wait makes a new picture due.
bool SdlDisplay::needsShowing(bool cursor) const {
    if (windowChanged_ || cursor != cursorShown_) return true;
    if (!screen_) return false;
    return shownGeneration_ != screen_->generation();
}

void SdlDisplay::drawing(Nanos at) {
    if (!needsShowing(false)) return;
    // Slow showing is given at most about half the time: a picture that cost 12 ms is followed by
    // a period of 24 ms. One that cost 20 ms would ask for 40 and is held to 33.3 ms, so that the
    // picture keeps moving.
    const Nanos period = std::max(drawingPeriod_, std::min(2 * showCost_, oneSecond / 30));
    // The first picture too waits for the period or the program's first wait, so that the
    // start's black screen (a mode just set) is not shown before it and does not take the
    // refresh that the first real picture would need.
    if (!changedSince_) changedSince_ = at;
    // Counted from the first change noticed since the last picture, not from that picture itself;
    // noteShown() clears the mark.
    if (at - *changedSince_ >= period) show(false);
}

// Gives back the moment to try again when it is too early, and nothing when no further call is
// needed for this change.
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
    // Indices past the mode's colours keep the black filled in above.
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
    const PixelSize output = outputSize(*surface);
    cursorShown_ = cursor;
    const Frame frame = frameToShow(cursor);

    // A full redraw is needed whenever the record no longer matches the window, or the same index
    // would now give another colour or land elsewhere.
    bool full = windowChanged_ || !shownValid_;
    // Must run before windowAreas(), which reads the tables it builds.
    if (scaler_.configure(frame.mode.width, frame.mode.height, output.width, output.height)) full = true;
    if (frame.mode != shownMode_ || frame.palette != shownPalette_) full = true;

    std::vector<PixelRect> changedModeAreas;
    if (frame.pixels && !everShown_ && fromSystemBlack(frame)) {
        // The first picture over the window system's black: only its other colours are
        // drawn and sent (the window's own memory is touched no further).
        full = false;
        // fromSystemBlack() has just filled shownPixels_ with the black index, so this finds the
        // pixels with any other index.
        changedModeAreas = changedAreas(shownPixels_.data(), frame.pixels, frame.mode.width, frame.mode.height);
        const std::vector<PixelRect> areas = windowAreas(changedModeAreas);
        if (!areas.empty()) draw(*surface, output, frame, areas, false);
    } else if (!frame.pixels) {
        // Nothing drawn yet: a black window.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
    } else if (full) {
        draw(*surface, output, frame, {PixelRect{0, 0, output.width, output.height}}, true);
    } else {
        changedModeAreas = changedAreas(shownPixels_.data(), frame.pixels, frame.mode.width, frame.mode.height);
        const std::vector<PixelRect> areas = windowAreas(changedModeAreas);
        if (!areas.empty()) draw(*surface, output, frame, areas, false);
    }
    // Called even when no area was drawn: a new generation with equal pixels must be noted too, or
    // needsShowing() would go on asking for it.
    noteShown(frame, full, changedModeAreas);
    lastShown_ = monotonicNanos();
    // Covers scaling and sending together; drawing() sets its pace by it.
    showCost_ = lastShown_ - started;
}

bool SdlDisplay::fromSystemBlack(const Frame& frame) {
    if (!blackUntilShown_) return false;
    // The picture must have a black of its own to stand for the window's background; without one
    // the usual full drawing follows.
    const auto black = std::find(frame.palette.begin(), frame.palette.end(), 0xFF000000u);
    if (black == frame.palette.end()) return false;
    // What the window shows taken as a picture all of that black colour.
    shownPixels_.assign(static_cast<std::size_t>(frame.mode.width) * static_cast<std::size_t>(frame.mode.height),
                        static_cast<std::uint8_t>(black - frame.palette.begin()));
    return true;
}

PixelSize SdlDisplay::outputSize(const SDL_Surface& surface) {
    // Smaller than SDL's surface when a request for full screen went ungranted (no window
    // manager). The first picture of a window that was not asked for full screen has the
    // size it was made with, and asking would cost a round trip behind the window's mapping.
    const bool firstOfAWindow = !everShown_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0;
    if (firstOfAWindow)
        systemSize_.reset();
    else if (windowChanged_ || !shownValid_)
        systemSize_ = windowSystemSize(window_);
    // The smaller of the two sizes in each direction, so that drawing stays within the surface's
    // memory.
    PixelSize output{surface.w, surface.h};
    if (systemSize_)
        output = {std::min(output.width, systemSize_->width), std::min(output.height, systemSize_->height)};
    return output;
}

// The frame's pixels are borrowed from the screen or from composed_, so it holds only until either
// changes. Without a usable screen they stay null, which show() takes as a black window.
SdlDisplay::Frame SdlDisplay::frameToShow(bool cursor) {
    Frame frame;
    frame.palette.fill(0xFF000000u);
    if (!screen_ || screen_->width() <= 0 || screen_->height() <= 0) return frame;
    const ScreenModel& screen = *screen_;
    frame.mode = {screen.info().width, screen.info().height};
    frame.palette = paletteOf(screen);
    frame.pixels = screen.pixels().data();
    if (const auto mark = cursor ? textCursorOf(screen) : std::nullopt) {
        // The cursor is drawn into a copy, which leaves the screen's own pixels alone. Its coming
        // and going is then found by changedAreas() like any other change.
        composed_ = screen.pixels();
        drawTextCursor(*mark, composed_, frame.mode.width);
        frame.pixels = composed_.data();
    }
    return frame;
}

std::vector<PixelRect> SdlDisplay::windowAreas(const std::vector<PixelRect>& changedModeAreas) const {
    std::vector<PixelRect> areas;
    for (const PixelRect& changed : changedModeAreas) {
        const PixelRect area =
            scaler_.affected(changed.x, changed.y, changed.x + changed.width - 1, changed.y + changed.height - 1);
        // A changed mode pixel may reach no window pixel when the picture is smaller than the
        // mode.
        if (area.width > 0 && area.height > 0) areas.push_back(area);
    }
    return areas;
}

SDL_Surface* SdlDisplay::scaleTarget(SDL_Surface& surface, PixelSize output) {
    const Uint32 format = surface.format->format;
    // These two layouts match the scaler's 0xAARRGGBB words, the first ignoring the top byte, so
    // it can write straight into the window's surface. Other formats go through a canvas that SDL
    // converts from. The result is null if that canvas cannot be made.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) return &surface;
    if (!canvas_ || canvas_->w != output.width || canvas_->h != output.height) {
        canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, output.width, output.height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (canvas_) SDL_SetSurfaceBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
    }
    return canvas_.get();
}

void SdlDisplay::draw(SDL_Surface& surface, PixelSize output, const Frame& frame,
                      const std::vector<PixelRect>& areas, bool full) {
    std::vector<SDL_Rect> rects;
    if (SDL_Surface* target = scaleTarget(surface, output)) {
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        auto* pixels = static_cast<std::uint32_t*>(target->pixels);
        // SDL counts the pitch in bytes, the scaler in pixels of four bytes.
        const int pitch = target->pitch / 4;
        for (const PixelRect& area : areas) {
            scaler_.scale(frame.pixels, frame.palette, area,
                          pixels + static_cast<std::ptrdiff_t>(area.y) * pitch + area.x, pitch);
            rects.push_back(SDL_Rect{area.x, area.y, area.width, area.height});
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (target != &surface) {
            // Taken by value because SDL_BlitSurface writes the clipped rectangle back into its
            // last argument, while `rects` is still needed for the update below.
            for (SDL_Rect rect : rects) {
                SDL_Rect source = rect;
                SDL_BlitSurface(target, &source, &surface, &rect);
            }
        }
    }
    if (full)
        SDL_UpdateWindowSurface(window_);
    else if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SdlDisplay::noteShown(const Frame& frame, bool full, const std::vector<PixelRect>& changedModeAreas) {
    const std::size_t size = static_cast<std::size_t>(frame.mode.width) * static_cast<std::size_t>(frame.mode.height);
    if (!frame.pixels) {
        shownPixels_.clear();
    } else if (full || shownPixels_.size() != size) {
        shownPixels_.assign(frame.pixels, frame.pixels + size);
    } else {
        // Outside these areas the record already equals the frame, so copying them alone keeps it
        // exact.
        for (const PixelRect& changed : changedModeAreas)
            for (int y = changed.y; y < changed.y + changed.height; ++y) {
                const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * frame.mode.width + changed.x;
                std::copy_n(frame.pixels + at, changed.width, shownPixels_.begin() + at);
            }
    }
    shownMode_ = frame.mode;
    shownPalette_ = frame.palette;
    shownValid_ = true;
    windowChanged_ = false;
    shownGeneration_ = screen_ ? std::optional<std::uint64_t>(screen_->generation()) : std::nullopt;
    changedSince_.reset();
    // From here on showIfDue() keeps to the refresh period, and the shortcut over the system's
    // black is no longer taken.
    everShown_ = true;
}

}  // namespace zaldor
