#pragma once
// The terminal the program was started from, taken over for the game: its alternate
// screen, keys read raw, the cursor hidden; and given back exactly as it was on every way
// out (the end, every signal that ends the program, a crash) and while the command
// interpreter runs. Signals arrive as flags and on a descriptor that a wait can watch.
// Nothing waits forever on a terminal that stops reading: a write gives way to a signal
// that ends the game, and giving the terminal back waits only a moment.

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
    // does nothing. On a terminal that takes nothing for a while the output it has not
    // shown yet is dropped for it.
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
        bool end = false;      // SIGINT, SIGTERM or SIGHUP: the game ends as when it is left
        int fatal = 0;         // any other signal that ends the program: it ends by that signal (endBy)
        bool resized = false;  // SIGWINCH, or continued after a stop: the picture must be redrawn
    };
    // The signals since the last call (cheap when none came).
    Signals takeSignals();
    // True when a signal that ends the game has come and not yet been taken by takeSignals;
    // notes what came, so that the descriptor is quiet again.
    bool endRequested();

    // Gives the terminal back, then ends the program by `signal` as its default action does.
    [[noreturn]] void endBy(int signal);

    // Writes all of `bytes` to the terminal, waiting while it takes nothing. False when it
    // stopped: a signal that ends the game came (see endRequested), or the terminal is gone.
    bool write(std::string_view bytes);
    // Reads what the terminal has sent (at most one buffer; empty when nothing waits).
    std::string read();

private:
    void enter();
    // See write; with `patience`, it also stops after that long without taking a byte.
    bool send(std::string_view bytes, bool stopOnEnd, std::optional<int> patienceMs);

    int input_ = 0;
    // The terminal opened anew for writing without blocking (others that share the program's
    // standard output keep it as it is); standard output itself when it cannot be.
    int output_ = 1;
    bool ownOutput_ = false;
    SignalSet endsGame_;  // every signal that ends the game, one way or the other
    SignalSet taken_;     // taken from the catcher, not yet by takeSignals
    termios saved_{};
    bool active_ = false;
    bool restored_ = false;
    // Emplaced in this order, and ended in the other after the terminal is given back.
    std::optional<SignalCatcher> catcher_;
    std::optional<SignalHandlers> stop_;
};

}  // namespace zaldor
