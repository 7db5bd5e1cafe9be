#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <thread>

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

}  // namespace
}  // namespace zaldor
