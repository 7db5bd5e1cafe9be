// The program's entry in the web page: the game on the page's canvas until it ends; the
// page then says so.

#include "console/Console.h"
#include "platforms/web/Browser.h"
#include "platforms/web/WebPlatform.h"
#include "game/Program.h"

int main() {
    using namespace zaldor;
    WebPlatform platform;
    Console console(platform);
    const ProgramEnd end = runToEnd([&] { runProgram(console); });
    platform.shutdown();
    browser::ended(end.status, end.error.value_or(""));
    return end.status;
}
