#pragma once
// Starting the system's interactive command interpreter.

#include <string>

namespace zaldor {

// The interpreter that SHELL names when it can be run, else /bin/sh; empty when neither can.
std::string interpreterPath();

// Runs the interpreter with no command on the given standard streams (-1 keeps the
// program's own) and waits until it exits. False when it could not be started.
bool runInterpreter(int in, int out, int err);

}  // namespace zaldor
