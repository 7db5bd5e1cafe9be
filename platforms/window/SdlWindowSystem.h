#pragma once
// A look below SDL at the connection to the window system, kept apart because its
// headers define names that clash with the program's own.

#include <functional>
#include <optional>

#include "platforms/window/SdlGeometry.h"

struct SDL_Window;

namespace zaldor {

// The file descriptor on which the window system's events arrive, or -1 when SDL does not
// tell (a window system other than X11).
int windowSystemDescriptor(SDL_Window* window);

// The window's size in pixels as the window system has it, asked now (one round trip);
// nothing when SDL does not tell (a window system other than X11). It can differ from SDL's
// own idea of the size: asked for full screen with no window manager to grant it, SDL takes
// the window to be the screen's size while it stays as it was.
std::optional<PixelSize> windowSystemSize(SDL_Window* window);

// The window system paints the window black wherever the program has not drawn yet (on
// X11; nothing otherwise), so that nothing needs drawing before the first picture. Whether
// it does.
bool blackBackground(SDL_Window* window);

// When the connection to the window system breaks (the server ended), the window system's
// library says so on standard error and ends the program with status 1 from wherever it
// noticed; `lost` is called first, on that thread, and may be empty. It must outlive the
// connection. Nothing is told with a window system other than X11.
void beforeConnectionLossExit(SDL_Window* window, const std::function<void()>* lost);

}  // namespace zaldor
