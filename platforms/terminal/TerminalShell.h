#pragma once
// The command interpreter on the real terminal: it runs in a process group of its own
// that owns the terminal's foreground, so that Ctrl+C there goes to its job and not to
// the game; the game takes the terminal back when it exits.

#include <functional>
#include <string>

namespace zaldor {

enum class ShellEnd {
    Exited,    // the user left it
    HungUp,    // `endRequested` said so: the interpreter and its jobs were hung up
    NotStarted,
};

// Runs `path` with no command on the terminal `terminal` and waits until it ends. While
// it waits, each signal that arrives asks `endRequested` whether the game must end.
ShellEnd runShellOnTerminal(const std::string& path, int terminal, const std::function<bool()>& endRequested,
                            std::string& error);

}  // namespace zaldor
