#pragma once
// The command interpreter on the real terminal: it runs in a process group of its own
// that owns the terminal's foreground, so that Ctrl+C there goes to its job and not to
// the game; the game takes the terminal back when it exits.

#include <functional>
#include <string>

namespace zaldor {

enum class ShellEnd {
    Exited,    // the user left it
    HungUp,    // the game must end, or the terminal closed: the interpreter and its jobs were ended
    NotStarted,
};

// Runs `path` with no command on the terminal `terminal` and waits until it ends. While
// it waits, each time `signals` (a descriptor) becomes readable `endRequested` says whether
// the game must end. Then, and when the terminal closes, the interpreter and its jobs are
// hung up, and what still runs a short grace later is killed (see hangUpGrace).
ShellEnd runShellOnTerminal(const std::string& path, int terminal, int signals,
                            const std::function<bool()>& endRequested, std::string& error);

}  // namespace zaldor
