// A front end's own tone output when the console goes: the console's end closes it, so that
// the player's thread no longer reads the music queue that goes with the console.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "console/Console.h"
#include "console/SystemClock.h"
#include "platforms/audio/TonePlatform.h"

namespace zaldor {
namespace {

// The tone output of the window and the terminal without their picture and keys; muted, so
// that the silent timer's thread plays.
class TonesOnly : public TonePlatform {
public:
    TonesOnly() { openTones(false); }
    void present(bool) override {}
    void waitForInput(WaitKind, std::optional<Nanos>) override {}
    Nanos now() override { return steadyNanos(); }
    TimeOfDay timeOfDay() override { return {}; }
    void runShell(ScreenModel&) override {}
    void shutdown() override { closeTones(); }
    bool tonesOpen() const { return tonesSilent(); }

private:
    void beforeMusicWait() override {}
};

int threadsNamed(const std::string& name) {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        std::getline(comm, line);
        if (line == name) ++count;
    }
    return count;
}

TEST(ConsoleEnd, ATunePlayingWhenTheConsoleGoesStopsWithItsThread) {
    TonesOnly platform;
    {
        Console console(platform);
        console.playMusic("MB T120 L1 C D E F");  // eight seconds in the background
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!console.musicQueue().current() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(console.musicQueue().current()) << "the timer took the first note";
        ASSERT_EQ(threadsNamed("zaldor-timer"), 1);
    }
    EXPECT_FALSE(platform.tonesOpen());
    EXPECT_EQ(threadsNamed("zaldor-timer"), 0);
}

}  // namespace
}  // namespace zaldor
