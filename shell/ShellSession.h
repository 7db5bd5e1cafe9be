#pragma once
// The command interpreter as the console runs it, for any front end: the interpreter on a
// pseudo-terminal of its own, the terminal drawn into the screen from the console's cursor,
// typed keys as the terminal's bytes. A front end drives it in a loop: wait on its
// descriptors (and its deadline), call `step`, until it has finished.

#include <chrono>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "console/KeyQueue.h"
#include "console/ScreenModel.h"
#include "shell/PtyShell.h"
#include "shell/ShellTerminal.h"

namespace zaldor {

class ShellSession {
public:
    using Clock = std::chrono::steady_clock;

    // After the interpreter has ended, what it wrote last is drawn while it keeps coming,
    // until it has been quiet for `drainQuiet` and never longer than `drainLimit`; then
    // whatever is left of its session is ended and the session has finished.
    static constexpr std::chrono::milliseconds drainQuiet{50};
    static constexpr std::chrono::milliseconds drainLimit{150};

    // Starts the interpreter that SHELL names (else /bin/sh) on a new pseudo-terminal as
    // large as the text grid of the screen's mode. Throws ShellStartError.
    explicit ShellSession(ScreenModel& screen, std::string_view terminalType = "xterm");
    // Ends whatever of the session still runs.
    ~ShellSession() = default;
    ShellSession(const ShellSession&) = delete;
    ShellSession& operator=(const ShellSession&) = delete;

    // The keys typed go here (window keys and text directly, see ShellTerminal).
    ShellTerminal& terminal() { return terminal_; }
    // Every key of the console's queue, in order.
    void typeKeys(KeyQueue& keys);
    // The end of the interpreter's input, as the terminal's end-of-input key gives it.
    void endInput();

    // What to wait on before the next step: appended to `fds`.
    void addDescriptors(std::vector<pollfd>& fds) const;
    // When the next step is due even if no descriptor becomes ready; nothing: not before.
    std::optional<Clock::time_point> deadline() const;

    struct Step {
        bool drew = false;  // the screen changed (the console's cursor follows the terminal's)
        int bells = 0;      // bells the interpreter rang
    };
    // Sends what was typed, draws what the interpreter wrote and notices its end. Does not
    // block, but at the end while the rest of the session is ended.
    Step step();
    bool finished() const { return finished_; }

    // Whether the terminal shows its cursor.
    bool cursorVisible() const { return terminal_.cursorVisible(); }
    // True while the interpreter, or its job in the foreground, sleeps until the terminal
    // gives it input.
    bool waitingForInput() const;
    // The last time the interpreter wrote, or a key was sent to it.
    Clock::time_point lastActivity() const { return lastActivity_; }
    // The last time the interpreter wrote.
    Clock::time_point lastOutput() const { return lastOutput_; }
    // The interpreter's session (its process id): to end it from another thread, see
    // endSession.
    pid_t session() const { return shell_.pid(); }
    // The bytes that wait for the interpreter to read them: typed keys, and answers up to
    // the terminal's room (see PtyShell::answer).
    std::size_t unsentBytes() const { return shell_.pendingBytes(); }
    // Ends the interpreter and its whole session now; the session has finished then.
    void hangUp();

private:
    void finish();

    ScreenModel& screen_;
    ShellTerminal terminal_;
    PtyShell shell_;
    std::string output_;
    bool open_ = true;  // the terminal may still give output
    int bells_ = 0;
    Clock::time_point lastActivity_;
    Clock::time_point lastOutput_;
    std::optional<Clock::time_point> endedAt_;
    bool finished_ = false;
};

}  // namespace zaldor
