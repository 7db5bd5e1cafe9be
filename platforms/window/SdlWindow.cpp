#include "platforms/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platforms/window/SdlClock.h"
#include "platforms/window/SdlGeometry.h"
#include "platforms/window/SdlWindowSystem.h"
#include "platforms/window/VideoStartEnvironment.h"

namespace zaldor {

namespace {

bool hasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The display as the environment names it, for messages.
std::string displayName() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (hasEnvironment(name)) return std::getenv(name);
    return "(none)";
}

std::string sdlError() {
    const char* error = SDL_GetError();
    return error && *error ? error : "unknown error";
}

}  // namespace

SdlWindow::SdlWindow(const WindowSettings& settings) {
    if (!hasEnvironment("DISPLAY") && !hasEnvironment("WAYLAND_DISPLAY"))
        throw NoDisplay("no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");

    SDL_SetHint(SDL_HINT_APP_NAME, "Kral Zaldor");
    // A window on the desktop, not a game that takes the screen over.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The picture is scaled here and put straight into the window (shared memory on X11):
    // small changes such as the blinking cursor cost next to nothing, and no 3D driver is
    // loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    // Only a desktop's window will do (SDL would fall back to drawing off screen); the
    // environment variable SDL_VIDEODRIVER still chooses otherwise.
    std::string drivers;
    if (hasEnvironment("DISPLAY")) drivers = "x11";
    if (hasEnvironment("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());

    {
        // No thread of the program's own runs yet that could read the environment meanwhile.
        const EnvironmentWhile quietStart(videoStartSettings());
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            throw NoDisplay("cannot open the window on the display " + displayName() + ": " + sdlError());
    }
    // A hang-up of the terminal the program was started from ends it as SIGTERM does, which
    // SDL turns into a quit: the window closes, an interpreter in it is hung up, status 0.
    hangUp_.emplace(std::initializer_list<int>{SIGHUP}, [](int) { raise(SIGTERM); }, 0, SignalSet{SIGHUP});

    SDL_Rect desktop{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) desktop = {0, 0, mode.w, mode.h};
    }
    const PixelSize size = chooseWindowSize(desktop.w, desktop.h);
    // Hidden until it is set up: the window system then paints it once, black, when it is
    // shown, and does not repaint it for each setting.
    window_.reset(SDL_CreateWindow("Kral Zaldor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.width, size.height,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                       (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0)));
    if (!window_) {
        const std::string error = sdlError();
        SDL_Quit();
        throw NoDisplay("cannot open the window on the display " + displayName() + ": " + error);
    }
    blackUntilShown_ = blackBackground(window_.get());
    SDL_SetWindowMinimumSize(window_.get(), 320, 240);
    // Its memory too is made while the window system has nothing else to do for it (a
    // surface made later waits behind the painting and the events of the shown window).
    SDL_GetWindowSurface(window_.get());
    SDL_ShowWindow(window_.get());
    if (settings.icon.size > 0) icon_ = settings.icon;

    int refresh = 60;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), &mode) == 0 &&
        mode.refresh_rate > 0)
        refresh = mode.refresh_rate;
    refreshPeriod_ = oneSecond / refresh;

    connection_ = windowSystemDescriptor(window_.get());
    beforeConnectionLossExit(window_.get(), &connectionLost_);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
}

SdlWindow::~SdlWindow() { close(); }

void SdlWindow::showIcon() {
    if (!icon_ || !window_) return;
    setIcon(*icon_);
    icon_.reset();
}

void SdlWindow::setIcon(const WindowIcon& icon) {
    // SDL reads the pixels as 32-bit words; this layout is bytes R, G, B, A in memory.
    const SdlSurface surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.rgba), icon.size, icon.size, 32, 4 * icon.size,
        SDL_PIXELFORMAT_RGBA32));
    if (!surface) return;  // the window simply keeps the desktop's default icon
    SDL_SetWindowIcon(window_.get(), surface.get());
}

void SdlWindow::toggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::close() {
    if (!window_) return;
    window_.reset();
    connection_ = -1;
    SDL_Quit();
}

}  // namespace zaldor
