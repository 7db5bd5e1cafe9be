// The console's keyboard, pauses and services on the headless platform.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "console/Console.h"
#include "platforms/headless/HeadlessPlatform.h"

namespace zaldor {
namespace {

// Times here are whole nanoseconds, so fractions such as second / 4 are exact and can be compared
// with EXPECT_EQ.
constexpr Nanos second = 1'000'000'000;

// The wait runs from the entry before it in the script, not from the start of the run: timed waits
// of 1/4 s and 1/2 s come at 1/4 s and 3/4 s. Without the fourth member set, the key also holds
// back while the queue has a key in it.
ScheduledKey at(Nanos wait, KeyPress key) { return ScheduledKey{key, false, wait}; }
// The empty KeyPress is a placeholder; the flag makes it a lone modifier, which can end a pause
// but puts nothing in the queue.
ScheduledKey modifierAt(Nanos wait) { return ScheduledKey{KeyPress{}, true, wait}; }
// A key pressed at its time, whatever the program is doing then.
ScheduledKey timed(Nanos wait, KeyPress key) { return ScheduledKey{key, false, wait, true}; }

// The tick rate is 1193180 / 65536, about 18.2065 a second. Three seconds give 54.6 ticks, so 55;
// cutting off the fraction would give 54.
TEST(PauseTicks, EighteenPointTwoHertzRounded) {
    const struct { int seconds, ticks; } cases[] = {{0, 0}, {1, 18}, {2, 36}, {3, 55}, {5, 91}, {10, 182}};
    for (auto c : cases) EXPECT_EQ(Console::pauseTicks(c.seconds), c.ticks) << c.seconds;
}

// The fourth number of a time is hundredths. From 50 on they add a second, which can carry through
// minutes and hours and past midnight: 23:59:59.70 becomes 00:00:00, while 08:14:59.49 stays as it
// is.
TEST(ClockText, RoundsHundredthsAndCarries) {
    const struct { TimeOfDay time; const char* text; } cases[] = {
        {{9, 5, 7, 62}, "09:05:08"},
        {{23, 59, 59, 70}, "00:00:00"},
        {{8, 14, 59, 49}, "08:14:59"},
        {{8, 14, 59, 50}, "08:15:00"},
        {{12, 59, 59, 99}, "13:00:00"},
        {{0, 0, 0, 0}, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Console::formatClock(c.time), c.text);
}

// The headless platform is given a fixed time of day, so the result does not depend on the
// machine's clock.
TEST(ClockText, ReadsThePlatformsTimeOfDay) {
    HeadlessPlatform platform({}, TimeOfDay{9, 5, 7, 62});
    Console console(platform);
    EXPECT_EQ(console.clockText(), "09:05:08");
}

// A pause lasts whole ticks, not whole seconds: 3 s become 55 ticks, about 3.0209 s. The small
// tolerance allows for rounding to nanoseconds.
TEST(PauseSeconds, RunsItsFullTimeWithoutKeys) {
    HeadlessPlatform platform;
    Console console(platform);
    console.pauseSeconds(3);
    // 55 ticks of 65536 / 1193180 s.
    EXPECT_NEAR(static_cast<double>(platform.now()) / second, 55 * 65536.0 / 1193180.0, 1e-6);
}

// The pause must only notice the key. If it took the key out of the queue, the poll after it would
// find the script empty and throw.
TEST(PauseSeconds, AKeyCutsItShortAndStaysQueued) {
    HeadlessPlatform platform({at(second, KeyPress::character('k'))});
    Console console(platform);
    console.pauseSeconds(3);
    EXPECT_EQ(platform.now(), second);
    EXPECT_EQ(console.pollKey(), "k");
}

// The full pause would be 91 ticks, about 5 s, so stopping at exactly half a second shows that the
// modifier ended it.
TEST(PauseSeconds, LoneModifierEndsThePauseButIsNeverQueued) {
    HeadlessPlatform platform({modifierAt(second / 2)});
    Console console(platform);
    console.pauseSeconds(5);
    EXPECT_EQ(platform.now(), second / 2);
    EXPECT_TRUE(console.keys().empty());
}

// What ends a pause is a key that arrives during it, not a queue that holds something. The pause
// runs its 36 ticks, about 1.977 s, and the old key is still there to be read.
TEST(PauseSeconds, KeysAlreadyQueuedDoNotEndIt) {
    HeadlessPlatform platform;
    Console console(platform);
    console.keys().push(KeyPress::character('x'));
    console.pauseSeconds(2);
    EXPECT_NEAR(static_cast<double>(platform.now()) / second, 36 * 65536.0 / 1193180.0, 1e-6);
    EXPECT_EQ(console.waitKey(), "x");
}

// Zero means no deadline at all, not an immediate return: the virtual clock runs on to the key at
// 100 s, and the key stays queued.
TEST(PauseSeconds, ZeroWaitsForAKeyOnly) {
    HeadlessPlatform platform({at(100 * second, KeyPress::character('a'))});
    Console console(platform);
    console.pauseSeconds(0);
    EXPECT_EQ(platform.now(), 100 * second);
    EXPECT_EQ(console.waitKey(), "a");
}

// Scan code 80 is also the character 'P', so the leading zero byte is what tells the arrow key
// from the letter. The explicit length 2 is needed because a plain C string would end at that
// zero.
TEST(KeyReads, ExtendedKeysFromPollAndWait) {
    HeadlessPlatform platform({at(0, KeyPress::extended(80)), at(0, KeyPress::character('P')),
                               at(0, KeyPress::extended(72))});
    Console console(platform);
    EXPECT_EQ(console.pollKey(), std::string("\0P", 2));
    EXPECT_EQ(console.pollKey(), "P");
    // waitKey returns a single character, so of an extended key only the zero comes back. The scan
    // code must go with it and not stay behind as a key of its own, hence the check for an empty
    // queue.
    EXPECT_EQ(console.waitKey(), std::string(1, '\0'));
    EXPECT_TRUE(console.keys().empty());
}

// A poll waits for scripted input too, so with nothing left it throws like waitKey and does not
// report "no key"; a program that polls in a loop therefore ends with its script.
TEST(KeyReads, EmptyScriptEndsTheRunAtAWaitWithoutLimit) {
    HeadlessPlatform platform;
    Console console(platform);
    EXPECT_THROW(console.waitKey(), InputExhausted);
    EXPECT_THROW(console.pollKey(), InputExhausted);
}

TEST(KeyReads, PollMovesTheVirtualClockToTheNextKey) {
    HeadlessPlatform platform({at(7 * second, KeyPress::character('s'))});
    Console console(platform);
    EXPECT_EQ(console.pollKey(), "s");
    EXPECT_EQ(platform.now(), 7 * second);
}

// The headless console that notes what each wait for input was for.
class WaitsNoted : public HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;
    // The kinds in the order of the calls; the test empties the list before a step.
    std::vector<WaitKind> waits;
    void waitForInput(WaitKind kind, std::optional<Nanos> deadline) override {
        // Noted before the call is passed on, so that a wait which ends in an exception is still
        // in the list.
        waits.push_back(kind);
        HeadlessPlatform::waitForInput(kind, deadline);
    }
};

// A poll that follows a poll with nothing drawn in between is an idle poll; drawing (the
// cursor counts), or any other wait, makes the next poll an ordinary one again. A poll that
// finds a key waits for nothing and changes nothing.
TEST(KeyReads, APollAfterAPollWithNothingDrawnIsIdle) {
    using W = WaitKind;
    // Thirty keys are more than the steps use up, so no wait here runs out of script.
    WaitsNoted platform(std::vector<ScheduledKey>(30, at(0, KeyPress::character('k'))));
    Console console(platform);
    // The steps share one console and depend on their order, since the kind of a poll follows from
    // what the step before left. Where a pause has let a key in, the queue is cleared first, or
    // the poll would find that key and not wait. The delay waits twice because a key does not end
    // it: the first wait brings a key, the second runs to the deadline.
    const std::vector<std::pair<std::function<void()>, std::vector<W>>> steps = {
        {[&] { console.pollKey(); }, {W::Poll}},
        {[&] { console.pollKey(); }, {W::IdlePoll}},
        {[&] { console.pollKey(); }, {W::IdlePoll}},
        {[&] { console.printText("x", false); console.pollKey(); }, {W::Poll}},
        {[&] { console.pollKey(); }, {W::IdlePoll}},
        {[&] { console.waitKey(); console.pollKey(); }, {W::Key, W::Poll}},
        {[&] { console.pauseSeconds(1); console.keys().clear(); console.pollKey(); }, {W::Pause, W::Poll}},
        {[&] { console.delay(0.5); console.keys().clear(); console.pollKey(); }, {W::Pause, W::Pause, W::Poll}},
        {[&] { console.pollKey(); }, {W::IdlePoll}},
        {[&] { console.locate(2, 2); console.pollKey(); }, {W::Poll}},  // the cursor moved
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        platform.waits.clear();
        steps[i].first();
        EXPECT_EQ(platform.waits, steps[i].second) << "step " << i;
    }
    // A key already queued is taken without a wait and leaves the next poll idle.
    platform.waits.clear();
    // The last step ended with a poll, so the idle state is already set here; taking z must not
    // reset it.
    console.keys().push(KeyPress::character('z'));
    EXPECT_EQ(console.pollKey(), "z");
    console.pollKey();
    EXPECT_EQ(platform.waits, std::vector<W>{W::IdlePoll});
}

TEST(ScheduledKeys, AKeyAtItsTimeComesThenEvenWithKeysQueued) {
    // With a key already queued, only a key at its time ends the pause; the other waits
    // for an empty queue, after the pause.
    const double fullPause = 91 * 65536.0 / 1193180.0;
    // The same key is due 2 s into a pause of 91 ticks, about 4.998 s. Sent at its time it ends
    // the pause and makes two queued keys; otherwise the queued 'a' holds it back and the pause
    // runs out with one.
    const struct { bool atTime; double end; std::size_t queued; } cases[] = {
        {true, 2.0, 2}, {false, fullPause, 1}};
    for (const auto& c : cases) {
        ScheduledKey key = at(2 * second, KeyPress::character('b'));
        key.atTime = c.atTime;
        HeadlessPlatform platform({key});
        Console console(platform);
        console.keys().push(KeyPress::character('a'));
        console.pauseSeconds(5);
        EXPECT_NEAR(static_cast<double>(platform.now()) / second, c.end, 1e-6) << c.atTime;
        EXPECT_EQ(console.keys().size(), c.queued) << c.atTime;
        EXPECT_EQ(console.waitKey(), "a") << c.atTime;  // in the order they came
    }
}

// The waits add up from key to key: a at 1/4 s, b at 3/4 s, c at 7/4 s, and d, with a wait of
// zero, at the same moment as c.
TEST(ScheduledKeys, KeysAtTheirTimesComeWhileATuneIsHandedOverAndWhileDrawing) {
    HeadlessPlatform platform({timed(second / 4, KeyPress::character('a')),
                               timed(second / 2, KeyPress::character('b')),
                               timed(second, KeyPress::character('c')),
                               timed(0, KeyPress::character('d')),
                               at(0, KeyPress::character('e'))});
    std::vector<Nanos> times;
    // The hook notes the virtual time at which the platform hands over a key, so the size of the
    // list also tells how many keys have come so far.
    platform.onBeforeKey([&](std::size_t, const ScreenModel&) { times.push_back(platform.now()); });
    Console console(platform);
    console.setScreenMode(ScreenMode::Graphics640x350);
    // Two quarter notes at tempo 120 last half a second each. Only a and b fall within that
    // second; c comes 3/4 s into the pause that follows.
    console.playMusic("MFT120L4CD");  // one second, played through
    EXPECT_EQ(times, (std::vector<Nanos>{second / 4, 3 * second / 4}));
    console.pauseSeconds(5);  // cut short by c
    EXPECT_EQ(platform.now(), 7 * second / 4);
    // Drawing: the key due at this very moment goes in; the last one waits for a wait.
    console.printText("x", false);
    EXPECT_EQ(times.size(), 4u);
    ASSERT_EQ(console.keys().size(), 4u);
    for (const char* key : {"a", "b", "c", "d"}) EXPECT_EQ(console.waitKey(), key);
    // Reading the four queued keys must not draw in the fifth. Only the next wait, with the queue
    // empty, lets e come.
    EXPECT_EQ(times.size(), 4u);
    EXPECT_EQ(console.waitKey(), "e");
}

TEST(ReadLine, ReturnsTheConvertedLine) {
    std::vector<ScheduledKey> keys;
    // The cast to an unsigned byte keeps character codes above 127 from turning negative.
    for (char c : std::string("  VEZ SIRKY  ")) keys.push_back(at(0, KeyPress::character(static_cast<std::uint8_t>(c))));
    keys.push_back(at(0, KeyPress::character(13)));
    HeadlessPlatform platform(keys);
    Console console(platform);
    console.setScreenMode(ScreenMode::Graphics640x350);
    console.locate(9, 3);
    EXPECT_EQ(console.readLine("Co udelas ted "), "VEZ SIRKY");
}

// The second key is needed: after the interrupt the program waits for one key before it ends. An
// empty schedule at the end proves that 'x' was taken. The status 130 is the shell's usual 128 + 2
// for an interrupt.
TEST(ReadLine, InterruptKeyEndsTheProgramAfterOneMoreKey) {
    HeadlessPlatform platform({at(0, KeyPress::character(3)), at(0, KeyPress::character('x'))});
    Console console(platform);
    console.setScreenMode(ScreenMode::Graphics640x350);
    try {
        console.readLine("? ");
        FAIL() << "readLine returned";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 130);
    }
    EXPECT_TRUE(platform.scheduleDone());
}

// Leaving is done by an exception, so a normal return ends in FAIL. There is no script, so a wait
// for a key would throw InputExhausted instead.
TEST(ExitProgram, EndsWithStatusZero) {
    HeadlessPlatform platform;
    Console console(platform);
    try {
        console.exitProgram();
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 0);
        return;
    }
    FAIL();
}

// The values lie just outside what is allowed: row 26 of 25, column 0 where counting starts at 1,
// colour 16 of 0 to 15. In "u5x" the move u5 is valid, and the message must name the x and not the
// whole string.
TEST(ConsoleErrors, NameTheOperationAndTheValue) {
    HeadlessPlatform platform;
    Console console(platform);
    console.setScreenMode(ScreenMode::Graphics640x350);
    const struct { std::function<void()> call; const char* operation; const char* value; } cases[] = {
        {[&] { console.locate(26, 1); }, "locate", "26"},
        {[&] { console.locate(1, 0); }, "locate", "0"},
        {[&] { console.setColour(16); }, "setColour", "16"},
        {[&] { console.fillBox(0, 0, 10, 10, -1); }, "fillBox", "-1"},
        {[&] { console.pauseSeconds(-2); }, "pauseSeconds", "-2"},
        {[&] { console.drawTurtle("u5x"); }, "drawTurtle", "x"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.operation << " accepted " << c.value;
        } catch (const ConsoleError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.operation), std::string::npos) << message;
            EXPECT_NE(message.find(c.value), std::string::npos) << message;
        }
    }
}

// A half goes to the even neighbour: 460.5 to 460 and 10.5 to 10, but 11.5 to 12. Always rounding
// up would fail the first pair, always cutting off the second.
TEST(FractionalCoordinates, RoundHalfToEven) {
    HeadlessPlatform platform;
    Console console(platform);
    console.setScreenMode(ScreenMode::Graphics640x480);
    console.setPixel(460.5, 10.5, 12);
    EXPECT_EQ(console.screen().pixel(460, 10), 12);
    console.setPixel(470.5, 11.5, 13);
    EXPECT_EQ(console.screen().pixel(470, 12), 13);
}

}  // namespace
}  // namespace zaldor
