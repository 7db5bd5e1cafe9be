#include <cmath>

#include "console/Console.h"

namespace zaldor {

void Console::delay(double seconds) {
    if (!(seconds >= 0)) throw ConsoleError("delay: " + std::to_string(seconds) + " seconds");
    delayUntil(platform_.now() + static_cast<Nanos>(std::llround(seconds * 1e9)));
}

void Console::delayUntil(Nanos time) {
    platform_.present(true);
    // A wait comes back early at every key press; go on waiting until the time is up.
    while (platform_.now() < time) {
        polledAt_.reset();
        platform_.waitForInput(WaitKind::Pause, time);
    }
}

}  // namespace zaldor
