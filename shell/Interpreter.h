#pragma once
// Which command interpreter the "shell" command starts, and the environment it gets.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zaldor {

// The first of the candidates that names a program that can be run (an absolute path of
// an executable file); empty when none does. A candidate is only ever run as a program,
// never handed to another shell.
std::string pickInterpreter(const std::vector<std::string>& candidates);

// The candidates in their order: what SHELL names, then the system's own shell.
std::vector<std::string> interpreterCandidates();

// The interpreter to start: what SHELL names when it can be run, else /bin/sh; empty when
// neither can.
std::string chooseInterpreter();

// The same, but throws ShellStartError when neither can be run.
std::string interpreterToStart();

// The interpreter cannot be started: the program says why on standard error, the front end
// shows it too if it can (`notice`), and the program ends with status 70 (ProgramExit).
[[noreturn]] void interpreterCannotStart(const std::string& reason, const std::function<void()>& notice = {});

// In a child just forked to be the interpreter: signals as a fresh process has them, then
// the interpreter `path` named `name`, in the environment as it is; status 127 when it
// cannot be run. Only calls that are safe after fork.
[[noreturn]] void becomeInterpreter(const char* path, const char* name);

// The environment of the interpreter: the program's own with TERM set to `term` and the
// terminal sizes of the terminal the program was started from left out.
std::vector<std::string> interpreterEnvironment(char** environment, std::string_view term);

}  // namespace zaldor
