#pragma once
// The PC's timer clock of 1 193 180 Hz, from which the console counts its time: the music
// player's tick is 2048 of its periods (about 582.6 a second) and the system clock's tick,
// which pauses are measured in, 65 536 (about 18.2 a second). Every conversion of these
// ticks into nanoseconds or samples goes through timerPeriodsAt, so that they all round
// alike.

#include <cstdint>

namespace zaldor {

inline constexpr std::int64_t timerClockHz = 1'193'180;
inline constexpr std::int64_t musicTickPeriods = 2048;
inline constexpr std::int64_t clockTickPeriods = 65'536;

// `periods` periods of the timer clock (0 or more) counted in units of a clock of `hz`
// units a second (a sample rate, 1e9 for nanoseconds), rounded to the nearest unit, a
// half up. Exact for any count that fits in 63 bits and any `hz` up to 10^9.
constexpr std::int64_t timerPeriodsAt(std::int64_t periods, std::int64_t hz) {
    const std::int64_t whole = periods / timerClockHz;
    const std::int64_t rest = periods % timerClockHz;
    return whole * hz + (rest * hz + timerClockHz / 2) / timerClockHz;
}

// The inverse on the rounded boundaries: the most ticks of `tickPeriods` periods whose
// rounded end, at `hz`, lies at or before `units`.
constexpr std::int64_t ticksWithin(std::int64_t units, std::int64_t hz, std::int64_t tickPeriods) {
    // From the exact quotient, then onto the rounded boundaries (at most one step either way).
    const std::int64_t perTick = tickPeriods * hz;
    std::int64_t ticks = units / perTick * timerClockHz + units % perTick * timerClockHz / perTick;
    while (timerPeriodsAt((ticks + 1) * tickPeriods, hz) <= units) ++ticks;
    while (ticks > 0 && timerPeriodsAt(ticks * tickPeriods, hz) > units) --ticks;
    return ticks;
}

// Nanoseconds of `ticks` music ticks or clock ticks.
constexpr std::int64_t musicTickNanos(std::int64_t ticks) {
    return timerPeriodsAt(ticks * musicTickPeriods, 1'000'000'000);
}
constexpr std::int64_t clockTickNanos(std::int64_t ticks) {
    return timerPeriodsAt(ticks * clockTickPeriods, 1'000'000'000);
}
// A music tick in seconds, for what is written in seconds.
inline constexpr double musicTickSeconds =
    static_cast<double>(musicTickPeriods) / static_cast<double>(timerClockHz);

}  // namespace zaldor
