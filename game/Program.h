#pragma once
// The program's entry: everything the player sees, from the title to the end.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "game/Keeping.h"

namespace zaldor {

// Where the program starts.
struct ProgramStart {
    bool skipTitle = false;  // straight to the main menu, without the title sequence
    std::string language = "cs";  // the code of a language of engine/Languages.h
    // The keeper of the game (save, restore, undo, continue), when the front end has one.
    Keeping* keeping = nullptr;
    bool continueGame = false;  // the kept game's last command line, when there is one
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
// other error status 70 with the error's message ("out of memory" when memory ran out).
// Anything thrown that is not a std::exception goes on.
ProgramEnd runToEnd(const std::function<void()>& run);

// A program's whole `main` under the same mapping, so that nothing it does before or
// after the game (reading its command line or its input, opening or giving back its front
// end) ends it by an abort: the status `main` returns, or the end's status for what
// escapes it, an error said on standard error first as "PROGRAM: MESSAGE".
int runMain(std::string_view program, const std::function<int()>& main);

}  // namespace zaldor
