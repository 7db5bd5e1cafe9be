/*
 * Checks how processes are read from the system: the fields of a status line, the tree of
 * processes below a given one, and whether the name of a kernel wait means waiting for input.
 * Status lines and wait names come from tables, while the tree and one status are read from live
 * processes and compared with what the system calls report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <vector>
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

// A child that starts a grandchild and waits for it: both are below this process, neither
// is below the grandchild, and the walk does not leave the tree.
TEST(Descendants, ChildrenAndTheirChildren) {
    // The child sends the grandchild's number through this pipe. Reading it blocks until the
    // grandchild exists, so the walks below cannot start too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            // Keeps the grandchild alive until it is killed, so that it is still there during all
            // three walks.
            pause();
            _exit(0);
        }
        [[maybe_unused]] const ssize_t n = write(ready[1], &grandchild, sizeof grandchild);
        waitpid(grandchild, nullptr, 0);
        _exit(0);
    }
    pid_t grandchild = 0;
    ASSERT_EQ(read(ready[0], &grandchild, sizeof grandchild), static_cast<ssize_t>(sizeof grandchild));
    const std::vector<pid_t> below = descendantsOf(getpid());
    const std::vector<pid_t> belowChild = descendantsOf(child);
    const std::vector<pid_t> belowGrandchild = descendantsOf(grandchild);
    // The order matters: the grandchild's death ends the child's wait, the child then exits, and
    // only then can the wait here return.
    kill(grandchild, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    auto has = [](const std::vector<pid_t>& list, pid_t pid) {
        return std::find(list.begin(), list.end(), pid) != list.end();
    };
    EXPECT_TRUE(has(below, child));
    EXPECT_TRUE(has(below, grandchild));
    EXPECT_FALSE(has(below, getpid()));
    EXPECT_FALSE(has(below, getppid()));
    // The child has exactly one descendant, so the whole list can be compared.
    EXPECT_EQ(belowChild, std::vector<pid_t>{grandchild});
    EXPECT_TRUE(belowGrandchild.empty());
}

TEST(WaitsForInput, TheKernelsWaitsOnAFile) {
    // A dotted ending after a known name is accepted, but a name that merely begins like one, such
    // as "wait_woken_extra", is not.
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
