#pragma once
// The system's clocks as the platforms that run on real time read them.

#include "console/Platform.h"

namespace zaldor {

// Nanoseconds on the steady clock.
Nanos steadyNanos();
// The local time of day, with the hundredths of the current second.
TimeOfDay localTimeOfDay();

}  // namespace zaldor
