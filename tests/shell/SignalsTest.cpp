#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "shell/Signals.h"

namespace zaldor {
namespace {

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

void (*handlerOf(int signal))(int) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

int flagsOf(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_flags;
}

void ownHandler(int) {}

// The actions of SIGUSR1 and SIGUSR2 set for a test and put back after it.
class SignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sigaction(SIGUSR1, nullptr, &usr1_);
        sigaction(SIGUSR2, nullptr, &usr2_);
    }
    void TearDown() override {
        sigaction(SIGUSR1, &usr1_, nullptr);
        sigaction(SIGUSR2, &usr2_, nullptr);
    }

private:
    struct sigaction usr1_ {};
    struct sigaction usr2_ {};
};

TEST_F(SignalsTest, HandlersLeaveIgnoredOnesIgnoredAndPutThePreviousActionsBack) {
    std::signal(SIGUSR1, ownHandler);
    std::signal(SIGUSR2, SIG_IGN);
    {
        SignalHandlers handlers({SIGUSR1, SIGUSR2}, [](int) {}, SA_RESTART, SignalSet{SIGUSR2});
        EXPECT_TRUE(handlers.handles(SIGUSR1));
        EXPECT_FALSE(handlers.handles(SIGUSR2));
        EXPECT_NE(handlerOf(SIGUSR1), ownHandler);
        EXPECT_TRUE(flagsOf(SIGUSR1) & SA_RESTART);
        EXPECT_EQ(handlerOf(SIGUSR2), SIG_IGN);
    }
    EXPECT_EQ(handlerOf(SIGUSR1), ownHandler);
    EXPECT_EQ(handlerOf(SIGUSR2), SIG_IGN);

    // An ignored signal not named to stay ignored is handled too.
    SignalHandlers handlers({SIGUSR2}, [](int) {}, 0);
    EXPECT_TRUE(handlers.handles(SIGUSR2));
    EXPECT_FALSE(flagsOf(SIGUSR2) & SA_RESTART);
    handlers.restore();
    EXPECT_FALSE(handlers.handles(SIGUSR2));
    EXPECT_EQ(handlerOf(SIGUSR2), SIG_IGN);
}

TEST_F(SignalsTest, CatcherWakesTheDescriptorUntilTheSignalsAreTaken) {
    SignalCatcher catcher({SIGUSR1, SIGUSR2}, 0);
    EXPECT_FALSE(readable(catcher.descriptor()));
    EXPECT_TRUE(catcher.take().empty());

    raise(SIGUSR1);
    raise(SIGUSR1);
    EXPECT_TRUE(readable(catcher.descriptor()));
    EXPECT_TRUE(catcher.pending(SIGUSR1));
    EXPECT_FALSE(catcher.pending(SIGUSR2));
    EXPECT_TRUE(readable(catcher.descriptor())) << "pending takes nothing";

    const SignalSet came = catcher.take();
    EXPECT_TRUE(came.has(SIGUSR1));
    EXPECT_FALSE(came.has(SIGUSR2));
    EXPECT_FALSE(readable(catcher.descriptor()));
    EXPECT_FALSE(catcher.pending(SIGUSR1));
    EXPECT_TRUE(catcher.take().empty());
}

TEST_F(SignalsTest, ALaterCatcherTakesTheSignalOverUntilItEnds) {
    SignalCatcher outer({SIGUSR1}, 0);
    {
        SignalCatcher inner({SIGUSR1}, 0);
        raise(SIGUSR1);
        EXPECT_TRUE(inner.take().has(SIGUSR1));
        EXPECT_FALSE(readable(outer.descriptor()));
    }
    raise(SIGUSR1);
    EXPECT_TRUE(outer.take().has(SIGUSR1));
}

// Signals come from other threads (whose handler runs beside the take) and into the taking
// thread (whose handler interrupts the take) while it takes, over and over. Whenever the
// storm has passed, one take leaves the descriptor quiet: a byte left in the pipe with
// nothing to take would keep every wait on it awake.
TEST_F(SignalsTest, AStormWhileTakingLeavesNoWakeUpBehind) {
    SignalCatcher catcher({SIGUSR1}, 0);
    const pthread_t taker = pthread_self();
    for (int round = 0; round < 200; ++round) {
        std::atomic<bool> stop{false};
        std::thread beside([&] {
            while (!stop.load()) raise(SIGUSR1);  // in this thread
        });
        std::thread into([&] {
            while (!stop.load()) pthread_kill(taker, SIGUSR1);
        });
        bool took = false;
        for (int i = 0; i < 200 || !took; ++i) took = !catcher.take().empty() || took;
        stop.store(true);
        beside.join();
        into.join();
        catcher.take();
        ASSERT_FALSE(readable(catcher.descriptor()))
            << "round " << round << ": the descriptor stays readable with nothing to take";
    }
}

// How a child that leaves `signal` to its default action and raises it ends.
enum class Fate { Ends, GoesOn, CannotBeCaught };

Fate defaultFate(int signal) {
    struct sigaction probe {};
    if (sigaction(signal, nullptr, &probe) != 0) return Fate::CannotBeCaught;  // kept by the C library
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        raise(signal);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return Fate::GoesOn;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == signal ? Fate::Ends : Fate::GoesOn;
}

// The list is held against the system itself: every signal, raised in a child with its
// default action, ends it exactly when the list names it (those that cannot be caught aside).
TEST(FatalSignals, AreEverySignalWhoseDefaultActionEndsTheProcess) {
    const SignalSet fatal = fatalSignals();
    for (int signal = 1; signal <= 64; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP) {
            EXPECT_FALSE(fatal.has(signal)) << "signal " << signal << " cannot be caught";
            continue;
        }
        const Fate fate = defaultFate(signal);
        if (fate == Fate::CannotBeCaught) {
            EXPECT_FALSE(fatal.has(signal)) << "signal " << signal;
            continue;
        }
        EXPECT_EQ(fatal.has(signal), fate == Fate::Ends)
            << "signal " << signal << " (" << (strsignal(signal) ? strsignal(signal) : "?") << ")";
    }
    // The ones a fault gives are among them, and the sent ones are the rest.
    const SignalSet faults = faultSignals();
    EXPECT_EQ((faults & fatal).bits(), faults.bits());
    EXPECT_EQ(sentFatalSignals().bits(), fatal.without(faults).bits());
    for (int sent : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM}) EXPECT_TRUE(sentFatalSignals().has(sent));
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) EXPECT_TRUE(faults.has(fault));
}

// A fault signal that a child of the test catches, sent by another process or given by the
// child itself: what the child reports on a pipe ('s' it took the signal sent, 'f' its fault
// action ran) and how it ended.
struct FaultEnd {
    std::string reported;
    int status = 0;
};

int faultReport = -1;  // the child's end of the pipe, for the fault action
void reportFault(int) {
    [[maybe_unused]] const ssize_t n = ::write(faultReport, "f", 1);
}

FaultEnd faultInChild(int signal, bool sent, void (*giveItself)()) {
    int report[2];
    if (pipe(report) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        close(report[0]);
        faultReport = report[1];
        SignalCatcher catcher({SIGUSR1}, 0, {}, {SIGSEGV, SIGILL, SIGABRT}, reportFault);
        [[maybe_unused]] ssize_t n = ::write(report[1], "r", 1);  // ready
        if (!sent) giveItself();
        pollfd wait{catcher.descriptor(), POLLIN, 0};
        ::poll(&wait, 1, 10000);
        if (catcher.take().has(signal)) n = ::write(report[1], "s", 1);
        _exit(0);
    }
    close(report[1]);
    FaultEnd end;
    char c;
    if (::read(report[0], &c, 1) == 1 && sent) kill(child, signal);
    while (::read(report[0], &c, 1) == 1) end.reported += c;
    close(report[0]);
    waitpid(child, &end.status, 0);
    return end;
}

// Sent from outside, a fault signal waits to be taken like any other; given by the program
// itself (raise, abort, a trap at an instruction) it runs the fault action and ends the
// program by the signal.
TEST(SignalCatcherFaults, SentOnesAreTakenTheProgramsOwnEndIt) {
    struct Case {
        const char* what;
        int signal;
        bool sent;
        void (*giveItself)();
    };
    const Case cases[] = {
        {"SIGSEGV sent", SIGSEGV, true, nullptr},
        {"SIGABRT sent", SIGABRT, true, nullptr},
        {"raise(SIGSEGV)", SIGSEGV, false, [] { raise(SIGSEGV); }},
        {"abort()", SIGABRT, false, [] { std::abort(); }},
        {"a trap at an instruction", SIGILL, false, [] { __builtin_trap(); }},
    };
    for (const Case& c : cases) {
        const FaultEnd end = faultInChild(c.signal, c.sent, c.giveItself);
        if (c.sent) {
            EXPECT_EQ(end.reported, "s") << c.what;
            EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << c.what;
        } else {
            EXPECT_EQ(end.reported, "f") << c.what;
            EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == c.signal) << c.what;
        }
    }
}

TEST(SignalSetTest, ListsItsSignalsLowestFirst) {
    const SignalSet set{SIGTERM, SIGHUP, 64};
    EXPECT_EQ(set.first(), SIGHUP);
    EXPECT_EQ(set.list(), (std::vector<int>{SIGHUP, SIGTERM, 64}));
    EXPECT_EQ(SignalSet{}.first(), 0);
    EXPECT_TRUE(SignalSet{}.list().empty());
    EXPECT_EQ((set | SignalSet{SIGINT}).without({SIGTERM}).list(), (std::vector<int>{SIGHUP, SIGINT, 64}));
}

}  // namespace
}  // namespace zaldor
