/*
 * Runs a ToneScheduler on a hand-moved clock and checks what it gives its sink and what its queue
 * shows. Text becomes records through tune, a Fixture pushes them into the queue, start sets the
 * player going, and runTo wakes the scheduler at the times it asks for. ListSink notes each
 * handover with both its planned start and the clock at that moment, so exact timing and lateness
 * can be checked apart. Pushing alone plays nothing: a test pushes first and then calls start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platforms/headless/HeadlessPlatform.h"
#include "console/TimerClock.h"
#include "platforms/web/ToneScheduler.h"

namespace zaldor {
namespace {

constexpr Nanos ms = 1'000'000;
constexpr Nanos start = 5'000 * ms;  // the page's clock does not start at 0

struct Handed {
    // The value of ListSink::runs at the handover: 1 for the first run, so a record that joined a
    // run can be told from one that opened the next.
    int run;
    MusicEntry entry;  // frequency 800 and no ticks for the beep
    Nanos at;          // its start, as handed over
    Nanos when;        // the clock when it was handed over
};

class ListSink : public ToneSink {
public:
    void beginRun() override { ++runs; }
    void record(const MusicEntry& entry, Nanos at) override { handed.push_back({runs, entry, at, *clock}); }
    void beep(Nanos at) override { handed.push_back({runs, {800, 0}, at, *clock}); }
    void endRun() override { ++ends; }
    void cancelRun() override { ++cancels; }

    // Must be set before the first record or beep, since both read through it; Fixture's
    // constructor does so.
    const Nanos* clock = nullptr;
    int runs = 0, ends = 0, cancels = 0;
    std::vector<Handed> handed;
};

// Each call reads with a fresh MusicState, so a tempo or length set in one text does not carry
// over to the next.
std::vector<MusicEntry> tune(const char* text) {
    MusicState state;
    std::vector<MusicEntry> records;
    readMusic(text, state, records);
    return records;
}

Nanos ticksToNanos(std::int64_t ticks) {
    return musicTickNanos(ticks);
}

struct Fixture {
    Fixture() { sink.clock = &clock; }
    void push(const std::vector<MusicEntry>& records) {
        // ASSERT_TRUE needs a function that returns void, and a failure leaves only push, not the
        // test that called it.
        for (const MusicEntry& r : records) ASSERT_TRUE(queue.tryPush(r));
    }
    // Wakes as the platform does, at each change or `late` after it (a busy browser),
    // until `until`; counts the wake-ups.
    int runTo(Nanos until, Nanos late = 0) {
        int wakeups = 0;
        while (std::optional<Nanos> next = tones.nextChange()) {
            // Stops before a wake-up that would fall after until, so the clock never passes the
            // asked time on account of late.
            if (*next + late > until) break;
            clock = *next + late;
            tones.advance(clock);
            ++wakeups;
        }
        // The last advance brings the scheduler to until itself and is not counted as a wake-up;
        // max keeps the clock from going back when until is already past.
        clock = std::max(clock, until);
        tones.advance(clock);
        return wakeups;
    }

    Nanos clock = start;
    MusicQueue queue;
    ListSink sink;
    // Declared last because it is built from the queue and the sink, which must exist before it
    // and outlive it.
    ToneScheduler tones{queue, sink, start};
};

TEST(ToneScheduler, EachRecordIsHandedOverWithItsExactStartHoweverLateThePageWakes) {
    const std::vector<MusicEntry> records = tune("T200 L8 C D L16 E F L2 G");
    // On time, slightly late and very late wake-ups must all give the same starts; only the moment
    // of handover may differ.
    for (Nanos late : {Nanos{0}, 3 * ms, 40 * ms}) {
        SCOPED_TRACE(late);
        Fixture f;
        f.push(records);
        f.tones.start(start);
        const int wakeups = f.runTo(start + 10'000 * ms, late);
        EXPECT_FALSE(f.tones.playing());
        EXPECT_TRUE(f.queue.playerIdle());
        EXPECT_EQ(f.sink.runs, 1);
        EXPECT_EQ(f.sink.ends, 1);
        ASSERT_EQ(f.sink.handed.size(), records.size());
        std::int64_t ticks = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Handed& h = f.sink.handed[i];
            EXPECT_EQ(h.entry, records[i]);
            // The start comes from the sum of the ticks before the record, converted once, so
            // rounding cannot pile up from record to record.
            EXPECT_EQ(h.at, start + ticksToNanos(ticks)) << "record " << i;
            // Only lateness is limited: a record handed over ahead of its start gives a negative
            // difference and passes.
            EXPECT_LE(h.when - h.at, late + 2 * ms) << "record " << i << " handed over late";
            EXPECT_LT(h.when - h.at, ToneScheduler::latency) << "record " << i << " would sound late";
            ticks += records[i].ticks;
        }
        // No busy loop: a few wake-ups a record.
        EXPECT_LE(wakeups, static_cast<int>(3 * records.size()));
    }
}

TEST(ToneScheduler, ATunePushedBeforeTheEndContinuesTheRunAndOneAfterItStartsANewOne) {
    Fixture f;
    const std::vector<MusicEntry> first = tune("T120 L4 C");
    const std::vector<MusicEntry> second = tune("D");
    std::int64_t ticks = 0;
    for (const MusicEntry& r : first) ticks += r.ticks;
    const Nanos end = start + ticksToNanos(ticks);
    f.push(first);
    f.tones.start(start);
    // 5 ms before the first tune ends the player is still in its run, so the second tune must
    // follow on exactly at end, not at the time of the push.
    f.runTo(end - 5 * ms);
    f.push(second);
    f.tones.start(f.clock);  // already playing: nothing new
    f.runTo(end + 480 * ms);  // D's gap has begun
    EXPECT_EQ(f.sink.ends, 0);
    const std::size_t both = first.size() + second.size();
    ASSERT_EQ(f.sink.handed.size(), both);
    EXPECT_EQ(f.sink.handed[first.size()].run, 1);
    EXPECT_EQ(f.sink.handed[first.size()].at, end);

    f.runTo(f.clock + 2000 * ms);
    ASSERT_FALSE(f.tones.playing());
    EXPECT_EQ(f.sink.ends, 1);
    f.push(tune("E"));
    const Nanos again = f.clock + 300 * ms;
    // The tune has been pushed but not started, so these 300 ms must pass without a handover; the
    // start checked below is the time of start, not of the push.
    f.runTo(again);
    f.tones.start(again);
    ASSERT_GT(f.sink.handed.size(), both);
    EXPECT_EQ(f.sink.handed[both].run, 2);
    EXPECT_EQ(f.sink.handed[both].at, again);
}

// What the program sees of the player (played out, idle, the record sounding) is what it
// sees on the headless console at the same time after the start.
TEST(ToneScheduler, TheProgramSeesThePlayerAsOnTheHeadlessConsole) {
    for (const char* text : {"T180 L8 C D E L4 C", "T120 L16 C L1 D", "T255 L64 C C C C D D",
                             "L2 C O5 C"}) {
        SCOPED_TRACE(text);
        Fixture f;
        ScreenModel screen;
        KeyQueue keys;
        MusicQueue headlessQueue;
        HeadlessPlatform headless;
        headless.attach(screen, keys, headlessQueue);
        const std::vector<MusicEntry> records = tune(text);
        f.push(records);
        for (const MusicEntry& r : records) ASSERT_TRUE(headlessQueue.tryPush(r));
        f.tones.start(start);
        headless.startMusic();
        // Compares the two players at 12,000 moments a quarter of a millisecond apart. The
        // headless clock counts from 0 and the scheduler's from start, hence t against start + t.
        for (Nanos t = 0; t < 3000 * ms; t += ms / 4) {
            f.runTo(start + t);
            headless.advanceTo(t);
            ASSERT_EQ(f.queue.playedOut(), headlessQueue.playedOut()) << "at " << t / ms << " ms";
            ASSERT_EQ(f.queue.playerIdle(), headlessQueue.playerIdle()) << "at " << t / ms << " ms";
            ASSERT_EQ(f.queue.current(), headlessQueue.current()) << "at " << t / ms << " ms";
        }
    }
}

TEST(ToneScheduler, TheBeepIsHandedOverOnceAndTheRecordsAfterItWait) {
    Fixture f;
    f.tones.beep(start);
    f.push(tune("L4 C"));
    // Started 10 ms into the beep, the tune still waits for the beep's end: its first record is
    // due at start plus beepMilliseconds, not at start plus 10 ms.
    f.tones.start(start + 10 * ms);
    f.runTo(start + 2000 * ms);
    ASSERT_EQ(f.sink.handed.size(), 3u);  // the beep, the tone, its gap
    EXPECT_EQ(f.sink.handed[0].entry.frequency, 800);
    EXPECT_EQ(f.sink.handed[0].at, start);
    EXPECT_EQ(f.sink.handed[1].at, start + MusicSequencer::beepMilliseconds * ms);
    EXPECT_EQ(f.sink.runs, 1);
    EXPECT_EQ(f.sink.ends, 1);
}

TEST(ToneScheduler, StoppingSilencesTheRunAndDropsTheQueue) {
    Fixture f;
    f.push(tune("L4 C D E F G"));
    f.tones.start(start);
    f.runTo(start + 200 * ms);
    f.tones.stop(f.clock);
    EXPECT_EQ(f.sink.cancels, 1);
    EXPECT_FALSE(f.tones.playing());
    EXPECT_EQ(f.queue.size(), 0u);
    EXPECT_TRUE(f.queue.playerIdle());
    EXPECT_FALSE(f.tones.nextChange().has_value());
    const std::size_t handed = f.sink.handed.size();
    // Runs well past the stop to show that no dropped record turns up later.
    f.runTo(start + 5000 * ms);
    EXPECT_EQ(f.sink.handed.size(), handed);
    f.tones.stop(f.clock);  // stopping an idle player silences nothing more
    EXPECT_EQ(f.sink.cancels, 1);
}

}  // namespace
}  // namespace zaldor
