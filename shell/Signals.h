#pragma once
// Signals for a program that sleeps in poll: handlers set for the life of an object, with
// the previous actions back when it ends, and a catcher that turns the signals that come
// into a descriptor a wait can watch (a pipe that the handler writes to).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <signal.h>
#include <vector>

namespace zaldor {

// Signal numbers 1 to 64.
class SignalSet {
public:
    SignalSet() = default;
    SignalSet(std::initializer_list<int> signals);
    static SignalSet fromBits(std::uint64_t bits);

    void add(int signal);
    bool has(int signal) const;
    bool hasAnyOf(SignalSet other) const { return (bits_ & other.bits_) != 0; }
    bool empty() const { return bits_ == 0; }
    std::uint64_t bits() const { return bits_; }
    static std::uint64_t bit(int signal);

private:
    std::uint64_t bits_ = 0;
};

// One handler on each of `signals` (sigaction's `flags`, no signal blocked meanwhile but
// the one handled) until the object ends or `restore` is called. A signal of
// `keepIgnored` that the program was started to ignore stays ignored.
class SignalHandlers {
public:
    SignalHandlers(std::initializer_list<int> signals, void (*handler)(int), int flags, SignalSet keepIgnored = {});
    ~SignalHandlers() { restore(); }
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;

    // The previous actions back; again does nothing.
    void restore();
    // False for a signal left ignored, and after `restore`.
    bool handles(int signal) const;

private:
    struct Saved {
        int signal = 0;
        struct sigaction previous {};
        bool installed = false;
    };
    std::vector<Saved> saved_;
    bool restored_ = false;
};

// Catches `signals` for its life (see SignalHandlers). Each signal that comes is noted and
// makes `descriptor` readable. Only one catcher holds a signal at a time: a later one for
// the same signal takes it over until it ends. Throws std::system_error when the system
// gives no pipe.
class SignalCatcher {
public:
    SignalCatcher(std::initializer_list<int> signals, int flags, SignalSet keepIgnored = {});
    ~SignalCatcher();
    SignalCatcher(const SignalCatcher&) = delete;
    SignalCatcher& operator=(const SignalCatcher&) = delete;

    // Readable while signals wait to be taken.
    int descriptor() const;
    // The signals that came since the last take (one atomic exchange when none came).
    // Whatever comes while it takes is either in what it gives or wakes the descriptor
    // again: it never leaves the descriptor readable with nothing to take.
    SignalSet take();
    // Whether `signal` came and has not been taken; takes nothing.
    bool pending(int signal) const;
    bool handles(int signal) const { return handlers_.handles(signal); }

    // The program's own handling of the caught signals back, then `signal` given to it
    // again: it ends the program as it would have (a handler that returns ends it with
    // status 128 + signal).
    [[noreturn]] void raiseAgain(int signal);

    struct Shared;

private:
    std::unique_ptr<Shared> shared_;
    std::vector<std::pair<int, Shared*>> routes_;  // each signal and the catcher it had before
    SignalHandlers handlers_;
};

}  // namespace zaldor
