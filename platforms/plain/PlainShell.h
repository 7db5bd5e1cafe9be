#pragma once
// The command interpreter in plain mode: on the game's own standard input and output.

#include <string>

#include "platforms/plain/PlainInput.h"

namespace zaldor {

// Runs the interpreter at `path` until it exits. From a terminal it reads the terminal
// itself; otherwise it is given the following lines of `input`, up to and with the first
// that is `exit` (or to the end of the input). Throws ProgramExit 70 after saying why when
// it cannot be started.
void runPlainShell(const std::string& path, PlainInput& input, bool fromTerminal);

// Whether a line of input ends the interpreter's lines: the word `exit`, alone or with a
// status.
bool endsInterpreterLines(const std::string& line);

}  // namespace zaldor
