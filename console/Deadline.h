#pragma once
// The time a wait loop sleeps until: the earliest of the times at which something falls
// due. No time at all means that nothing is due and the wait lasts until an event.

#include <optional>

namespace zaldor {

// Brings `wake` forward to `when` if that is sooner (or if nothing was due yet).
template <class Time>
constexpr void earliest(std::optional<Time>& wake, Time when) {
    if (!wake || when < *wake) wake = when;
}

}  // namespace zaldor
