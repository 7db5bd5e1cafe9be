// The program's entry in the web page: the game on the page's canvas until it ends; the
// page then says so. The page's address gives the options that make sense in a browser.

#include <string>
#include <vector>

#include "console/Console.h"
#include "platforms/web/Browser.h"
#include "platforms/web/WebAddress.h"
#include "platforms/web/WebPlatform.h"
#include "game/Options.h"
#include "game/Program.h"

int main() {
    using namespace zaldor;
    const std::vector<std::string> arguments = argumentsFromQuery(browser::addressQuery());
    const CommandLine line = parseCommandLine({arguments.begin(), arguments.end()});
    if (line.options.mute) browser::setMuted(true);
    WebPlatform platform;
    Console console(platform);
    const ProgramEnd end =
        runToEnd([&] { runProgram(console, ProgramStart{line.options.skipTitle}); });
    platform.shutdown();
    browser::ended(end.status, end.error.value_or(""));
    return end.status;
}
