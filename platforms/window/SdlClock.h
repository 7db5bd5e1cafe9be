#pragma once
// The window's clock: the system's monotonic clock in the console's nanoseconds, and the
// spans the window's units count in.

#include <algorithm>

#include "console/Platform.h"
#include "console/SystemClock.h"

namespace zaldor {

inline constexpr Nanos oneMillisecond = 1'000'000;
inline constexpr Nanos oneSecond = 1'000'000'000;

inline Nanos monotonicNanos() { return steadyNanos(); }

// Whole milliseconds to sleep to reach `span` (rounded up, none for a span in the past).
inline int sleepMilliseconds(Nanos span) {
    return static_cast<int>((std::max<Nanos>(0, span) + oneMillisecond - 1) / oneMillisecond);
}

}  // namespace zaldor
