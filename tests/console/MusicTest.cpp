// Music strings: notes to records, the settings that carry on, the bounded queue, and
// playMusic's waiting rules on the headless console's virtual clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "console/Console.h"
#include "platforms/headless/HeadlessPlatform.h"
#include "console/Music.h"

namespace zaldor {
namespace {

using Records = std::vector<MusicEntry>;

// One tick lasts about 1.716 ms.
constexpr double tickNanos = 2048.0 * 1e9 / 1193180.0;
// Rounds the whole tick count to nanoseconds once, so callers should add up ticks and convert the
// sum. Adding converted times instead would let the rounding errors pile up and miss the exact
// clock values the tests compare.
Nanos tickTime(std::int64_t ticks) { return static_cast<Nanos>(std::llround(static_cast<double>(ticks) * tickNanos)); }

// Notes of the given frequencies, each a tone of `tone` ticks and a silence of `gap`.
Records notes(std::initializer_list<int> hertz, int tone, int gap) {
    Records out;
    for (int f : hertz) {
        out.push_back({f, tone});
        out.push_back({0, gap});
    }
    return out;
}

// Takes `a` by value so the left operand stays unchanged. The expected tune records below are
// joined with it, and so are several tunes in a row.
Records operator+(Records a, const Records& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Collects the records of this string alone, while `state` is the caller's and carries tempo,
// octave, length and background from one call to the next.
Records read(std::string_view text, MusicState& state) {
    Records out;
    readMusic(text, state, out);
    return out;
}

// Silences count too, so the result is the tick at which the last gap ends. For tune one that is 5
// * 110 + 4 * 223 = 1442.
std::int64_t totalTicks(const Records& records) {
    std::int64_t sum = 0;
    for (const MusicEntry& r : records) sum += r.ticks;
    return sum;
}

const char* const tune1 = "MBT160O4L8CEEDFL4FGDC";
const char* const tune2 = "L8O3CDFCEEDFDCEEDCGGFEDL7DEO3DEDT120L5C";
const char* const tune3 = " T140L8DEFD CDT120L5C";

// The title's tunes as the Part lists them: 160 a minute, eighths of 97 + 13 ticks and
// quarters of 196 + 27; sevenths (and eighths at 140) of 111 + 15; fifths at 120 of 210 + 30.
const Records tune1Records =
    notes({1047, 1319, 1319, 1175, 1397}, 97, 13) + notes({1397, 1568, 1175, 1047}, 196, 27);
// Holds for tune two only when it is read after tune one, whose tempo it borrows. 25 notes make 50
// records, lasting 19 * 110 + 5 * 126 + 240 = 2960 ticks.
const Records tune2Records =
    notes({523, 587, 699, 523, 659, 659, 587, 699, 587, 523, 659, 659, 587, 523, 784, 784, 699,
           659, 587},
          97, 13) +
    notes({587, 659, 587, 659, 587}, 111, 15) + notes({523}, 210, 30);
// Tune three names no octave, so these pitches need the octave 3 that tune two leaves behind.
const Records tune3Records = notes({587, 659, 699, 587, 523, 587}, 111, 15) + notes({523}, 210, 30);

// --- Notes and records ----------------------------------------------------------------

TEST(NoteFrequency, EqualTemperamentInWholeHertz) {
    // The columns run from C to B. A pitch is rounded from its exact value and not doubled from
    // the octave below: C is 523 in octave 3 but 1047, not 1046, in octave 4.
    const struct { int octave; int hertz[7]; } rows[] = {
        {6, {4186, 4699, 5274, 5588, 6272, 7040, 7902}},
        {4, {1047, 1175, 1319, 1397, 1568, 1760, 1976}},
        {3, {523, 587, 659, 699, 784, 880, 988}},  // F: 698.5 rounds up
        {0, {65, 73, 82, 87, 98, 110, 123}},
    };
    for (const auto& row : rows)
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(noteFrequency("CDEFGAB"[i], row.octave), row.hertz[i])
                << "CDEFGAB"[i] << row.octave;
    // Lower case gives the same pitch as upper case.
    EXPECT_EQ(noteFrequency('a', 2), 440);
}

TEST(ReadMusic, NoteLengthsInTicks) {
    // `tone` and `gap` are the expected ticks of sound and of silence. Length 7 at tempo 160 and
    // length 8 at 140 agree because both products are 1120.
    const struct { int tempo, length, tone, gap; } cases[] = {
        {160, 8, 97, 13}, {160, 4, 196, 27}, {120, 5, 210, 30}, {120, 4, 262, 37},
        {160, 7, 111, 15}, {140, 8, 111, 15}, {32, 1, 3937, 562},
        {255, 64, 6, 0},  // u = 5: no silence at all
    };
    for (const auto& c : cases) {
        // A fresh state per case keeps settings from leaking between rows. The string sets no
        // octave, so the expected 1760 also pins the default octave at 4.
        MusicState state;
        const std::string text = "T" + std::to_string(c.tempo) + "L" + std::to_string(c.length) + "A";
        Records expected{{1760, c.tone}};
        // A gap of zero yields no record at all, rather than a silence of zero ticks.
        if (c.gap) expected.push_back({0, c.gap});
        EXPECT_EQ(read(text, state), expected) << text;
    }
}

TEST(ReadMusic, TheTitleTunesInTurn) {
    MusicState state;
    const Records first = read(tune1, state);
    EXPECT_EQ(first.size(), 18u);
    EXPECT_EQ(first.front(), (MusicEntry{1047, 97}));
    EXPECT_EQ(first, tune1Records);
    // The fields are tempo, octave, length and background. The length is 4 because the string's
    // later L4 replaced its L8.
    EXPECT_EQ(state, (MusicState{160, 4, 4, true}));

    // The state now holds length 4, yet the result is the same, since the string sets its own
    // tempo, octave and length before its first note.
    EXPECT_EQ(read(tune1, state), tune1Records) << "played twice, the same records";

    // No tempo of its own: the 160 of the first tune carries on.
    const Records second = read(tune2, state);
    EXPECT_EQ(second.size(), 50u);
    EXPECT_EQ(second, tune2Records);
    EXPECT_EQ(state, (MusicState{120, 3, 5, true}));

    // The blanks change nothing; the last C at 120, length 5, lasts 210 + 30 ticks.
    const Records third = read(tune3, state);
    EXPECT_EQ(third, tune3Records);
    // Starts from tempo 120 and length 5 and still matches, because T140 and L8 come before the
    // first note.
    EXPECT_EQ(read("T140L8DEFDCDT120L5C", state), tune3Records);
    EXPECT_EQ(state, (MusicState{120, 3, 5, true}));
}

TEST(ReadMusic, EitherCaseAndBlanksAnywhere) {
    MusicState a, b;
    // Blanks and a tab may stand between a command and its number as well as between commands. Two
    // separate states let the settings be compared as well as the records.
    EXPECT_EQ(read("mb t 160\to4 L 8 c e", a), read("MBT160O4L8CE", b));
    EXPECT_EQ(a, b);
    MusicState state;
    read("MB", state);
    EXPECT_TRUE(state.background);
    read("m f", state);
    EXPECT_FALSE(state.background);
    EXPECT_TRUE(read("", state).empty());
}

TEST(ReadMusic, MalformedStringsNameTheStringAndThePosition) {
    // Positions count from 1 and point at the command that fails, not at its bad number: in "L8O"
    // the O without a number is at 3. A digit after a note is itself the fault, so "C8" gives 2.
    // "T000120" fails although its value is in range, while the five digits of T00120 are accepted
    // further down.
    const struct { const char* text; int position; } cases[] = {
        {"X", 1},          {"CDH", 3},     {"O7", 1},       {"L0", 1},   {"L65", 1},
        {"T31", 1},        {"T256", 1},    {"T", 1},        {"L8O", 3},  {"T L4", 1},
        {"C8", 2},         {"C#", 2},      {"MN", 1},       {"M", 1},    {"T000120", 1},
        {"P4", 1},         {"O>", 1},      {"CD.E", 3},     {"MBT160O4L8CE,", 13},
    };
    for (const auto& c : cases) {
        MusicState state;
        // A marker value. The last case reads a valid T160 before it fails at the comma, so 150
        // survives only if settings are stored after the whole string has been accepted.
        state.tempo = 150;
        // One record already present shows that a failure neither clears the output nor leaves
        // behind notes read before the error, such as the C and D of "CDH".
        Records out{{440, 1}};
        try {
            readMusic(c.text, state, out);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const ConsoleError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("\"" + std::string(c.text) + "\""), std::string::npos) << message;
            // The colon after the number keeps an expected position 1 from matching a reported 13.
            EXPECT_NE(message.find("position " + std::to_string(c.position) + ":"), std::string::npos)
                << message;
        }
        EXPECT_EQ(state.tempo, 150) << c.text << ": a rejected string changes no setting";
        EXPECT_EQ(out.size(), 1u) << c.text;
    }
    MusicState state;
    EXPECT_NO_THROW(read("T32T255L1L64O0O6T00120", state)) << "the bounds themselves are legal";
}

// --- The queue ------------------------------------------------------------------------

TEST(MusicQueue, HoldsAtMost38InOrder) {
    MusicQueue queue;
    // Frequency and length differ from record to record, so a lost, repeated or swapped one would
    // show up in the pops below.
    for (int i = 0; i < 38; ++i) EXPECT_TRUE(queue.tryPush({100 + i, i + 1}));
    EXPECT_TRUE(queue.full());
    EXPECT_FALSE(queue.tryPush({999, 1}));
    EXPECT_EQ(queue.size(), 38u);
    EXPECT_TRUE(queue.start());
    EXPECT_FALSE(queue.start()) << "already running";
    for (int i = 0; i < 38; ++i) EXPECT_EQ(queue.pop(queue.epoch()), (MusicEntry{100 + i, i + 1}));
    EXPECT_FALSE(queue.playerIdle()) << "the last record still plays";
    // The player goes idle on the pop that finds nothing, not on the one that takes the last
    // record. Until then that record counts as still playing.
    EXPECT_EQ(queue.pop(queue.epoch()), std::nullopt);
    EXPECT_TRUE(queue.playerIdle());
    EXPECT_FALSE(queue.start()) << "nothing to play";
}

TEST(MusicQueue, PlayedOutWhenNoToneWaitsAndTheLastHasATickToGo) {
    MusicQueue queue;
    EXPECT_TRUE(queue.playedOut());
    queue.tryPush({1047, 97});
    queue.tryPush({0, 13});
    EXPECT_FALSE(queue.playedOut());
    queue.start();
    // Makes the tone the current record, leaving only the silence waiting. From here the answer
    // depends on the ticks the player reports.
    queue.pop(queue.epoch());
    queue.setTicksLeft(queue.epoch(), 2);
    EXPECT_FALSE(queue.playedOut());
    queue.setTicksLeft(queue.epoch(), 1);
    EXPECT_TRUE(queue.playedOut()) << "only a silence waits";
    // A current silence is treated like a tone: with nothing waiting, its own remaining ticks
    // still hold the result at false.
    queue.pop(queue.epoch());
    queue.setTicksLeft(queue.epoch(), 13);
    EXPECT_FALSE(queue.playedOut()) << "the silence being played has 13 ticks to go";
}

TEST(MusicQueue, ClearDropsEverythingAndOutdatesThePlayer) {
    MusicQueue queue;
    queue.tryPush({1047, 97});
    queue.start();
    // Keeps the epoch as a player would that began before the clear.
    const std::uint64_t before = queue.epoch();
    queue.pop(before);
    // With one record playing and another waiting, the clear has both to drop.
    queue.tryPush({523, 10});
    queue.clear();
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_TRUE(queue.playerIdle());
    EXPECT_EQ(queue.current(), std::nullopt);
    EXPECT_NE(queue.epoch(), before);
    queue.tryPush({659, 10});
    queue.start();
    // The record stays queued, as the size below confirms, and goes to the first pop that brings
    // the current epoch.
    EXPECT_EQ(queue.pop(before), std::nullopt) << "a player of the old epoch takes nothing";
    queue.setTicksLeft(before, 5);
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.pop(queue.epoch()), (MusicEntry{659, 10}));
}

TEST(MusicQueue, WaitChangeSleepsUntilThePlayerMoves) {
    MusicQueue queue;
    for (int i = 0; i < 38; ++i) queue.tryPush({440, 10});
    queue.start();
    EXPECT_TRUE(queue.full());
    // The pushes and the start made just above do not count as a change, so the wait runs into its
    // timeout and returns false.
    EXPECT_FALSE(queue.waitChange(std::chrono::milliseconds(20))) << "nothing happened";

    std::thread player([&] {
        // The delay gives the main thread time to be asleep in waitChange before the pop arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        queue.pop(queue.epoch());
    });
    const auto start = std::chrono::steady_clock::now();
    while (queue.full()) ASSERT_TRUE(queue.waitChange(std::chrono::seconds(5)) || !queue.full());
    player.join();
    // Well under the 5 second timeout, so it was the pop that ended the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(queue.size(), 37u);
    // A change that came before the program looked again is not missed.
    queue.pop(queue.epoch());
    // No other thread is left to wake this one, so the call succeeds only if the queue remembered
    // the pop above.
    EXPECT_TRUE(queue.waitChange(std::chrono::seconds(5)));
}

// --- playMusic on the virtual clock -----------------------------------------------------

struct Played {
    // Must be declared before `console`, which is built from it: members are constructed in this
    // order and destroyed in reverse.
    HeadlessPlatform platform;
    Console console{platform};
    std::vector<std::string> log;
    Played() {
        // Installed before any music is played, so the tone that sounds at time 0 is logged too.
        // The callback holds `this`, so a Played must not be copied or moved.
        platform.onSound([this](const std::string& line) { log.push_back(line); });
    }
    // The log line of `record` started after `ticks` ticks.
    static std::string line(std::int64_t ticks, const MusicEntry& record) {
        // Integer division drops the fraction of a millisecond: tick 110 is at 188.8 ms and is
        // logged as 188.
        const std::string at = std::to_string(tickTime(ticks) / 1'000'000);
        if (record.isSilence()) return at + " silence " + std::to_string(record.ticks);
        return at + " tone " + std::to_string(record.frequency) + " " + std::to_string(record.ticks);
    }
    // Expects the records to follow one another without gaps from time 0. The running position is
    // kept in ticks and converted line by line, so rounding does not build up.
    static std::vector<std::string> lines(const Records& records) {
        std::vector<std::string> out;
        std::int64_t at = 0;
        for (const MusicEntry& r : records) {
            out.push_back(line(at, r));
            at += r.ticks;
        }
        return out;
    }
};

TEST(PlayMusic, BackgroundReturnsAtOnceAndTheSecondCopyFollowsTheFirst) {
    Played p;
    p.console.playMusic(tune1);
    EXPECT_EQ(p.platform.now(), 0);
    EXPECT_EQ(p.log, std::vector<std::string>{"0 tone 1047 97"});
    EXPECT_EQ(p.console.musicQueue().size(), 17u) << "18 records: the first already sounds";

    // Tick 500 lies inside the first copy, which lasts 1442 ticks, so the second is queued behind
    // music that is still sounding.
    p.platform.advanceTo(tickTime(500));
    p.console.playMusic(tune1);
    EXPECT_EQ(p.platform.now(), tickTime(500));
    p.platform.finishMusic();
    EXPECT_EQ(p.log, Played::lines(tune1Records + tune1Records)) << "back to back";
    // 2884 ticks, with the silence after the last note included.
    EXPECT_EQ(p.platform.now(), tickTime(2 * totalTicks(tune1Records)));
    EXPECT_TRUE(p.console.musicQueue().playerIdle());
}

// The music queue goes with the console: a tune still playing then ends with it, nothing
// more is played from the queue that went, and the next console on the same platform plays
// its own tune from its first note.
TEST(PlayMusic, ATuneStillPlayingWhenTheConsoleGoesEndsWithIt) {
    // Declared apart from the console, not through Played, because it has to outlive the first
    // console and serve the second.
    HeadlessPlatform platform;
    std::vector<std::string> log;
    platform.onSound([&](const std::string& line) { log.push_back(line); });
    {
        Console console(platform);
        console.playMusic(tune1);
        // By tick 300 the records starting at 0, 97, 110, 207 and 220 have been logged, which puts
        // the end of the console in the middle of the tune.
        platform.advanceTo(tickTime(300));
    }
    const std::size_t heard = log.size();
    ASSERT_GT(heard, 1u);
    ASSERT_LT(heard, tune1Records.size());
    // Further than the rest of the tune could reach, so a leftover record would have been logged
    // by now.
    platform.advanceTo(tickTime(300 + totalTicks(tune1Records)));
    EXPECT_EQ(log.size(), heard);

    log.clear();
    const Nanos start = platform.now();
    Console next(platform);
    next.playMusic(tune1);
    platform.finishMusic();
    std::vector<std::string> expected;
    std::int64_t at = 0;
    for (const MusicEntry& r : tune1Records) {
        const std::string line = Played::line(at, r);  // from a start at 0
        // Swaps the leading time for one counted from `start`. The nanoseconds are added before
        // dividing, since adding two truncated millisecond values could come out one too low.
        expected.push_back(std::to_string((start + tickTime(at)) / 1'000'000) + line.substr(line.find(' ')));
        at += r.ticks;
    }
    EXPECT_EQ(log, expected);
}

TEST(PlayMusic, ABackgroundStringBeyondTheQueueReturnsWithItsLast38Queued) {
    Played p;
    p.console.playMusic(tune1);
    // The two copies make 36 records. With one sounding, 35 wait, which fits the 38 places, so the
    // clock has not moved.
    p.console.playMusic(tune1);
    EXPECT_EQ(p.platform.now(), 0);
    p.console.playMusic(tune2);
    // 86 records in all: 48 have been taken by the player, the last of them sounding now.
    const Records all = tune1Records + tune1Records + tune2Records;
    EXPECT_EQ(p.console.musicQueue().size(), 38u);
    ASSERT_EQ(p.log.size(), 48u);
    const std::vector<std::string> expected = Played::lines(all);
    EXPECT_EQ(p.log, std::vector<std::string>(expected.begin(), expected.begin() + 48));
    // Record 48 starts when the first 47 have ended: 2884 ticks for the two copies, then five
    // notes of 110 and a tone of 97, which makes 3531.
    EXPECT_EQ(p.platform.now(), tickTime(totalTicks(Records(all.begin(), all.begin() + 47))));

    // The queue is full here, so the 14 records of this tune can enter only as the player takes
    // others out. The complete log shows that none is lost or reordered on the way.
    p.console.playMusic(tune3);
    p.platform.finishMusic();
    EXPECT_EQ(p.log, Played::lines(all + tune3Records));
}

TEST(PlayMusic, ForegroundReturnsOnlyAfterItsLastNote) {
    Played p;
    p.console.playMusic("MFT120L4CD");
    // C 262, silence 37, D 262: the D has at most one tick to go; its silence is still ahead.
    EXPECT_GE(p.platform.now(), tickTime(262 + 37 + 262 - 1));
    EXPECT_LE(p.platform.now(), tickTime(262 + 37 + 262));
    EXPECT_TRUE(p.console.musicQueue().playedOut());
    // C, its silence and D have started. The silence after D is still queued, and the next string
    // goes in behind it.
    EXPECT_EQ(p.log.size(), 3u);

    // Background off carries to the next string, and it waits behind what still plays.
    p.console.playMusic("E");
    // Tempo 120 and length 4 carry over as well, so the E's tone ends at 299 + 299 + 262 = 860
    // ticks.
    EXPECT_GE(p.platform.now(), tickTime(2 * 299 + 262 - 1));
    EXPECT_LE(p.platform.now(), tickTime(2 * 299 + 262));
}

TEST(PlayMusic, ForegroundLongerThanTheQueue) {
    Played p;
    // 60 records exceed the 38 places, so the call has to wait for room while queueing and then
    // again for the last note.
    p.console.playMusic(std::string("MFT255L64") + std::string(60, 'C'));
    // 60 tones of 6 ticks without silences: all but the last tick of the last have played.
    EXPECT_GE(p.platform.now(), tickTime(60 * 6 - 1));
    EXPECT_LE(p.platform.now(), tickTime(60 * 6));
    EXPECT_EQ(p.log.size(), 60u);
}

TEST(PlayMusic, MalformedStringSoundsNothing) {
    Played p;
    // The fault is in the very last command. The valid notes before it must not reach the queue,
    // so the whole string has to be read before anything is queued.
    EXPECT_THROW(p.console.playMusic("MBT160O4L8CEEDFL4FGDC O9"), ConsoleError);
    EXPECT_EQ(p.console.musicState(), MusicState{});
    EXPECT_EQ(p.console.musicQueue().size(), 0u);
    EXPECT_TRUE(p.log.empty());
}

TEST(Beep, WaitsUntilTheMusicHasStopped) {
    Played p;
    p.console.playMusic(tune1);
    p.console.beep();
    const std::int64_t end = totalTicks(tune1Records);
    // The tune's 18 records and then the beep.
    ASSERT_EQ(p.log.size(), 19u);
    // The beep waits for the last silence as well, unlike a foreground string, which returns
    // around the end of its last tone. 1442 ticks put it at 2475 ms.
    EXPECT_EQ(p.log.back(), std::to_string(tickTime(end) / 1'000'000) + " beep");
    EXPECT_TRUE(p.console.musicQueue().playerIdle());
}

TEST(StopMusic, ExitProgramAndRunShellDropTheQueue) {
    {
        Played p;
        p.console.playMusic(tune1);
        EXPECT_THROW(p.console.exitProgram(), ProgramExit);
        EXPECT_EQ(p.console.musicQueue().size(), 0u);
        EXPECT_TRUE(p.console.musicQueue().playerIdle());
        // Ten seconds of virtual time, against about 2.5 for the tune: any of the 17 dropped
        // records would have sounded by now.
        p.platform.advanceTo(10'000'000'000);
        EXPECT_EQ(p.log.size(), 1u) << "nothing sounds after the stop";
    }
    {
        Played p;
        p.console.playMusic(tune1);
        // Three records have started by tick 200, so the shell is run while the second tone is
        // sounding.
        p.platform.advanceTo(tickTime(200));
        p.console.runShell();
        EXPECT_TRUE(p.console.musicQueue().playerIdle());
        const std::size_t heard = p.log.size();
        p.platform.advanceTo(10'000'000'000);
        EXPECT_EQ(p.log.size(), heard);
        // A later string starts the player anew.
        p.console.playMusic("C");
        // The note is logged within the call itself, with no advance of the clock: a background
        // string starts an idle player at once.
        EXPECT_EQ(p.log.size(), heard + 1);
    }
}

}  // namespace
}  // namespace zaldor
