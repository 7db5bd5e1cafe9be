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
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console/Console.h"
#include "console/HeadlessPlatform.h"
#include "console/sdl/SdlAudio.h"
#include "tests/console/SoundAnalysis.h"

namespace zaldor {
namespace {

using testing::HeardTone;
using testing::hearTones;
using testing::ticksToSamples;

// The headless console with its tone output replaced by the window's.
class AudioPlatform : public HeadlessPlatform {
public:
    explicit AudioPlatform(SdlAudio& audio) : audio_(audio) {}
    void startMusic() override { audio_.startMusic(music()); }
    void waitForMusic() override { audio_.waitForMusic(music()); }
    void stopMusic() override { audio_.stopMusic(music()); }
    void beep() override { audio_.beep(); }

private:
    SdlAudio& audio_;
};

std::vector<float> readSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

TEST(DiskAudio, TheTitleTuneAsWrittenByTheAudioDevice) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("zaldor-disk-audio-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // A buffer every 2 ms instead of every 21: the file holds the same samples, sooner.
    setenv("SDL_DISKAUDIODELAY", "2", 1);

    int rate = 0;
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.available());
        rate = audio.sampleRate();
        AudioPlatform platform(audio);
        Console console(platform);
        console.playMusic("MBT160O4L8CEEDFL4FGDC");
        // The warning tone waits until the tune has played out.
        console.beep();
        EXPECT_TRUE(console.musicQueue().playerIdle());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    unsetenv("SDL_AUDIODRIVER");
    const std::vector<float> samples = readSamples(file);
    std::filesystem::remove(file);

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

TEST(SilentAudio, WithoutADeviceTheMusicStillTakesItsTime) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    std::chrono::steady_clock::duration took{};
    {
        SdlAudio audio;
        EXPECT_FALSE(audio.available());
        AudioPlatform platform(audio);
        Console console(platform);
        const auto start = std::chrono::steady_clock::now();
        // Four eighths at 120: 130 + 18 ticks each; the call returns with the last tone.
        console.playMusic("MFT120L8CDEF");
        took = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(console.musicQueue().playedOut());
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

}  // namespace
}  // namespace zaldor
