// The tone output through a real audio path: SDL's disk driver writes what the callback
// renders to a file, and the samples are read back as the listener would hear them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console/Console.h"
#include "console/SystemClock.h"
#include "platforms/headless/HeadlessPlatform.h"
#include "platforms/audio/DeviceOrSilence.h"
#include "platforms/audio/TonePlatform.h"
#include "tests/console/SoundAnalysis.h"

namespace zaldor {
namespace {

using testing::HeardTone;
using testing::hearTones;
using testing::ticksToSamples;

// The headless console with its tone output replaced by the window's and the terminal's,
// which, as there, closes when the platform shuts down: before the console and its queue go.
class AudioPlatform : public HeadlessPlatform {
public:
    AudioPlatform() : audio_(std::make_unique<DeviceOrSilence>()) {}
    DeviceOrSilence& audio() { return *audio_; }
    void startMusic() override { audio_->startMusic(music()); }
    void waitForMusic() override { audio_->waitForMusic(music()); }
    void stopMusic() override { audio_->stopMusic(music()); }
    void beep() override { audio_->beep(); }
    void shutdown() override { audio_.reset(); }

private:
    std::unique_ptr<DeviceOrSilence> audio_;
};

// The /proc folders of this process's threads whose name begins with `prefix`.
std::vector<std::filesystem::path> threadsNamed(const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind(prefix, 0) == 0) found.push_back(task.path());
    }
    return found;
}

// The voluntary context switches (the times it went to sleep) of those threads.
long threadSleeps(const std::string& prefix) {
    long total = 0;
    for (const std::filesystem::path& task : threadsNamed(prefix)) {
        std::ifstream status(task / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stol(line.substr(24));
    }
    return total;
}

std::vector<float> readSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// SDL's disk driver as the audio device of the DeviceOrSilence made while it lives: what the
// device plays goes to a file of its own.
class DiskDevice {
public:
    explicit DiskDevice(const std::string& name)
        : file_(std::filesystem::temp_directory_path() /
                ("zaldor-" + name + "-" + std::to_string(getpid()) + ".raw")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        // A buffer every 2 ms instead of every 21: the file holds the same samples, sooner.
        setenv("SDL_DISKAUDIODELAY", "2", 1);
    }
    ~DiskDevice() {
        unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove(file_);
    }
    // The samples written so far (after the DeviceOrSilence has closed: all of them).
    std::vector<float> samples() const { return readSamples(file_); }

private:
    std::filesystem::path file_;
};

// The console on the window's tone output.
struct AudioConsole {
    AudioPlatform platform;
    Console console{platform};
    DeviceOrSilence& audio = platform.audio();
    ~AudioConsole() { platform.shutdown(); }
    void waitUntilIdle() {
        while (!console.musicQueue().playerIdle()) platform.waitForMusic();
    }
};

TEST(DiskAudio, TheTitleTuneAsWrittenByTheAudioDevice) {
    const DiskDevice disk("disk-audio");
    int rate = 0;
    {
        AudioConsole run;
        ASSERT_TRUE(run.audio.available());
        rate = run.audio.sampleRate();
        Console& console = run.console;
        console.playMusic("MBT160O4L8CEEDFL4FGDC");
        // The warning tone waits until the tune has played out.
        console.beep();
        EXPECT_TRUE(console.musicQueue().playerIdle());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const std::vector<float> samples = disk.samples();

    const std::vector<HeardTone> heard = hearTones(samples, rate, 0.15);
    ASSERT_EQ(heard.size(), 10u) << "nine notes and the beep";
    const double ms = rate / 1000.0;

    // The first tone: the C of octave 4 for 97 ticks.
    EXPECT_NEAR(heard[0].hertz, 1047, 10.47);
    EXPECT_NEAR(static_cast<double>(heard[0].end - heard[0].start), ticksToSamples(97, rate), ms);

    // Every note where its records put it, and the tune as long as they add up to.
    const int ticks[9][2] = {{97, 13}, {97, 13}, {97, 13}, {97, 13}, {97, 13},
                             {196, 27}, {196, 27}, {196, 27}, {196, 27}};
    const int hertz[9] = {1047, 1319, 1319, 1175, 1397, 1397, 1568, 1175, 1047};
    int at = 0;
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(static_cast<double>(heard[k].start - heard[0].start), ticksToSamples(at, rate), ms) << k;
        EXPECT_NEAR(static_cast<double>(heard[k].end - heard[k].start), ticksToSamples(ticks[k][0], rate), ms) << k;
        EXPECT_NEAR(heard[k].hertz, hertz[k], hertz[k] / 100.0) << k;
        at += ticks[k][0] + ticks[k][1];
    }
    const int lastGap = 27;
    EXPECT_NEAR(static_cast<double>(heard[8].end - heard[0].start), ticksToSamples(at - lastGap, rate), 2 * ms);

    // The beep: after the tune's last silence, about 800 Hz for a quarter of a second.
    EXPECT_GE(static_cast<double>(heard[9].start - heard[0].start), ticksToSamples(at, rate));
    EXPECT_NEAR(heard[9].hertz, 800, 8);
    EXPECT_NEAR(static_cast<double>(heard[9].end - heard[9].start), rate / 4.0, ms);
}

TEST(DiskAudio, AnIdleDeviceSleepsAndTheNextToneStartsFromItsFirstSample) {
    const DiskDevice disk("disk-idle");
    int rate = 0;
    long idleSleeps = 0;
    {
        AudioConsole run;
        ASSERT_TRUE(run.audio.available());
        rate = run.audio.sampleRate();
        run.console.playMusic("MFT120O3L8C");
        run.waitUntilIdle();
        // Past the tone's fade and its last buffer: from here nothing sounds for half a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long before = threadSleeps("SDLAudio");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        idleSleeps = threadSleeps("SDLAudio") - before;
        run.console.playMusic("MFT120O4L8E");
        run.waitUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::vector<float> samples = disk.samples();

    // Running, the device's thread would sleep and wake for each of about 250 buffers.
    EXPECT_LE(idleSleeps, 5);
    const std::vector<HeardTone> heard = hearTones(samples, rate, 0.15);
    ASSERT_EQ(heard.size(), 2u);
    const double ms = rate / 1000.0;
    const int hertz[2] = {523, 1319};
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(heard[k].hertz, hertz[k], hertz[k] / 100.0) << k;
        EXPECT_NEAR(static_cast<double>(heard[k].end - heard[k].start), ticksToSamples(130, rate), ms) << k;
    }
    // The waiting device wrote nothing: the second tone follows the first's silence (18
    // ticks) and the rest of the buffer it ended in, not half a second of silence.
    const double gap = static_cast<double>(heard[1].start - heard[0].end);
    EXPECT_GE(gap, ticksToSamples(18, rate) - ms);
    EXPECT_LT(gap, ticksToSamples(18, rate) + 4096);
}

// While the program waits with nothing to sound, the device rests after a while: its thread
// and the sound library are gone (the library's watch for new devices would wake ten times
// a second), not while a tune plays, and the next tune opens it again and sounds whole.
TEST(DiskAudio, AQuietDeviceRestsAndTheNextTuneOpensItAgain) {
    const DiskDevice disk("disk-rest");
    int rate = 0;
    {
        AudioConsole run;
        ASSERT_TRUE(run.audio.available());
        rate = run.audio.sampleRate();
        const MusicQueue& queue = run.console.musicQueue();
        constexpr Nanos after = DeviceOrSilence::restAfter;
        // A tune that plays on in the background: no rest, only a time to look again.
        run.console.playMusic("MBT120O3L4CDEF");
        ASSERT_FALSE(queue.playerIdle());
        EXPECT_EQ(run.audio.rest(queue, 0), std::optional<Nanos>(after));
        EXPECT_EQ(run.audio.rest(queue, 5 * after), std::optional<Nanos>(6 * after));
        EXPECT_FALSE(run.audio.resting());
        run.waitUntilIdle();
        // Quiet from the first look on: the rest comes a whole while after it.
        EXPECT_EQ(run.audio.rest(queue, 10 * after), std::optional<Nanos>(11 * after));
        EXPECT_EQ(run.audio.rest(queue, 11 * after - 1), std::optional<Nanos>(11 * after));
        EXPECT_FALSE(threadsNamed("SDLAudio").empty());
        EXPECT_EQ(run.audio.rest(queue, 11 * after), std::nullopt);
        EXPECT_TRUE(run.audio.resting());
        EXPECT_TRUE(run.audio.available());
        EXPECT_TRUE(run.audio.audible());
        EXPECT_TRUE(threadsNamed("SDLAudio").empty());
        EXPECT_EQ(run.audio.rest(queue, 20 * after), std::nullopt);
        run.console.playMusic("MFT120O4L8E");
        EXPECT_FALSE(run.audio.resting());
        EXPECT_FALSE(threadsNamed("SDLAudio").empty());
        run.waitUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The device opened anew writes its file anew: the second tune, whole.
    const std::vector<HeardTone> heard = hearTones(disk.samples(), rate, 0.15);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].hertz, 1319, 13.19);
    EXPECT_NEAR(static_cast<double>(heard[0].end - heard[0].start), ticksToSamples(130, rate), rate / 1000.0);
}

TEST(SilentAudio, WithoutADeviceTheMusicStillTakesItsTime) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    std::chrono::steady_clock::duration took{};
    {
        AudioConsole run;
        EXPECT_FALSE(run.audio.available());
        Console& console = run.console;
        const auto start = std::chrono::steady_clock::now();
        // Four eighths at 120: 130 + 18 ticks each; the call returns with the last tone.
        console.playMusic("MFT120L8CDEF");
        took = std::chrono::steady_clock::now() - start;
        // It came back with the last tone at most a tick from its end. The player goes on
        // meanwhile, into the last note's silence and then idle, so what it shows now is
        // one of those steps (the ticks are read before the record they belong to).
        const MusicQueue& queue = console.musicQueue();
        const int left = queue.ticksLeft();
        const std::optional<MusicEntry> playing = queue.current();
        EXPECT_TRUE(!playing || playing->isSilence() || left <= 1) << left;
        EXPECT_LE(queue.size(), 1u);  // at most the last note's silence
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(said.find("no sound"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    const double seconds = std::chrono::duration<double>(took).count();
    const double tune = (4 * 148 - 18 - 1) * 2048.0 / 1193180.0;
    EXPECT_GE(seconds, tune - 0.03);
    EXPECT_LT(seconds, tune + 1.0);
}

TEST(SilentAudio, TheTimerWakesOnlyWhereTheProgramCouldSeeAChange) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    long sleeps = 0;
    {
        AudioConsole run;
        const long before = threadSleeps("zaldor-timer");
        // Two quarters at 120, four records in a second: a timer on a fixed beat of a few
        // milliseconds would wake a hundred times or more.
        run.console.playMusic("MFT120L4CD");
        run.waitUntilIdle();
        sleeps = threadSleeps("zaldor-timer") - before;
    }
    ::testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    // The last tick of each record, its end, and the start.
    EXPECT_LE(sleeps, 3 * 4 + 2);
    EXPECT_GE(sleeps, 4) << "the timer does not run at all?";
}

TEST(LostDevice, TheSilentTimerPlaysOnAndItIsSaidOnce) {
    // The disk driver counts a failed write as a device gone away: on a full disk it is
    // lost within its first buffers, written at the pace of real time.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
    unsetenv("SDL_DISKAUDIODELAY");
    ::testing::internal::CaptureStderr();
    using Clock = std::chrono::steady_clock;
    double first = 0;
    double second = 0;
    bool openedWithDevice = false;
    bool playedWithDevice = true;
    {
        AudioConsole run;
        openedWithDevice = run.audio.available();
        // A device that stopped calling back would leave these waiting for ever.
        auto start = Clock::now();
        run.console.playMusic("MFT120L8CDEF");
        first = std::chrono::duration<double>(Clock::now() - start).count();
        playedWithDevice = run.audio.available();
        start = Clock::now();
        run.console.playMusic("MFT120L8C");
        second = std::chrono::duration<double>(Clock::now() - start).count();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_TRUE(openedWithDevice);
    EXPECT_FALSE(playedWithDevice);
    const std::string lost = "zaldor: no sound (the audio device was lost); the music plays silently\n";
    EXPECT_NE(said.find(lost), std::string::npos) << said;
    EXPECT_EQ(said.find(lost), said.rfind("zaldor:")) << said;
    // The tune goes on from where the device left it (which rendered a little ahead), and
    // the next takes its time on the timer.
    const double tick = 2048.0 / 1193180.0;
    EXPECT_GE(first, (4 * 148 - 18 - 1) * tick / 2);
    EXPECT_LT(first, (4 * 148 - 18 - 1) * tick + 1.0);
    EXPECT_GE(second, (148 - 18 - 1) * tick - 0.03);
    EXPECT_LT(second, (148 - 18 - 1) * tick + 1.0);
}

// The window's and the terminal's tone output without their picture and keys; muted, so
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

// The console's end closes the tone output, so that the player's thread no longer reads the
// music queue that goes with the console.
TEST(ConsoleEnd, ATunePlayingWhenTheConsoleGoesStopsWithItsThread) {
    TonesOnly platform;
    {
        Console console(platform);
        console.playMusic("MB T120 L1 C D E F");  // eight seconds in the background
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!console.musicQueue().current() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(console.musicQueue().current()) << "the timer took the first note";
        ASSERT_EQ(threadsNamed("zaldor-timer").size(), 1u);
    }
    EXPECT_FALSE(platform.tonesOpen());
    EXPECT_EQ(threadsNamed("zaldor-timer").size(), 0u);
}

}  // namespace
}  // namespace zaldor
