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
    constexpr SignalSet() = default;
    constexpr SignalSet(std::initializer_list<int> signals) {
        for (int signal : signals) add(signal);
    }
    static constexpr SignalSet fromBits(std::uint64_t bits) {
        SignalSet set;
        set.bits_ = bits;
        return set;
    }

    constexpr void add(int signal) { bits_ |= bit(signal); }
    constexpr bool has(int signal) const { return (bits_ & bit(signal)) != 0; }
    constexpr bool hasAnyOf(SignalSet other) const { return (bits_ & other.bits_) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr SignalSet operator|(SignalSet other) const { return fromBits(bits_ | other.bits_); }
    constexpr SignalSet operator&(SignalSet other) const { return fromBits(bits_ & other.bits_); }
    constexpr SignalSet without(SignalSet other) const { return fromBits(bits_ & ~other.bits_); }
    // The lowest signal of the set; 0 when it is empty.
    int first() const;
    // Its signals, lowest first.
    std::vector<int> list() const;
    constexpr std::uint64_t bits() const { return bits_; }
    static constexpr std::uint64_t bit(int signal) {
        return signal >= 1 && signal <= 64 ? std::uint64_t{1} << (signal - 1) : 0;
    }

private:
    std::uint64_t bits_ = 0;
};

// Every signal that a handler can catch and whose default action ends the process (with
// or without a core dump): those it is sent (SIGINT, SIGTERM, SIGQUIT, SIGUSR1, the
// real-time ones...) and those its own faults give (see faultSignals).
SignalSet fatalSignals();
// Of those, the ones that a fault of the program itself raises at the instruction that
// caused it (a bad address, a trap, abort): a handler that returns does not end such a
// fault, so the program's own are handled where they come (see SignalCatcher's `faults`).
SignalSet faultSignals();
// The fatal signals that can only be sent: every one but the faults.
inline SignalSet sentFatalSignals() { return fatalSignals().without(faultSignals()); }

// One handler on each of `signals` (sigaction's `flags`, no signal blocked meanwhile but
// the one handled) until the object ends or `restore` is called. A signal of
// `keepIgnored` that the program was started to ignore stays ignored.
class SignalHandlers {
public:
    SignalHandlers(SignalSet signals, void (*handler)(int), int flags, SignalSet keepIgnored = {});
    // A handler that is told who sent the signal (SA_SIGINFO).
    SignalHandlers(SignalSet signals, void (*handler)(int, siginfo_t*, void*), int flags, SignalSet keepIgnored = {});
    ~SignalHandlers() { restore(); }
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;

    // The previous actions back; again does nothing.
    void restore();
    // False for a signal left ignored, and after `restore`.
    bool handles(int signal) const;

private:
    void install(SignalSet signals, const struct sigaction& action, SignalSet keepIgnored);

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
//
// `faults` (see faultSignals) are caught the same way when another process sends one. One
// that the program gives itself (a fault at an instruction, its own raise or abort) cannot
// wait: `onFault` runs in the handler (only calls that are safe there), and then the
// signal's default action ends the program.
class SignalCatcher {
public:
    using FaultAction = void (*)(int signal);
    SignalCatcher(SignalSet signals, int flags, SignalSet keepIgnored = {}, SignalSet faults = {},
                  FaultAction onFault = nullptr);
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
    bool handles(int signal) const { return handlers_.handles(signal) || faultHandlers_.handles(signal); }

    // The program's own handling of the caught signals back, then `signal` given to it
    // again: it ends the program as it would have (a handler that returns ends it with
    // status 128 + signal).
    [[noreturn]] void raiseAgain(int signal);

    struct Shared;

private:
    std::unique_ptr<Shared> shared_;
    std::vector<std::pair<int, Shared*>> routes_;  // each signal and the catcher it had before
    SignalHandlers handlers_;
    SignalHandlers faultHandlers_;
};

}  // namespace zaldor
