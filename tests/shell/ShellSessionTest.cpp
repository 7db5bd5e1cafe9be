#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

TEST_F(ShellSessionTest, AJobThatFloodsTheTerminalWithQuestionsAndReadsNothing) {
    // The job asks 60,000 times for the terminal's attributes, in 200 writes, reads nothing
    // for a while, then takes all that came: the answers that found room, and the keys
    // typed meanwhile.
    const std::string taken = ::testing::TempDir() + "zaldor-flood-" + std::to_string(getpid());
    std::remove(taken.c_str());
    ShellSession session(screen);
    ASSERT_TRUE(run(session, [&] { return session.waitingForInput(); }));
    type(session, "stty raw -echo; q=$(printf '\\033[c%.0s' $(seq 300)); for i in $(seq 200); do printf %s \"$q\"; "
                  "sleep 0.005; done; echo FLOOD$((1+1)); sleep 1; timeout 2 cat >" + taken + "; stty sane; echo TAKEN$((2+2))");
    std::size_t mostWaiting = 0;
    ASSERT_TRUE(run(session, [&] {
        mostWaiting = std::max(mostWaiting, session.unsentBytes());
        return shows("FLOOD2");
    })) << screenText(screen);
    type(session, "keys-typed-during-the-flood");
    ASSERT_TRUE(run(session, [&] {
        mostWaiting = std::max(mostWaiting, session.unsentBytes());
        return shows("TAKEN4");
    })) << screenText(screen);
    std::ifstream file(taken, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(taken.c_str());
    EXPECT_TRUE(contains(got, "keys-typed-during-the-flood\r")) << got.size() << " bytes taken";
    // What the system's terminal holds, and at most twice the room behind it: far fewer
    // than the 100,000 answers asked for.
    std::size_t answers = 0;
    for (std::size_t at = got.find("\x1b[?"); at != std::string::npos; at = got.find("\x1b[?", at + 1)) ++answers;
    EXPECT_LT(answers, 40000u);
    EXPECT_LE(mostWaiting, 2 * PtyShell::answerRoom + 64);
    std::printf("%zu answers reached the job; at most %zu bytes waited\n", answers, mostWaiting);
    type(session, "exit");
    EXPECT_TRUE(run(session, [&] { return session.finished(); }));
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
