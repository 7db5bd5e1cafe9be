#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/ScreenModel.h"
#include "shell/Processes.h"
#include "shell/ShellSession.h"
#include "apps/replay/Replay.h"

namespace zaldor {
namespace {

using Clock = ShellSession::Clock;
using std::chrono::milliseconds;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The session with /bin/sh on the play screen's mode, driven as a front end drives it.
struct ShellSessionTest : ::testing::Test {
    ShellSessionTest() {
        setenv("SHELL", "/bin/sh", 1);
        setenv("PS1", "$ ", 1);
        screen.setScreenMode(ScreenMode::Graphics640x350);
        screen.printText("banner", true);
    }

    // Steps the session, waiting on its descriptors, until `until` holds or the time is up.
    template <typename Until>
    bool run(ShellSession& session, Until until, milliseconds limit = milliseconds(10000)) {
        const auto end = Clock::now() + limit;
        std::vector<pollfd> fds;
        for (;;) {
            session.step();
            if (until()) return true;
            if (Clock::now() >= end || session.finished()) return false;
            fds.clear();
            session.addDescriptors(fds);
            int timeout = 20;
            if (auto due = session.deadline())
                timeout = std::clamp(static_cast<int>(std::chrono::ceil<milliseconds>(*due - Clock::now()).count()), 0, 20);
            ::poll(fds.data(), fds.size(), timeout);
        }
    }
    bool shows(const std::string& text) const { return contains(screenText(screen), text); }
    void type(ShellSession& session, const std::string& line) {
        session.terminal().typeText(line, false);
        session.terminal().typeKeyPress(KeyPress::character(keys::Enter));
    }

    ScreenModel screen;
};

TEST_F(ShellSessionTest, KeysOfTheQueueGoFirstThenTheOutputIsDrawn) {
    KeyQueue keys;
    for (char c : std::string("echo ahoj-$((6*7))")) keys.push(KeyPress::character(static_cast<std::uint8_t>(c)));
    keys.push(KeyPress::character(keys::Enter));
    ShellSession session(screen);
    session.typeKeys(keys);
    EXPECT_TRUE(keys.empty());
    ASSERT_TRUE(run(session, [&] { return shows("ahoj-42"); })) << screenText(screen);
    EXPECT_EQ(screenRow(screen, 1).substr(0, 6), "banner");
    // The console's cursor follows the terminal's: after the prompt below the output.
    ASSERT_TRUE(run(session, [&] { return screen.cursorRow() == 4 && screen.cursorColumn() == 3; }))
        << screen.cursorRow() << ", " << screen.cursorColumn();
    type(session, "exit");
    EXPECT_TRUE(run(session, [&] { return session.finished(); }));
}

TEST_F(ShellSessionTest, WaitingForInputAtThePromptAndInAForegroundReadNotWhileAJobRuns) {
    ShellSession session(screen);
    auto waits = [&] { return session.waitingForInput(); };
    ASSERT_TRUE(run(session, waits));  // the prompt
    type(session, "sleep 1; cat; echo after-$((1+1))");
    ASSERT_TRUE(run(session, [&] { return !session.waitingForInput(); }, milliseconds(900)));
    const auto sleeping = Clock::now();
    ASSERT_TRUE(run(session, waits));  // cat reads the terminal
    EXPECT_GT(Clock::now() - sleeping, milliseconds(300)) << "it waited while sleep ran";
    session.terminal().typeControl('d', false);  // the end of cat's input
    ASSERT_TRUE(run(session, [&] { return shows("after-2"); }));
    ASSERT_TRUE(run(session, waits));
    session.endInput();  // and of the interpreter's
    EXPECT_TRUE(run(session, [&] { return session.finished(); }));
}

TEST_F(ShellSessionTest, BackSoonAfterExitHoweverMuchALeftOverJobPrints) {
    ShellSession session(screen);
    ASSERT_TRUE(run(session, [&] { return session.waitingForInput(); }));
    type(session, "(while :; do echo tick; sleep 0.05; done) & exit");
    ASSERT_TRUE(run(session, [&] { return shows("tick"); }));
    const auto exitSeen = Clock::now();
    ASSERT_TRUE(run(session, [&] { return session.finished(); }, milliseconds(5000)));
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - exitSeen);
    // The interpreter ends at once after starting the job; a bound of twice half a second.
    EXPECT_LT(took.count(), 1000);
    std::printf("back %lld ms after the first tick\n", static_cast<long long>(took.count()));
    EXPECT_TRUE(sessionMembers(session.session()).empty());
}

TEST_F(ShellSessionTest, NothingStartedInTheSessionOutlivesIt) {
    // The jobs' seconds carry this process's number, so that other runs do not count.
    const std::string mark = "42" + std::to_string(getpid());
    auto running = [&](char which) {
        std::unique_ptr<FILE, int (*)(FILE*)> found(
            popen(("pgrep -f '^sleep " + mark + which + "$'").c_str(), "r"), &pclose);
        long pid = 0;
        return found && std::fscanf(found.get(), "%ld", &pid) == 1 ? static_cast<pid_t>(pid) : pid_t{0};
    };
    ShellSession session(screen);
    ASSERT_TRUE(run(session, [&] { return session.waitingForInput(); }));
    // A job that ignores the hang-up, one that does not, and one in a session of its own.
    type(session, "(trap '' HUP; exec sleep " + mark + "1) & sleep " + mark + "2 & setsid sleep " + mark +
                      "3 & sleep 0.2; exit");
    ASSERT_TRUE(run(session, [&] { return session.finished(); }));
    EXPECT_TRUE(sessionMembers(session.session()).empty());
    EXPECT_EQ(running('1'), 0);
    EXPECT_EQ(running('2'), 0);
    // The job that moved to its own session is the user's business: it runs on.
    const pid_t own = running('3');
    EXPECT_NE(own, 0) << "the job in its own session was ended";
    if (own > 0) kill(own, SIGKILL);
}

}  // namespace
}  // namespace zaldor
