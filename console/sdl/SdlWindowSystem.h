#pragma once
// A look below SDL at the connection to the window system, kept apart because its
// headers define names that clash with the program's own.

struct SDL_Window;

namespace zaldor {

// The file descriptor on which the window system's events arrive, or -1 when SDL does not
// tell (a window system other than X11).
int windowSystemDescriptor(SDL_Window* window);

}  // namespace zaldor
