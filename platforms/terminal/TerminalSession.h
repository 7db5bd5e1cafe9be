#pragma once
// The terminal the program was started from, taken over for the game: its alternate
// screen, keys read raw, the cursor hidden; and given back exactly as it was on every way
// out (the end, a terminating signal, a crash) and while the command interpreter runs.
// Signals arrive as flags and on a descriptor that a wait can watch.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <termios.h>

#include "platforms/terminal/TerminalFrame.h"
#include "shell/Signals.h"

namespace zaldor {

// Standard input and output are not a terminal that the game can take over.
class NoTerminal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The terminal hung up, or its input ended.
class TerminalClosed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TerminalSession {
public:
    // Takes over the terminal on standard input and output; throws NoTerminal when they
    // are not one. Only one session exists at a time.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // True when standard input and output are both a terminal.
    static bool available();

    // Gives the terminal back as it was (main screen, cursor shown, modes); again later
    // does nothing.
    void restore();
    // Gives the terminal back for a while (the command interpreter), and takes it again.
    void suspend();
    void resume();
    bool active() const { return active_; }

    TerminalSize size() const;
    int input() const { return input_; }
    // Readable when a signal has come; take() tells which.
    int signals() const;

    struct Signals {
        bool end = false;      // SIGINT, SIGTERM or SIGHUP
        bool resized = false;  // SIGWINCH, or continued after a stop: the picture must be redrawn
    };
    // The signals since the last call (cheap when none came).
    Signals takeSignals();
    // True when a terminating signal has come and not yet been taken.
    bool endPending() const;

    // Writes all of `bytes` to the terminal at once.
    void write(std::string_view bytes);
    // Reads what the terminal has sent (at most one buffer; empty when nothing waits).
    std::string read();

private:
    void enter();

    int input_ = 0;
    int output_ = 1;
    termios saved_{};
    bool active_ = false;
    bool restored_ = false;
    // Emplaced in this order, and ended in the other after the terminal is given back.
    std::optional<SignalCatcher> catcher_;
    std::optional<SignalHandlers> fatal_;
    std::optional<SignalHandlers> stop_;
};

}  // namespace zaldor
