#pragma once
// The program's entry: everything the player sees, from the title to the end.

#include <functional>
#include <optional>
#include <string>

#include "console/Console.h"

namespace zaldor {

// Where the program starts.
struct ProgramStart {
    bool skipTitle = false;  // straight to the main menu, without the title sequence
};

// Runs the program on a console; it ends only by ProgramExit (exitProgram).
void runProgram(Console& console, const ProgramStart& start = {});

// How a run ended, as every entry point reports it once its platform has restored the
// display: the window and the terminal on standard error, the web page on the page, the
// replay tool in its result.
struct ProgramEnd {
    int status = 0;                    // the process's exit status
    std::optional<std::string> error;  // an error of the program itself (status 70): its message
};

// Runs `run` and maps its end: a return is status 0, a ProgramExit its status, and any
// other error (out of memory too) status 70 with the error's message. Anything thrown that
// is not a std::exception goes on.
ProgramEnd runToEnd(const std::function<void()>& run);

}  // namespace zaldor
