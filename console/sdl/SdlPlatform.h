#pragma once
// The game in a window: the picture, the keyboard, the clocks and the tone output on SDL2.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/Platform.h"
#include "console/sdl/PictureScaler.h"
#include "console/sdl/SdlGeometry.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace zaldor {

class SdlAudio;
class ShellSession;

// There is no display to open the window on; the message says why.
class NoDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A square picture for the window's title bar and task list, 4 bytes per pixel
// (red, green, blue, alpha), rows `size` pixels apart.
struct WindowIcon {
    int size = 0;
    const std::uint8_t* rgba = nullptr;
};

// How the window starts.
struct WindowSettings {
    bool fullscreen = false;     // the desktop's full screen (Alt+Enter or F11 toggles)
    bool wholeMultiples = false; // the picture only in whole multiples, black around
    bool mute = false;           // no audio device is opened; the music runs silently
    WindowIcon icon;             // none when its size is 0
};

class SdlPlatform : public Platform {
public:
    // Opens the window and the audio device; throws NoDisplay when there is no window.
    explicit SdlPlatform(const WindowSettings& settings = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Platform.
    void present(const ScreenModel& screen, bool waiting) override;
    void waitForInput(WaitKind kind, std::optional<Nanos> deadline) override;
    Nanos now() override;
    TimeOfDay timeOfDay() override;
    void startMusic() override;
    void waitForMusic() override;
    void stopMusic() override;
    void beep() override;
    void runShell(ScreenModel& screen) override;
    void shutdown() override;

private:
    void processEvents();
    void handleEvent(const SDL_Event& event);
    void deliver(KeyPress key);
    void deliverPress();
    void toggleFullscreen();
    void setIcon(const WindowIcon& icon);
    // Sleeps until an event may have come, at most `milliseconds` (none: no limit).
    void sleepForEvents(std::optional<int> milliseconds);
    // When events are next fetched from the window system even if its connection is quiet.
    Nanos nextQuietPump() const;
    // The command interpreter cannot be started: says so on the screen and on standard
    // error, waits for a key and ends the program.
    [[noreturn]] void failShell(ScreenModel& screen, const std::string& reason);

    bool cursorVisible(Nanos at) const;
    Nanos nextBlink(Nanos at) const;
    bool needsRender(bool cursor) const;
    // Renders now if the picture changed and the display's refresh allows it; otherwise
    // returns the time at which it will be allowed (nothing when there is nothing to show).
    std::optional<Nanos> renderIfDue(bool cursor);
    // Puts the picture (with the cursor when asked) into the window: only what changed
    // since the last time, or all of it after a change of mode, palette or window.
    void render(bool cursor);
    static PaletteColours paletteOf(const ScreenModel& screen);

    SDL_Window* window_ = nullptr;
    SDL_Surface* canvas_ = nullptr;  // for a window whose pixels are not 32-bit RGB
    PictureScaler scaler_;
    std::unique_ptr<SdlAudio> audio_;

    const ScreenModel* screen_ = nullptr;
    // What the window shows: the mode's pixels with the cursor, their palette, and the
    // generation of the screen they came from.
    std::vector<std::uint8_t> shownPixels_;
    std::vector<std::uint8_t> composed_;
    PixelSize shownMode_;
    PaletteColours shownPalette_{};
    bool shownValid_ = false;
    std::optional<std::uint64_t> shown_;
    bool cursorShown_ = false;  // the last picture was asked for with the cursor
    bool windowChanged_ = true;
    std::optional<PixelSize> systemSize_;  // the window's size as the window system has it
    Nanos lastRender_ = 0;
    Nanos renderCost_ = 0;
    bool rendered_ = false;
    Nanos refreshPeriod_ = 0;  // the display's refresh: the window is never drawn faster
    Nanos drawingPeriod_ = 0;  // how often the picture is shown while the program draws
    Nanos lastPump_ = 0;       // when events were last fetched from the window system
    Nanos lastKeyEvent_ = 0;   // when the last key or text came
    std::optional<Nanos> changedSince_;  // since when the picture shown is out of date
    std::optional<std::uint64_t> lastPollGeneration_;  // the screen at the last poll
    bool pumpNeeded_ = true;
    int windowFd_ = -1;

    Nanos blinkOrigin_ = 0;
    bool lastWaitWasLine_ = false;

    // While the command interpreter runs, the keys typed in the window go to its terminal.
    ShellSession* shell_ = nullptr;
    std::uint16_t lastKeyModifiers_ = 0;  // of the last key down, for the text it types
};

}  // namespace zaldor
