/*
 * Runs the interpreter choice, the environment handed to it and real `/bin/sh` processes on
 * pseudo-terminals. In the shell tests a line is written ending in a carriage return, as Enter
 * would send it, and readUntil gathers what comes back until a condition holds, the shell's side
 * closes or time runs out. Commands print arithmetic results because the terminal also echoes the
 * typed line: finding the computed number proves that the command ran. One test passes the bytes
 * through ShellTerminal and ScreenModel in both directions, and the last ones check that signals
 * and hanging up reach the jobs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "console/ScreenModel.h"
#include "shell/Interpreter.h"
#include "shell/Processes.h"
#include "shell/PtyShell.h"
#include "shell/ShellTerminal.h"
#include "apps/replay/Replay.h"

namespace zaldor {
namespace {

using Clock = std::chrono::steady_clock;

// Reads the interpreter's output until `until` holds for it or the time is up.
template <typename Until>
std::string readUntil(PtyShell& shell, Until until, std::chrono::seconds limit = std::chrono::seconds(10)) {
    std::string output;
    const auto end = Clock::now() + limit;
    bool open = true;
    while (open && !until(output) && Clock::now() < end) {
        // Waiting at most 50 ms lets the loop look at the time limit again while the shell is
        // silent. The result is not checked, so read is called after a timeout too and has to
        // return when nothing has come.
        pollfd fd{shell.descriptor(), POLLIN, 0};
        ::poll(&fd, 1, 50);
        open = shell.read(output);
    }
    return output;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(PickInterpreter, TheFirstThatCanBeRun) {
    const std::string notExecutable = ::testing::TempDir() + "zaldor-not-executable";
    // The temporary stream closes at the end of this statement, leaving a file that exists and has
    // content but no execute permission.
    std::ofstream(notExecutable) << "echo\n";
    struct Case {
        std::vector<std::string> candidates;
        std::string expected;
    };
    const Case cases[] = {
        {{"/bin/sh"}, "/bin/sh"},
        {{"/nonexistent", "/bin/sh"}, "/bin/sh"},  // SHELL names nothing: the system's shell
        {{"sh", "/bin/sh"}, "/bin/sh"},            // a name, not a path
        {{"", "/bin/sh"}, "/bin/sh"},
        {{"/tmp", "/bin/sh"}, "/bin/sh"},          // a directory
        {{notExecutable, "/bin/sh"}, "/bin/sh"},
        {{"/nonexistent", "/also/missing"}, ""},  // nothing to run at all
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(pickInterpreter(c.candidates), c.expected) << ::testing::PrintToString(c.candidates);
    std::remove(notExecutable.c_str());
}

TEST(InterpreterEnvironment, OwnTerminalTypeNoInheritedSizes) {
    std::string entries[] = {"HOME=/root", "TERM=linux", "COLUMNS=132", "LINES=50", "COLORTERM=truecolor",
                             "LINESX=kept", "PATH=/bin"};
    char* environment[] = {entries[0].data(), entries[1].data(), entries[2].data(), entries[3].data(),
                           entries[4].data(), entries[5].data(), entries[6].data(), nullptr};
    // LINESX stays because names are compared whole, not by prefix. The new TERM comes last, after
    // the kept entries in their old order.
    const std::vector<std::string> expected = {"HOME=/root", "LINESX=kept", "PATH=/bin", "TERM=xterm"};
    EXPECT_EQ(interpreterEnvironment(environment, "xterm"), expected);
}

TEST(PtyShell, CannotStartWhatCannotRun) {
    EXPECT_THROW(PtyShell("/nonexistent/sh", 25, 80, "xterm"), ShellStartError);
    EXPECT_THROW(PtyShell("", 25, 80, "xterm"), ShellStartError);
    EXPECT_THROW(PtyShell("/etc/hostname", 25, 80, "xterm"), ShellStartError);
}

TEST(PtyShell, RunsTheInterpreterOnATerminalOfTheGridsSize) {
    PtyShell shell("/bin/sh", 25, 80, "xterm");
    EXPECT_GT(shell.pid(), 0);
    shell.write("echo ZALDOR$((6*7)) $TERM; stty size; tty; exit\r");
    // This condition never holds, so reading goes on until the shell ends after `exit`, or for 10
    // seconds.
    const std::string output = readUntil(shell, [](const std::string&) { return false; });
    EXPECT_TRUE(contains(output, "ZALDOR42 xterm")) << output;
    EXPECT_TRUE(contains(output, "25 80")) << output;
    EXPECT_TRUE(contains(output, "/dev/pts/")) << output;
    // The output can end slightly before the process is seen to have exited, so this allows it up
    // to 100 * 10 ms, one second.
    for (int i = 0; i < 100 && !shell.exited(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(shell.exited());
    // The interpreter had a session of its own: nothing of it is left.
    EXPECT_TRUE(sessionMembers(shell.pid()).empty());
}

TEST(PtyShell, WhatItPrintsDrawnByTheTerminal) {
    ScreenModel screen;
    screen.setScreenMode(ScreenMode::Graphics640x350);
    screen.printText("banner", true);
    ShellTerminal terminal(screen);
    PtyShell shell("/bin/sh", terminal.rows(), terminal.columns(), "xterm");
    // Typed as the window types it: the text, then Enter.
    terminal.typeText("echo ZALDOR$((6*7)); exit", false);
    terminal.typeKeyPress(KeyPress::character(keys::Enter));
    // Typed keys gather in the terminal until takeInput hands them over; nothing reaches the shell
    // without this step.
    shell.write(terminal.takeInput());
    terminal.write(readUntil(shell, [](const std::string&) { return false; }));
    const std::string text = screenText(screen);
    EXPECT_EQ(screenRow(screen, 1).substr(0, 6), "banner");
    EXPECT_TRUE(contains(text, "ZALDOR42 ")) << text;  // the typed line shows ZALDOR$((6*7))
}

TEST(PtyShell, InterruptCharacterStopsTheForegroundJob) {
    PtyShell shell("/bin/sh", 25, 80, "xterm");
    shell.write("sleep 30; echo after$((1+1))\r");
    // Gives the shell time to start sleep, so that the interrupt finds it in the foreground.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto sent = Clock::now();
    shell.write("\x03");
    shell.write("echo next$((2+2))\r");
    const std::string output = readUntil(shell, [](const std::string& o) { return contains(o, "next4"); });
    EXPECT_TRUE(contains(output, "next4")) << output;
    // Far below the 30 seconds of sleep, so the prompt came back because the job was cut short.
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(5));
    EXPECT_FALSE(contains(output, "after2")) << output;  // the list was interrupted as a whole
    EXPECT_FALSE(shell.exited());                        // and the interpreter is still there
}

TEST(PtyShell, HangingUpEndsTheInterpreterAndItsJobs) {
    PtyShell shell("/bin/sh", 25, 80, "xterm");
    // A job in the background that ignores the hang-up, and one in the foreground.
    shell.write("(trap '' HUP; exec sleep 4243) & sleep 4244\r");
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (sessionMembers(shell.pid()).size() < 3 && Clock::now() < end) {
        std::string ignored;
        shell.read(ignored);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The interpreter and the two sleeps; `exec` puts the first sleep in its subshell's place, so
    // that job counts once.
    ASSERT_EQ(sessionMembers(shell.pid()).size(), 3u);
    shell.hangUp();
    EXPECT_TRUE(shell.exited());
    EXPECT_TRUE(sessionMembers(shell.pid()).empty());
}

}  // namespace
}  // namespace zaldor
