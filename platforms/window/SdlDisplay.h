#pragma once
// What the window shows: the console's picture scaled onto the window (PictureScaler) with
// only the changed blocks of it scaled and sent again (changedAreas), never more often
// than the display refreshes; the line editor's blinking cursor drawn on it. It draws only
// when asked and never reads events; the platform asks while the program draws and when
// it waits.

#include <cstdint>
#include <optional>
#include <vector>

#include "console/Platform.h"
#include "console/ScreenModel.h"
#include "platforms/window/PictureScaler.h"
#include "platforms/window/SdlHandles.h"
#include "platforms/window/SdlGeometry.h"

struct SDL_Window;
struct SDL_Surface;

namespace zaldor {

class SdlDisplay {
public:
    // Shows on `window` (which must outlive it, or be let go with release()).
    // `refreshPeriod`: the display's refresh. `blackUntilShown`: the window system shows the
    // window black until the first picture, which then needs only its other colours drawn.
    SdlDisplay(SDL_Window* window, bool wholeMultiples, Nanos refreshPeriod, bool blackUntilShown = false);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    // The screen to show from now on (null: none, black); it must outlive every later call.
    void setScreen(const ScreenModel* screen) { screen_ = screen; }
    // The window was resized, shown again or uncovered: all of it is drawn next time, at
    // the size the window system gives it.
    void windowChanged() { windowChanged_ = true; }

    // The cursor blinks from this moment on, visible first (a key was typed, the program
    // drew where the cursor is).
    void restartBlink(Nanos at) { blinkOrigin_ = at; }
    bool cursorVisible(Nanos at) const;
    Nanos nextBlink(Nanos at) const;

    // While the program draws: a change is shown once it has waited a drawing period
    // (longer when showing the window takes long, at least 30 times a second), so that a
    // short redraw that ends in a wait is shown whole by the wait, not half drawn. The
    // first picture waits likewise, and the wait then shows it at once.
    void drawing(Nanos at);
    // While the program waits: shows the picture (with the cursor when asked) if it is not
    // shown yet and the refresh allows; otherwise returns when the refresh will allow it.
    // Nothing when there is nothing to show.
    std::optional<Nanos> showIfDue(bool cursor, Nanos at);
    // Shows it now.
    void show(bool cursor);
    // When the picture was last put into the window (doing so may read the window system's
    // events off its connection, into SDL's hands).
    Nanos lastShown() const { return lastShown_; }

    // Lets go of the window before it closes; nothing is shown afterwards.
    void release();

private:
    // A picture to show: the mode's palette indices (null: nothing drawn yet, black) and
    // their colours.
    struct Frame {
        PixelSize mode;
        PaletteColours palette;
        const std::uint8_t* pixels = nullptr;
    };

    bool needsShowing(bool cursor) const;
    static PaletteColours paletteOf(const ScreenModel& screen);
    // The part of the window's surface that the window system shows.
    PixelSize outputSize(const SDL_Surface& surface);
    // The screen, with the line editor's cursor drawn on a copy of it when asked.
    Frame frameToShow(bool cursor);
    // The window pixels that the changed mode pixels reach.
    std::vector<PixelRect> windowAreas(const std::vector<PixelRect>& changedModeAreas) const;
    // Scales the areas of the frame into the window and puts them on the screen.
    void draw(SDL_Surface& surface, PixelSize output, const Frame& frame, const std::vector<PixelRect>& areas,
              bool full);
    // Where the scaler writes: the window's surface when its pixels are 32-bit RGB,
    // otherwise a surface of our own of the output's size that SDL converts (null if
    // none could be made).
    SDL_Surface* scaleTarget(SDL_Surface& surface, PixelSize output);
    // Before anything is shown: takes the window's picture to be the window system's black
    // when it is, in the frame's own palette; false when it is not known black or the
    // palette has no black.
    bool fromSystemBlack(const Frame& frame);
    // What the window shows now: all of the frame, or the changed areas copied in.
    void noteShown(const Frame& frame, bool full, const std::vector<PixelRect>& changedModeAreas);

    SDL_Window* window_;
    SdlSurface canvas_;  // for a window whose pixels are not 32-bit RGB
    PictureScaler scaler_;
    Nanos refreshPeriod_;
    Nanos drawingPeriod_;  // how often the picture is shown while the program draws

    const ScreenModel* screen_ = nullptr;
    // What the window shows: the mode's pixels with the cursor, their palette, and the
    // generation of the screen they came from.
    std::vector<std::uint8_t> shownPixels_;
    std::vector<std::uint8_t> composed_;  // the screen with the cursor drawn on it
    PixelSize shownMode_;
    PaletteColours shownPalette_{};
    bool shownValid_ = false;
    std::optional<std::uint64_t> shownGeneration_;
    bool cursorShown_ = false;  // the last picture was asked for with the cursor
    bool windowChanged_ = true;
    std::optional<PixelSize> systemSize_;  // the window's size as the window system has it
    std::optional<Nanos> changedSince_;    // since when the picture shown is out of date
    bool everShown_ = false;
    Nanos lastShown_ = 0;
    Nanos showCost_ = 0;
    Nanos blinkOrigin_ = 0;
    bool blackUntilShown_;
};

}  // namespace zaldor
