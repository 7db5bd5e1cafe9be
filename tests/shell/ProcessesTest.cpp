#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "shell/Processes.h"

namespace zaldor {
namespace {

TEST(ProcessStatus, FieldsCountedFromTheNamesLastParenthesis) {
    struct Case {
        const char* line;
        bool valid;
        ProcessStatus expected;
    };
    const Case cases[] = {
        {"4321 (sh) S 4300 4321 4321 34818 4400 4194304 308 0", true, {4321, 'S', 4300, 4321, 4321, 4400}},
        // A name may hold blanks and parentheses of its own.
        {"77 (a) b (c)) T 1 70 60 0 -1 0", true, {77, 'T', 1, 70, 60, -1}},
        {"12 (x y) Z 3 4 5 6 7", true, {12, 'Z', 3, 4, 5, 7}},
        {"", false, {}},
        {"12 (sh S 3 4 5 6 7", false, {}},   // no closing parenthesis
        {"12 (sh) S 3 4", false, {}},        // cut short
        {"pid (sh) S 3 4 5 6 7", false, {}},
    };
    for (const Case& c : cases) {
        const auto status = parseProcessStatus(c.line);
        ASSERT_EQ(status.has_value(), c.valid) << c.line;
        if (!status) continue;
        EXPECT_EQ(status->pid, c.expected.pid) << c.line;
        EXPECT_EQ(status->state, c.expected.state) << c.line;
        EXPECT_EQ(status->parent, c.expected.parent) << c.line;
        EXPECT_EQ(status->group, c.expected.group) << c.line;
        EXPECT_EQ(status->session, c.expected.session) << c.line;
        EXPECT_EQ(status->terminalGroup, c.expected.terminalGroup) << c.line;
    }
}

TEST(ProcessStatus, OfThisProcess) {
    const auto status = processStatus(getpid());
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->pid, getpid());
    EXPECT_EQ(status->parent, getppid());
    EXPECT_EQ(status->group, getpgrp());
    EXPECT_EQ(status->session, getsid(0));
    EXPECT_FALSE(processStatus(-5).has_value());
}

TEST(WaitsForInput, TheKernelsWaitsOnAFile) {
    const std::pair<const char*, bool> cases[] = {
        {"wait_woken", true},               // a terminal read
        {"poll_schedule_timeout.constprop.0", true},
        {"do_select", true},
        {"do_sys_poll", true},
        {"ep_poll", true},
        {"hrtimer_nanosleep", false},       // sleep
        {"do_wait", false},                 // waiting for a child
        {"pipe_read", false},
        {"wait_woken_extra", false},
        {"", false},
    };
    for (const auto& [channel, waits] : cases) EXPECT_EQ(waitsForInput(channel), waits) << channel;
}

}  // namespace
}  // namespace zaldor
