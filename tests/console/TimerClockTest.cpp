// The timer clock's conversions: ticks to nanoseconds and samples rounded alike, and the
// inverse on the rounded boundaries.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "console/TimerClock.h"

namespace zaldor {
namespace {

TEST(TimerClock, PeriodsRoundToTheNearestUnit) {
    const struct { std::int64_t periods, hz, units; } cases[] = {
        {0, 48000, 0},
        {2048, 1'000'000'000, 1'716'422},          // one music tick: 1 716 421.7 ns
        {65536, 1'000'000'000, 54'925'493},        // one clock tick: 54 925 493.2 ns
        {2048, 48000, 82},                         // 82.39 samples
        {2048 * 97, 48000, 7992},                  // 7992.09
        {2048 * 3, 44100, 227},                    // 227.09
        {596590, 1, 1},                            // half a second of the timer, a half up
        {596589, 1, 0},
        {1193180LL * 1'000'000, 48000, 48'000'000'000},
        // 18 hours of music ticks in nanoseconds: no overflow on the way.
        {2048LL * 37'750'000, 1'000'000'000, 64'794'917'782'732},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timerPeriodsAt(c.periods, c.hz), c.units) << c.periods << " at " << c.hz;
    EXPECT_EQ(musicTickNanos(1), 1'716'422);
    EXPECT_EQ(clockTickNanos(36), 1'977'317'756);  // the two seconds of a pause
    EXPECT_NEAR(1442 * musicTickSeconds, 1442 * 2048.0 / 1193180.0, 1e-12);
}

TEST(TimerClock, TicksWithinIsTheInverseOnTheRoundedBoundaries) {
    // For every unit count, the ticks found end at or before it and the next one after it.
    for (const std::int64_t hz : {std::int64_t{48000}, std::int64_t{44100}, std::int64_t{22050},
                                  std::int64_t{1'000'000'000}}) {
        const std::int64_t step = hz / 40000 + 1;
        for (std::int64_t units = 0; units < 40000 * step; units += step) {
            const std::int64_t ticks = ticksWithin(units, hz, musicTickPeriods);
            ASSERT_LE(timerPeriodsAt(ticks * musicTickPeriods, hz), units) << units << " at " << hz;
            ASSERT_GT(timerPeriodsAt((ticks + 1) * musicTickPeriods, hz), units) << units << " at " << hz;
        }
        // Exactly on a boundary, and one unit before it.
        const std::int64_t boundary = timerPeriodsAt(1000 * musicTickPeriods, hz);
        EXPECT_EQ(ticksWithin(boundary, hz, musicTickPeriods), 1000) << hz;
        EXPECT_EQ(ticksWithin(boundary - 1, hz, musicTickPeriods), 999) << hz;
    }
    EXPECT_EQ(ticksWithin(musicTickNanos(5'000'000), 1'000'000'000, musicTickPeriods), 5'000'000);
}

}  // namespace
}  // namespace zaldor
