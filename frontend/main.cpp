// The program's entry: the game in its window.

#include <cstdio>
#include <exception>
#include <memory>

#include "console/Console.h"
#include "console/sdl/SdlPlatform.h"
#include "frontend/Program.h"

// Runs the program on a console over the window's platform and turns each way out into an exit
// status: 1 without a display, the one ProgramExit carries, 70 for another exception. The platform
// is shut down before that error is printed.
int main() {
    using namespace zaldor;

    std::unique_ptr<SdlPlatform> platform;
    try {
        platform = std::make_unique<SdlPlatform>();
    } catch (const NoDisplay& error) {
        std::fprintf(stderr, "zaldor: %s\n", error.what());
        return 1;
    }

    Console console(*platform);
    try {
        runProgram(console);
        platform->shutdown();
        return 0;
    } catch (const ProgramExit& exit) {
        platform->shutdown();
        return exit.status;
    } catch (const std::exception& error) {
        platform->shutdown();
        std::fprintf(stderr, "zaldor: %s\n", error.what());
        return 70;
    }
}
