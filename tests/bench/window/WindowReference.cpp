// The reference for the window's start: about the least an SDL program does to show a
// picture. It opens SDL's video and a window of the game's size in the same way, fills its
// surface once and waits for the quit, so that the two can be timed side by side in one
// run (tests/bench/window_start.sh).
//
//   zaldor_window_reference TITLE WIDTH HEIGHT

#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow(argv[1], SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 170));
    SDL_UpdateWindowSurface(window);
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_QUIT) break;
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
