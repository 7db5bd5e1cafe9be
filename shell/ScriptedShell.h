#pragma once
// The command interpreter driven by a script of keys instead of a keyboard (the headless
// console): each key goes in when the interpreter is ready for it, in real time, and when
// the script has run out there the interpreter's input ends.

#include <chrono>
#include <optional>

#include "console/KeyQueue.h"
#include "shell/ShellSession.h"

namespace zaldor {

// Where the keys come from.
class KeyScript {
public:
    virtual ~KeyScript() = default;
    // The wait that the next key asks for after the previous one; nothing once the script
    // has run out. A key without a wait goes when the interpreter is ready for it.
    virtual std::optional<std::chrono::nanoseconds> nextWait() const = 0;
    // Presses the next key into the console's queue.
    virtual void press() = 0;
    // The script, not the interpreter, is what waits now: for a watchdog.
    virtual void beat() = 0;
};

// Keys the program left unread in `keys` go first. A key with a wait before it goes when
// that much real time has passed since the previous one; a key without goes when the
// interpreter (or its job in the foreground) waits for input, has answered what it was sent
// (most keys echo) and its terminal has been quiet for a moment. While it runs, a signal
// sent that would end the program (interrupt, termination, hang-up, a broken pipe, a user's
// or a timer's signal, a fault signal from another process, see fatalSignals; one the
// program was started to ignore stays ignored) ends the interpreter's session first and
// then the program, as the signal would have.
class ScriptedShell {
public:
    using Clock = ShellSession::Clock;

    static constexpr std::chrono::milliseconds quietFor{30};
    // How long an answer is waited for after keys that the terminal sent.
    static constexpr std::chrono::milliseconds replyWait{300};
    // How often to look again whether the interpreter waits for input: the more rarely the
    // longer it has not been, up to the longest.
    static constexpr std::chrono::milliseconds lookPeriod{5};
    static constexpr std::chrono::milliseconds longestLook{40};

    ScriptedShell(ShellSession& session, KeyQueue& keys, KeyScript& script);

    // Until the session has finished.
    void run();

private:
    // What one round saw of the interpreter.
    struct Seen {
        Clock::time_point at;
        bool quiet = false;
        bool answered = false;
    };
    enum class Turn { Acted, Waiting, Ended };

    void typed();
    Seen look() const;
    // Hands the next key, ends the input or hangs up when it is time; else when it will be.
    Turn takeTurn(const Seen& seen, std::optional<Clock::time_point>& wake);
    // When to look at the interpreter again if nothing happens before.
    void lookAgain(const Seen& seen, std::optional<Clock::time_point>& wake);
    void sleepUntil(std::optional<Clock::time_point> wake, int signals);

    ShellSession& session_;
    KeyQueue& keys_;
    KeyScript& script_;
    Clock::time_point handed_;
    Clock::time_point replyBy_;  // until then an answer to the last keys is waited for
    bool inputEnded_ = false;
    std::chrono::milliseconds look_ = lookPeriod;
};

}  // namespace zaldor
