// The wait loops' wake time: the soonest of what falls due, on the platforms' nanoseconds
// and on the steady clock that the command interpreter's loop uses.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "console/Deadline.h"

namespace zaldor {
namespace {

TEST(Deadline, TheSoonestTimeWins) {
    const struct { std::optional<std::int64_t> wake; std::int64_t when, expected; } cases[] = {
        {std::nullopt, 40, 40},  // nothing due yet
        {std::nullopt, -5, -5},
        {30, 40, 30},            // a later time changes nothing
        {30, 20, 20},
        {30, 30, 30},
    };
    for (const auto& c : cases) {
        std::optional<std::int64_t> wake = c.wake;
        earliest(wake, c.when);
        EXPECT_EQ(wake, c.expected) << c.wake.value_or(-1) << " and " << c.when;
    }
}

TEST(Deadline, FoldsASeriesOnTimePoints) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point t0{};
    std::optional<Clock::time_point> wake;
    for (int ms : {50, 7, 90, 7, 12}) earliest(wake, t0 + std::chrono::milliseconds(ms));
    ASSERT_TRUE(wake);
    EXPECT_EQ(*wake - t0, std::chrono::milliseconds(7));
}

}  // namespace
}  // namespace zaldor
