#pragma once
// The desktop window that the game shows in. Opening it starts SDL's video with a window on
// the desktop (not a game that takes the screen over), at the size that fits the desktop,
// with the game's icon; closing it ends SDL. It does not draw and does not read events:
// the display and the input do, on its handle.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "console/Platform.h"
#include "platforms/window/SdlHandles.h"
#include "shell/Signals.h"

struct SDL_Window;

namespace zaldor {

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

class SdlWindow {
public:
    // Opens the window; throws NoDisplay when there is no display or it cannot be reached.
    // From then on a hang-up of the launching terminal ends the program as SIGTERM does
    // (SDL turns both into a quit), unless the program was started to ignore hang-ups.
    explicit SdlWindow(const WindowSettings& settings);
    // Closes it (see close).
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool isOpen() const { return window_ != nullptr; }
    // SDL's window; null once closed.
    SDL_Window* handle() const { return window_.get(); }
    // The display's refresh period: the picture is never shown more often.
    Nanos refreshPeriod() const { return refreshPeriod_; }
    // The window system shows the window black until the program first draws into it.
    bool blackUntilShown() const { return blackUntilShown_; }
    // The file descriptor on which the window system's events arrive, -1 when unknown.
    int connection() const { return connection_; }

    // Gives the window its icon, the first time. The start leaves it for after the first
    // picture: sending it to the window system takes milliseconds.
    void showIcon();

    // Between the window and the desktop's full screen. Whether the window manager grants
    // it is its own affair; the window's size events tell what happened.
    void toggleFullscreen();
    // Called when the connection to the window system breaks, just before the program ends
    // with status 1 (see SdlWindowSystem's beforeConnectionLossExit); empty: nothing.
    void whenConnectionLost(std::function<void()> lost) { connectionLost_ = std::move(lost); }
    // Closes the window and ends SDL's video; everything drawn on the handle must have been
    // let go before. Closing twice does nothing.
    void close();

private:
    void setIcon(const WindowIcon& icon);

    SdlWindowHandle window_;
    std::optional<WindowIcon> icon_;  // until it is shown
    Nanos refreshPeriod_ = 0;
    bool blackUntilShown_ = false;
    int connection_ = -1;
    std::function<void()> connectionLost_;  // the connection's end handler holds its address
    std::optional<SignalHandlers> hangUp_;  // put back once SDL has ended
};

}  // namespace zaldor
