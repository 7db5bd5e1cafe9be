/*
 * Frees surfaces and destroys windows for their unique_ptr owners, which skip null.
 */
#include "platforms/window/SdlHandles.h"

#include <SDL.h>

namespace zaldor {

void SdlRelease::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
void SdlRelease::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

}  // namespace zaldor
