#pragma once
// The command interpreter while the game runs in a window.

namespace zaldor {

// Runs the system's interactive command interpreter on the terminal the program was
// started from and waits until the user leaves it. An interrupt typed at that terminal
// belongs to the interpreter, not to the game. False when it could not be started.
bool runShellOnTerminal();

}  // namespace zaldor
