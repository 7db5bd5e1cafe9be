// The program's entry in the web page: the game on the page's canvas until it ends; the
// page then says so.

#include <exception>

#include "console/Console.h"
#include "platforms/web/Browser.h"
#include "platforms/web/WebPlatform.h"
#include "game/Program.h"

int main() {
    using namespace zaldor;
    WebPlatform platform;
    Console console(platform);
    try {
        runProgram(console);
        platform.shutdown();
        browser::ended(0, "");
    } catch (const ProgramExit& exit) {
        platform.shutdown();
        browser::ended(exit.status, "");
        return exit.status;
    } catch (const std::exception& error) {
        platform.shutdown();
        browser::ended(70, error.what());
        return 70;
    }
    return 0;
}
