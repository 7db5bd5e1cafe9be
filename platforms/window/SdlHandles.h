#pragma once
// Owners of SDL's handles: each one is let go exactly once, also when an exception leaves
// the scope that holds it.

#include <memory>

struct SDL_Surface;
struct SDL_Window;

namespace zaldor {

struct SdlRelease {
    void operator()(SDL_Surface* surface) const;
    void operator()(SDL_Window* window) const;
};

using SdlSurface = std::unique_ptr<SDL_Surface, SdlRelease>;
using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlRelease>;

}  // namespace zaldor
