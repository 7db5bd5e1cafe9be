// The music player as a sample source: record lengths to the sample, the square's level,
// frequency and edges, stopping, and the warning tone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/MusicPlayer.h"
#include "tests/console/SoundAnalysis.h"

namespace zaldor {
namespace {

using testing::HeardTone;
using testing::hearTones;
using testing::ticksToSamples;

using Records = std::vector<MusicEntry>;

// Tones are heard where they pass half the square's level.
constexpr double halfLevel = MusicPlayer::amplitude / 2;

// Tune one of the title: C E E D F as eighths, F G D C as quarters, at 160 a minute.
Records titleTune() {
    Records out;
    for (int f : {1047, 1319, 1319, 1175, 1397}) out.insert(out.end(), {{f, 97}, {0, 13}});
    for (int f : {1397, 1568, 1175, 1047}) out.insert(out.end(), {{f, 196}, {0, 27}});
    return out;
}

struct Rig {
    explicit Rig(int rate) : player(rate) { player.attach(queue); }
    void play(const Records& records) {
        for (const MusicEntry& r : records) EXPECT_TRUE(queue.tryPush(r));
        queue.start();
    }
    // Renders in blocks of 1024 until the player has gone idle, then `tail` more samples.
    std::vector<float> renderAll(std::size_t tail = 2048) {
        std::vector<float> out;
        while (!queue.playerIdle() && out.size() < 100'000'000) renderMore(out, 1024);
        renderMore(out, tail);
        return out;
    }
    void renderMore(std::vector<float>& out, std::size_t n) {
        const std::size_t at = out.size();
        out.resize(at + n);
        player.render(out.data() + at, n);
    }
    MusicQueue queue;
    MusicPlayer player;
};

TEST(MusicPlayer, EachRecordStartsAtTheSampleNearestItsExactTime) {
    for (int rate : {48000, 44100, 22050}) {
        Rig rig(rate);
        Records records = titleTune();
        records.insert(records.end(), {{587, 111}, {0, 15}, {523, 210}, {0, 30}, {440, 1}});
        rig.play(records);
        std::vector<std::int64_t> starts;
        std::size_t waiting = rig.queue.size();
        std::int64_t idleAt = -1;
        float sample;
        for (std::int64_t i = 0; i < 10 * rate; ++i) {
            rig.player.render(&sample, 1);
            if (rig.queue.size() < waiting) {
                starts.push_back(i);
                waiting = rig.queue.size();
            }
            if (rig.queue.playerIdle()) {
                idleAt = i;
                break;
            }
        }
        ASSERT_EQ(starts.size(), records.size()) << rate;
        std::int64_t ticks = 0;
        for (std::size_t k = 0; k < records.size(); ++k) {
            EXPECT_EQ(starts[k], std::llround(ticksToSamples(static_cast<double>(ticks), rate)))
                << "record " << k << " at " << rate;
            ticks += records[k].ticks;
        }
        EXPECT_EQ(idleAt, std::llround(ticksToSamples(static_cast<double>(ticks), rate))) << rate;
    }
}

TEST(MusicPlayer, TheTuneIsHeardAtItsFrequenciesAndLengths) {
    constexpr int rate = 48000;
    Rig rig(rate);
    const Records records = titleTune();
    rig.play(records);
    const std::vector<HeardTone> heard = hearTones(rig.renderAll(), rate, halfLevel);
    ASSERT_EQ(heard.size(), 9u);
    std::int64_t ticks = 0;
    for (std::size_t k = 0; k < heard.size(); ++k) {
        const MusicEntry& tone = records[2 * k];
        const double start = ticksToSamples(static_cast<double>(ticks), rate);
        const double length = ticksToSamples(tone.ticks, rate);
        // Every start lags by the same half of the level's slide.
        EXPECT_NEAR(static_cast<double>(heard[k].start), start + rate / 2000.0, 4.0) << k;
        EXPECT_NEAR(static_cast<double>(heard[k].end - heard[k].start), length, 8.0) << k;
        EXPECT_NEAR(heard[k].hertz, tone.frequency, 0.002 * tone.frequency) << k;
        ticks += tone.ticks + records[2 * k + 1].ticks;
    }
}

TEST(MusicPlayer, EveryNoteStaysBelowHalfScaleAtItsPitch) {
    constexpr int rate = 48000;
    for (int octave = 0; octave <= 6; ++octave) {
        for (char note : std::string("CDEFGAB")) {
            const int hz = noteFrequency(note, octave);
            Rig rig(rate);
            rig.play({{hz, 300}});
            const std::vector<float> out = rig.renderAll(0);
            float peak = 0.0f;
            for (float s : out) peak = std::max(peak, std::fabs(s));
            EXPECT_LE(peak, 0.5f) << note << octave << ": peak above -6 dBFS";
            EXPECT_GE(peak, static_cast<float>(MusicPlayer::amplitude)) << note << octave;
            const std::vector<HeardTone> heard = hearTones(out, rate, halfLevel);
            ASSERT_EQ(heard.size(), 1u) << note << octave;
            EXPECT_NEAR(heard[0].hertz, hz, 0.002 * hz) << note << octave;
        }
    }
}

TEST(MusicPlayer, NeitherEdgesNorRecordBoundariesSoundAboveTheHarmonics) {
    // Every harmonic lies below 20 kHz: energy between 21 kHz and half the sample rate can
    // only come from a click where a tone starts or stops, or from a wave folding back.
    constexpr int rate = 48000;
    Rig rig(rate);
    // Onsets from silence, a tone running into another, stops into silence, the highest
    // and the lowest notes, then the title's first tune.
    Records records = {{523, 97}, {0, 13}, {1319, 97}, {1568, 97}, {0, 13}, {7902, 50},
                       {0, 10}, {4186, 50}, {65, 200}, {0, 10}};
    const Records tune = titleTune();
    records.insert(records.end(), tune.begin(), tune.end());
    rig.play(records);
    EXPECT_LT(testing::energyAboveDb(rig.renderAll(), rate, 21000), -75.0);
}

TEST(MusicPlayer, EveryNoteIsFreeOfFalseTones) {
    // Whatever the pitch, nothing but the square's own odd harmonics rises above -60 dB:
    // neither a harmonic folded back from above half the sample rate nor the error of
    // reading a table between its samples.
    for (int rate : {48000, 44100}) {
        std::vector<int> pitches{MusicPlayer::beepHz};
        for (int octave = 0; octave <= 6; ++octave)
            for (char note : std::string("CDEFGAB")) pitches.push_back(noteFrequency(note, octave));
        for (int hz : pitches) {
            const std::vector<float> samples = testing::steadyTone(rate, hz, 1 << 15);
            EXPECT_LT(testing::strongestFalseToneDb(samples, rate, hz, std::min(20000.0, 0.45 * rate)),
                      -60.0)
                << hz << " Hz at " << rate;
        }
    }
}

TEST(SquareTables, EachPitchKeepsItsHarmonicsUpToNearTheLimitAndNoneAbove) {
    for (int rate : {48000, 44100, 22050}) {
        const SquareTables tables(rate, MusicPlayer::amplitude);
        const double limit = std::min(SquareTables::harmonicLimitHz, 0.45 * rate);
        for (int hz = 63; hz < rate / 2; hz += 1 + hz / 50) {
            const auto count = static_cast<double>(tables.harmonicsFor(hz));
            const double highest = (2 * count - 1) * hz;
            if (static_cast<double>(hz) > limit) {
                EXPECT_EQ(count, 1) << hz << " Hz at " << rate << ": the fundamental alone";
                continue;
            }
            EXPECT_LE(highest, limit) << hz << " Hz at " << rate;
            // Within a quarter of an octave of the limit, or short only of a harmonic beyond it.
            EXPECT_TRUE(highest >= 0.8 * limit || (2 * count + 1) * hz > limit) << hz << " Hz at " << rate;
        }
        EXPECT_EQ(tables.forFrequency(rate / 2), nullptr) << "a tone at half the rate is silent";
        EXPECT_EQ(tables.forFrequency(0), nullptr);
    }
}

TEST(MusicPlayer, TicksLeftCountOnTheRecordsOwnRoundedBoundaries) {
    // The foreground waits until the last tone has a tick to go: that moment is the rounded
    // start of its last tick, not a tick's worth of samples before its end.
    for (int rate : {48000, 44100}) {
        Rig rig(rate);
        rig.play({{1047, 97}, {659, 3}});
        const auto lastTick = std::llround(ticksToSamples(96, rate));
        std::vector<float> out;
        rig.renderMore(out, static_cast<std::size_t>(lastTick - 1));
        EXPECT_EQ(rig.queue.ticksLeft(), 2) << rate;
        rig.renderMore(out, 1);
        EXPECT_EQ(rig.queue.ticksLeft(), 1) << rate;
        const auto end = std::llround(ticksToSamples(97, rate));
        rig.renderMore(out, static_cast<std::size_t>(end - lastTick));
        EXPECT_EQ(rig.queue.ticksLeft(), 0) << rate;
        EXPECT_EQ(rig.queue.current(), (MusicEntry{1047, 97})) << "the next is taken when it sounds";
        rig.renderMore(out, 1);
        EXPECT_EQ(rig.queue.current(), (MusicEntry{659, 3})) << rate;
        EXPECT_EQ(rig.queue.ticksLeft(), 3) << rate;
    }
}

TEST(MusicPlayer, IdleOnlyOnceTheLastToneHasFadedAndNothingIsAsked) {
    constexpr int rate = 48000;
    Rig rig(rate);
    EXPECT_TRUE(rig.player.idle());
    rig.play({{1047, 5}});
    EXPECT_FALSE(rig.player.idle()) << "started, not yet rendered";
    std::vector<float> out;
    const auto length = static_cast<std::size_t>(std::llround(ticksToSamples(5, rate)));
    rig.renderMore(out, length + 1);
    EXPECT_TRUE(rig.queue.playerIdle());
    EXPECT_FALSE(rig.player.idle()) << "the tone is still fading out";
    rig.renderMore(out, static_cast<std::size_t>(rate / 1000));
    EXPECT_TRUE(rig.player.idle());
    rig.player.requestBeep();
    EXPECT_FALSE(rig.player.idle()) << "a beep asked for";
    rig.renderMore(out, static_cast<std::size_t>(rate / 4 + rate / 1000 + 1));
    EXPECT_TRUE(rig.player.idle());
}

TEST(MusicPlayer, AClearStopsTheSoundAtOnce) {
    constexpr int rate = 48000;
    Rig rig(rate);
    rig.play({{1047, 5000}, {0, 10}, {1319, 100}});
    std::vector<float> out;
    rig.renderMore(out, 1024);
    rig.queue.clear();
    rig.renderMore(out, 1024);
    EXPECT_TRUE(rig.queue.playerIdle());
    for (std::size_t i = 1024 + rate / 1000; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;

    // The next tune starts afresh.
    rig.play({{659, 100}});
    std::vector<float> next;
    rig.renderMore(next, 1024);
    const std::vector<HeardTone> heard = hearTones(next, rate, halfLevel);
    ASSERT_FALSE(heard.empty());
    EXPECT_LE(heard[0].start, static_cast<std::size_t>(rate / 1000));
}

TEST(MusicPlayer, TheBeepIsAQuarterSecondAt800HertzAndMusicWaitsBehindIt) {
    constexpr int rate = 48000;
    {
        Rig rig(rate);
        rig.player.requestBeep();
        std::vector<float> out;
        rig.renderMore(out, rate / 2);
        const std::vector<HeardTone> heard = hearTones(out, rate, halfLevel);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NEAR(heard[0].hertz, 800, 2.0);
        EXPECT_NEAR(static_cast<double>(heard[0].end - heard[0].start), rate / 4, 4.0);
    }
    {
        // A tune started during the beep begins when it ends, without a gap.
        Rig rig(rate);
        rig.player.requestBeep();
        std::vector<float> out;
        rig.renderMore(out, 1024);
        rig.play({{523, 97}});
        const std::vector<float> rest = rig.renderAll();
        out.insert(out.end(), rest.begin(), rest.end());
        const std::vector<HeardTone> heard = hearTones(out, rate, halfLevel);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NEAR(static_cast<double>(heard[0].end - heard[0].start),
                    rate / 4 + ticksToSamples(97, rate), 4.0);
    }
}

}  // namespace
}  // namespace zaldor
