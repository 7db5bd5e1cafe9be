/*
 * Fetches the Xlib display and window beneath an SDL window and does with them what SDL is not
 * asked for here: the background, the real size, the descriptor and the end after a lost
 * connection. Each public function goes through x11Info first. When that fails, or X11 is not
 * compiled in, it does nothing or returns the value that stands for unknown.
 */
#include "platforms/window/SdlWindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>

namespace zaldor {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL checks the version stored in the structure, so it must be filled in before the query.
    // The subsystem is compared before the x11 member is touched, because that member shares a
    // union with other window systems' data.
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
           info.info.x11.display;
}

// The library's own word on a broken connection ends the program at once; this one only
// says it, and the display's end handler below ends the program.
int sayConnectionBroken(Display*) {
    std::fputs("zaldor: the connection to the window system is broken (its server has ended)\n", stderr);
    return 0;
}

// Takes the place of the library's own end after a broken connection, which is exit(1).
void exitAfterLoss(Display*, void* user) {
    // The pointer leads to the caller's function object, not to a copy, so a callback replaced or
    // emptied after registration is what counts here.
    const auto* lost = static_cast<const std::function<void()>*>(user);
    if (lost && *lost) (*lost)();
    // exit does not unwind the stack: destructors of the callers' local objects never run, so
    // whatever must be ended has to be ended by the callback above.
    std::exit(1);
}
#endif

}  // namespace

void beforeConnectionLossExit(SDL_Window* window, const std::function<void()>* lost) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return;
    XSetIOErrorHandler(sayConnectionBroken);
    XSetIOErrorExitHandler(info.info.x11.display, exitAfterLoss, const_cast<std::function<void()>*>(lost));
#else
    (void)window;
    (void)lost;
#endif
}

bool blackBackground(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return false;
    Display* display = info.info.x11.display;
    XSetWindowBackground(display, info.info.x11.window, BlackPixel(display, DefaultScreen(display)));
    // Setting the background leaves the present contents alone; clearing paints them, and the
    // flush sends both requests now instead of leaving them in Xlib's buffer.
    XClearWindow(display, info.info.x11.window);
    XFlush(display);
    return true;
#else
    (void)window;
    return false;
#endif
}

int windowSystemDescriptor(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (x11Info(window, info)) return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}

std::optional<PixelSize> windowSystemSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return std::nullopt;
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border,
                      &depth))
        return std::nullopt;
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace zaldor
