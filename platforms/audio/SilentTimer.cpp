#include "platforms/audio/SilentTimer.h"

#include <chrono>
#include <pthread.h>

namespace zaldor {

SilentTimer::SilentTimer() : thread_([this] { run(); }) {}

SilentTimer::~SilentTimer() {
    stopThread();
    thread_.join();
}

void SilentTimer::run() {
    // Each wake moves the timing on by the time that really passed, so that it never
    // drifts however late the thread wakes. It sleeps between the moments that the program
    // could see.
    using Clock = std::chrono::steady_clock;
    pthread_setname_np(pthread_self(), "zaldor-timer");
    std::unique_lock lock(wakeMutex_);
    Clock::time_point at = Clock::now();
    while (!stopping_) {
        const Clock::time_point now = Clock::now();
        timing_.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(now - at).count());
        at = now;
        if (timing_.idle()) {
            wake_.wait(lock, [&] { return stopping_ || !timing_.idle(); });
            // The next tune starts now, not when the timer last woke.
            at = Clock::now();
        } else {
            wake_.wait_until(lock, at + std::chrono::nanoseconds(timing_.framesToNextChange()));
        }
    }
}

}  // namespace zaldor
