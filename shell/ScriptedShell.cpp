#include "shell/ScriptedShell.h"

#include <algorithm>
#include <csignal>
#include <system_error>
#include <vector>

#include "console/Deadline.h"
#include "shell/Signals.h"

namespace zaldor {

ScriptedShell::ScriptedShell(ShellSession& session, KeyQueue& keys, KeyScript& script)
    : session_(session), keys_(keys), script_(script) {}

void ScriptedShell::typed() {
    handed_ = Clock::now();
    replyBy_ = session_.terminal().inputPending() ? handed_ + replyWait : handed_;
}

ScriptedShell::Seen ScriptedShell::look() const {
    Seen seen;
    seen.at = Clock::now();
    seen.quiet = seen.at >= session_.lastActivity() + quietFor;
    seen.answered = session_.lastOutput() > handed_ || seen.at >= replyBy_;
    return seen;
}

ScriptedShell::Turn ScriptedShell::takeTurn(const Seen& seen, std::optional<Clock::time_point>& wake) {
    const std::optional<std::chrono::nanoseconds> wait = script_.nextWait();
    if (wait && *wait > std::chrono::nanoseconds::zero()) {
        script_.beat();
        const Clock::time_point due = handed_ + *wait;
        if (seen.at < due) {
            earliest(wake, due);
            return Turn::Waiting;
        }
    } else if (!(seen.quiet && seen.answered && session_.waitingForInput())) {
        return Turn::Waiting;
    } else {
        script_.beat();
        if (!wait) {
            if (inputEnded_) {
                session_.hangUp();
                return Turn::Ended;
            }
            session_.endInput();
            typed();
            inputEnded_ = true;
            return Turn::Acted;
        }
    }
    script_.press();
    session_.typeKeys(keys_);
    typed();
    return Turn::Acted;
}

void ScriptedShell::lookAgain(const Seen& seen, std::optional<Clock::time_point>& wake) {
    if (!seen.quiet)
        earliest(wake, session_.lastActivity() + quietFor);
    else if (!seen.answered)
        earliest(wake, replyBy_);
    else
        earliest(wake, seen.at + look_);
    // A job that runs a while is looked at more rarely; any activity starts anew.
    look_ = seen.quiet && seen.answered ? std::min(2 * look_, std::chrono::milliseconds(longestLook)) : lookPeriod;
}

void ScriptedShell::sleepUntil(std::optional<Clock::time_point> wake, int signals) {
    std::vector<pollfd> fds;
    session_.addDescriptors(fds);
    if (signals >= 0) fds.push_back(pollfd{signals, POLLIN, 0});
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now());
    ::poll(fds.data(), fds.size(), static_cast<int>(std::max<std::int64_t>(0, left.count())));
}

void ScriptedShell::run() {
    // Every signal that would end the program, a broken pipe on its output among them, and
    // a fault signal that another process sends; one that the program was started to
    // ignore stays ignored. Its own faults end it at once.
    const SignalSet ending = fatalSignals();
    std::optional<SignalCatcher> signals;
    try {
        signals.emplace(sentFatalSignals(), 0, sentFatalSignals(), faultSignals());
    } catch (const std::system_error&) {
        // Without a pipe the signals do what they did: the session is left to the system.
    }
    session_.typeKeys(keys_);
    typed();
    for (;;) {
        session_.step();
        if (session_.finished()) return;
        const Seen seen = look();
        std::optional<Clock::time_point> wake = session_.deadline();
        const Turn turn = takeTurn(seen, wake);
        if (turn == Turn::Ended) return;
        if (turn == Turn::Acted) continue;
        lookAgain(seen, wake);
        sleepUntil(wake, signals ? signals->descriptor() : -1);
        if (!signals) continue;
        if (const int signal = (signals->take() & ending).first()) {
            session_.hangUp();
            signals->raiseAgain(signal);
        }
    }
}

}  // namespace zaldor
