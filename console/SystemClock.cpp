#include "console/SystemClock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace zaldor {

Nanos steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TimeOfDay localTimeOfDay() {
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    std::tm local{};
    localtime_r(&clock.tv_sec, &local);
    // A leap second counts as the last second of its minute.
    return TimeOfDay{local.tm_hour, local.tm_min, std::min(local.tm_sec, 59),
                     static_cast<int>(clock.tv_nsec / 10'000'000)};
}

}  // namespace zaldor
