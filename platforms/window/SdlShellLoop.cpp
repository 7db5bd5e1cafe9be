/*
 * Runs the interpreter's session and the window from one loop until the session has finished. A
 * round handles the fetched events, lets the session step, shows the picture if it is due and then
 * sleeps in poll. Whatever is due next can only pull the wake time earlier, and that time becomes
 * poll's timeout.
 */
#include "platforms/window/SdlShellLoop.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <vector>

#include "platforms/window/SdlClock.h"
#include "platforms/window/SdlDisplay.h"
#include "platforms/window/SdlInput.h"
#include "shell/ShellSession.h"

namespace zaldor {

void runShellInWindow(ShellSession& session, SdlInput& input, SdlDisplay& display,
                      const std::function<void()>& ringBell) {
    // From here on the window's keys go to the terminal, until the session has finished
    // or the window is closed.
    struct Route {
        SdlInput& input;
        ~Route() { input.routeTo(nullptr); }
    } route{input};
    // The guard stands before this call, so a return and an exception both take the session out of
    // the input again.
    input.routeTo(&session);
    display.restartBlink(monotonicNanos());

    std::vector<pollfd> fds;
    while (!session.finished()) {
        input.handleFetched();
        const ShellSession::Step step = session.step();
        if (step.drew) display.restartBlink(monotonicNanos());
        if (step.bells > 0) ringBell();
        if (session.finished()) break;

        const Nanos t = monotonicNanos();
        const bool cursor = session.cursorVisible() && display.cursorVisible(t);
        Nanos wake = display.nextBlink(t);
        if (auto due = display.showIfDue(cursor, t)) wake = std::min(wake, *due);
        if (input.fetchNeeded()) {
            input.fetch();
            // Pending input makes no descriptor ready, so poll could sleep on it; the next round
            // starts at once instead.
            if (session.terminal().inputPending()) continue;
        }
        if (auto due = session.deadline()) {
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*due - ShellSession::Clock::now());
            // The deadline is on the session's own clock, so only the time left is carried over;
            // one missed by 5 ms counts as 0 and wake is t at the latest.
            wake = std::min(wake, t + std::max<Nanos>(0, left.count()));
        }
        const int connection = input.connection();
        if (connection < 0) wake = std::min(wake, t + 10 * oneMillisecond);
        wake = std::min(wake, input.nextQuietFetch());

        fds.clear();
        session.addDescriptors(fds);
        // The window's entry follows the session's: after two of those it is fds[2]. Without a
        // connection the slot lies past the end, hence the test before it is read.
        const std::size_t windowSlot = fds.size();
        if (connection >= 0) fds.push_back(pollfd{connection, POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), sleepMilliseconds(wake - monotonicNanos()));
        const bool windowReady = ready > 0 && connection >= 0 && (fds[windowSlot].revents & POLLIN) != 0;
        if (windowReady || monotonicNanos() >= input.nextQuietFetch()) input.fetch();
    }
}

}  // namespace zaldor
