#pragma once
// The window while the command interpreter runs: the window's keys typed into the
// interpreter's terminal, what it writes drawn into the screen and shown with the
// terminal's blinking cursor, its bells rung, until its session has finished. It sleeps
// on the window system's connection and the session's descriptors together.

#include <functional>

namespace zaldor {

class SdlDisplay;
class SdlInput;
class ShellSession;

// Runs the session to its end. Closing the window (ProgramExit) leaves through here, with
// the keys routed back to the key queue; the session's owner then hangs it up.
void runShellInWindow(ShellSession& session, SdlInput& input, SdlDisplay& display,
                      const std::function<void()>& ringBell);

}  // namespace zaldor
