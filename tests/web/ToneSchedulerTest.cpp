#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/HeadlessPlatform.h"
#include "console/web/ToneScheduler.h"

namespace zaldor {
namespace {

constexpr Nanos ms = 1'000'000;

struct Handed {
    int run;
    MusicEntry entry;
    double offset;
    Nanos at;  // when it was handed over
};

class ListSink : public ToneSink {
public:
    void beginRun(Nanos lead) override {
        ++runs;
        EXPECT_EQ(lead, ToneScheduler::lead);
    }
    void record(const MusicEntry& entry, double offset) override {
        handed.push_back({runs, entry, offset, *clock});
    }
    void endRun() override { ++ends; }
    void cancelRun() override { ++cancels; }

    const Nanos* clock = nullptr;
    int runs = 0;
    int cancels = 0;
    int ends = 0;
    std::vector<Handed> handed;
};

std::vector<MusicEntry> tune(const char* text) {
    MusicState state;
    std::vector<MusicEntry> records;
    readMusic(text, state, records);
    return records;
}

struct Fixture {
    Fixture() { sink.clock = &clock; }
    void push(const std::vector<MusicEntry>& records) {
        for (const MusicEntry& r : records) ASSERT_TRUE(queue.tryPush(r));
    }
    // Runs the scheduler from wake-up to wake-up, as the platform does, until `until`;
    // counts the wake-ups.
    int runTo(Nanos until) {
        int wakeups = 0;
        while (std::optional<Nanos> next = tones.nextChange(clock)) {
            if (*next > until) break;
            clock = std::max(*next, clock + 1);
            tones.advance(clock);
            ++wakeups;
        }
        clock = std::max(clock, until);
        tones.advance(clock);
        return wakeups;
    }

    Nanos clock = 0;
    MusicQueue queue;
    ListSink sink;
    ToneScheduler tones{queue, sink};
};

TEST(ToneScheduler, RecordsStartWhereTheOnesBeforeThemEndAndAreHandedOverAheadOfTime) {
    Fixture f;
    const std::vector<MusicEntry> records = tune("T200 L8 C D L16 E F L2 G");
    f.push(records);
    f.tones.start(0);
    const int wakeups = f.runTo(10'000 * ms);
    EXPECT_FALSE(f.tones.playing());
    EXPECT_TRUE(f.queue.playerIdle());
    EXPECT_EQ(f.sink.runs, 1);
    EXPECT_EQ(f.sink.ends, 1);
    ASSERT_EQ(f.sink.handed.size(), records.size());
    std::int64_t ticks = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Handed& h = f.sink.handed[i];
        EXPECT_EQ(h.entry, records[i]);
        EXPECT_DOUBLE_EQ(h.offset, static_cast<double>(ticks) * musicTickSeconds);
        const Nanos start = ToneScheduler::lead + static_cast<Nanos>(std::llround(h.offset * 1e9));
        EXPECT_LE(h.at, start) << "record " << i << " handed over after its start";
        EXPECT_GE(h.at, start - ToneScheduler::lookahead) << "record " << i << " too early";
        ticks += records[i].ticks;
    }
    // No busy loop: a few wake-ups a record.
    EXPECT_LE(wakeups, static_cast<int>(4 * records.size()));
}

TEST(ToneScheduler, ATunePushedBeforeTheEndContinuesTheRunAndOneAfterItStartsANewOne) {
    Fixture f;
    const std::vector<MusicEntry> first = tune("T120 L4 C");
    const std::vector<MusicEntry> second = tune("D");
    int ticks = 0;
    for (const MusicEntry& r : first) ticks += r.ticks;
    f.push(first);
    f.tones.start(0);
    const Nanos end = ToneScheduler::lead + static_cast<Nanos>(std::llround(ticks * musicTickSeconds * 1e9));
    f.runTo(end - 5 * ms);
    f.push(second);
    f.tones.start(f.clock);  // already playing: nothing new
    f.runTo(end + 400 * ms);
    EXPECT_EQ(f.sink.ends, 0);
    f.runTo(end + 600 * ms);  // D has ended
    const std::size_t both = first.size() + second.size();
    ASSERT_EQ(f.sink.handed.size(), both);
    EXPECT_EQ(f.sink.handed[first.size()].run, 1);
    EXPECT_DOUBLE_EQ(f.sink.handed[first.size()].offset, ticks * musicTickSeconds);

    EXPECT_EQ(f.sink.ends, 1);
    f.runTo(f.clock + 2000 * ms);
    ASSERT_FALSE(f.tones.playing());
    EXPECT_EQ(f.sink.ends, 1);
    f.push(tune("E"));
    f.tones.start(f.clock);
    f.runTo(f.clock + 1 * ms);
    ASSERT_GT(f.sink.handed.size(), both);
    EXPECT_EQ(f.sink.handed[both].run, 2);
    EXPECT_EQ(f.sink.handed[both].offset, 0.0);
}

// What the program sees of the player (played out, idle, the record sounding) is what it
// sees on the headless console at the same time after the start, ahead-of-time hand-overs
// notwithstanding.
TEST(ToneScheduler, TheProgramSeesThePlayerAsOnTheHeadlessConsole) {
    for (const char* text : {"T180 L8 C D E L4 C", "T120 L16 C L1 D", "T255 L64 C C C C D D",
                             "L2 C O5 C"}) {
        SCOPED_TRACE(text);
        Fixture f;
        KeyQueue keys;
        MusicQueue headlessQueue;
        HeadlessPlatform headless;
        headless.attach(keys, headlessQueue);
        const std::vector<MusicEntry> records = tune(text);
        f.push(records);
        for (const MusicEntry& r : records) ASSERT_TRUE(headlessQueue.tryPush(r));
        f.tones.start(0);
        headless.startMusic();
        for (Nanos t = 0; t < 3000 * ms; t += ms / 4) {
            f.runTo(t + ToneScheduler::lead);
            headless.advanceTo(t);
            ASSERT_EQ(f.queue.playedOut(), headlessQueue.playedOut()) << "at " << t / ms << " ms";
            ASSERT_EQ(f.queue.playerIdle(), headlessQueue.playerIdle()) << "at " << t / ms << " ms";
            if (!headlessQueue.playerIdle()) {
                ASSERT_EQ(f.queue.current(), headlessQueue.current()) << "at " << t / ms << " ms";
            }
        }
    }
}

TEST(ToneScheduler, StoppingSilencesTheRunAndDropsTheQueue) {
    Fixture f;
    f.push(tune("L4 C D E F G"));
    f.tones.start(0);
    f.runTo(200 * ms);
    f.tones.stop();
    EXPECT_EQ(f.sink.cancels, 1);
    EXPECT_EQ(f.sink.ends, 0);
    EXPECT_FALSE(f.tones.playing());
    EXPECT_EQ(f.queue.size(), 0u);
    EXPECT_TRUE(f.queue.playerIdle());
    EXPECT_FALSE(f.tones.nextChange(f.clock).has_value());
    const std::size_t handed = f.sink.handed.size();
    f.runTo(5000 * ms);
    EXPECT_EQ(f.sink.handed.size(), handed);
    f.tones.stop();  // stopping an idle player silences nothing more
    EXPECT_EQ(f.sink.cancels, 1);
}

}  // namespace
}  // namespace zaldor
