// The title sequence: the logo's sixteen striped passes, the credits, the castle front,
// the three tunes, and what the keys typed meanwhile do.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "console/TimerClock.h"

#include "game/Title.h"
#include "tests/game/GameRun.h"

namespace zaldor::gametest {
namespace {

const std::vector<int> passColours = {12, 12, 12, 12, 4, 4, 13, 13, 5, 5, 5, 5, 5, 5, 13, 13};

void logoOnly(Console& console) { runTitleLogo(console); }
void creditsOnly(Console& console) { runTitleCredits(console); }
// The scene's tune plays in the background, as the opening tune has chosen in the title.
void sceneOnly(Console& console) {
    console.playMusic("MB");
    runTitleScene(console);
}
void titleOnly(Console& console) { runTitleSequence(console); }

TEST(TitleLogo, EveryStrokeIsSixteenPixelsDeepInThePassColours) {
    const Played logo = run("", logoOnly);
    ASSERT_EQ(logo.result.status, 0);
    ASSERT_EQ(logo.screen.mode(), ScreenMode::Graphics640x480);
    const struct { const char* stroke; int x, y, dx, dy; } strokes[] = {
        {"the first stroke of software, top to bottom", 70, 421, 0, 1},
        {"the top of the F, top to bottom", 110, 51, 0, 1},
        {"the left side of the F, left to right", 86, 170, 1, 0},
        {"the right side of the X, left to right", 456, 70, 1, 0},
    };
    for (const auto& s : strokes) {
        std::vector<int> seen;
        for (int i = 0; i < 16; ++i) seen.push_back(logo.screen.pixel(s.x + i * s.dx, s.y + i * s.dy));
        EXPECT_EQ(seen, passColours) << s.stroke;
        // Nothing drawn just before the first pass or after the last.
        EXPECT_EQ(logo.screen.pixel(s.x - s.dx, s.y - s.dy), 0) << s.stroke;
        EXPECT_EQ(logo.screen.pixel(s.x + 16 * s.dx, s.y + 16 * s.dy), 0) << s.stroke;
    }
}

TEST(TitleLogo, UpperRowStaysWithinItsArea) {
    const Played logo = run("", logoOnly);
    // Before the displacement of 1 to 16 pixels: x 85 to 455, y 50 to 210.
    int left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 640; ++x)
            if (logo.screen.pixel(x, y) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(left, 86);
    EXPECT_LE(right, 455 + 16);
    EXPECT_GE(top, 51);
    EXPECT_LE(bottom, 210 + 16);
    EXPECT_LT(left, 100);   // and fills most of it
    EXPECT_GT(right, 440);
}

// One pass of the maker's name alone, moved by one pixel, in light red.
void makerLabelOnce(Console& console) {
    console.setScreenMode(ScreenMode::Graphics640x480);
    drawTitleMakerLabel(console, 1, 12);
}

TEST(TitleLogo, TheMakersFiveLettersAreClosedOutlines) {
    const Played label = run("", makerLabelOnce);
    // Each letter's columns, a point between its outlines and, for R and O, a point in its
    // hole. Filled up to the light red of the outlines, the inside of a letter stays within
    // them and reaches them all round, and the hole stays apart.
    const struct { char letter; int left, right, x, y, holeX, holeY; } letters[] = {
        {'F', 86, 140, 96, 131, 0, 0},
        {'E', 158, 212, 168, 131, 0, 0},
        {'R', 230, 294, 240, 131, 256, 83},
        {'O', 312, 376, 322, 131, 344, 131},
        {'X', 394, 456, 425, 131, 0, 0},
    };
    for (const auto& l : letters) {
        ScreenModel filled = label.screen;
        ASSERT_EQ(filled.pixel(l.x, l.y), 0) << l.letter;
        filled.floodFill(l.x, l.y, 15, 12);
        int left = 640, right = -1, top = 480, bottom = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (filled.pixel(x, y) == 15) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ(left, l.left + 1) << l.letter;
        EXPECT_EQ(right, l.right - 1) << l.letter;
        EXPECT_EQ(top, 52) << l.letter;
        EXPECT_EQ(bottom, 210) << l.letter;
        if (l.holeX) {
            ASSERT_EQ(label.screen.pixel(l.holeX, l.holeY), 0) << l.letter;
            EXPECT_EQ(filled.pixel(l.holeX, l.holeY), 0) << l.letter;
        }
    }
}

// The opening tune (9 notes at tempo 160) lasts about 2.5 s.
const double openingTuneSeconds = 1442 * musicTickSeconds;

TEST(TitleLogo, BuildsUpOverTheOpeningTune) {
    const Played logo = run("", logoOnly);
    // It ends a little before the tune, so that the tune's second copy is queued while the
    // first still sounds.
    EXPECT_LT(logo.seconds, openingTuneSeconds - 0.05);
    EXPECT_GT(logo.seconds, openingTuneSeconds - 0.25);
    ASSERT_FALSE(logo.result.soundLog.empty());
    EXPECT_EQ(logo.result.soundLog.front(), "0 tone 1047 97");
}

// A console whose drawing takes time: each drawing call moves the clock on; a wait lasts
// until its deadline. The music is never played, only timed from its start.
class SlowDrawing : public Platform {
public:
    explicit SlowDrawing(Nanos perDrawing, int stallAt = 0, Nanos stall = 0)
        : perDrawing_(perDrawing), stallAt_(stallAt), stall_(stall) {}
    void present(bool waiting) override {
        if (waiting) return;
        now_ += perDrawing_;
        if (++drawings_ == stallAt_) now_ += stall_;
    }
    void waitForInput(WaitKind, std::optional<Nanos> deadline) override {
        if (deadline) now_ = std::max(now_, *deadline);
    }
    Nanos now() override { return now_; }
    TimeOfDay timeOfDay() override { return {}; }
    void startMusic() override {
        if (!musicStart) musicStart = now_;
    }
    void waitForMusic() override {}
    void stopMusic() override {}
    void beep() override {}
    void runShell(ScreenModel&) override {}
    void shutdown() override {}

    std::optional<Nanos> musicStart;

private:
    Nanos perDrawing_;
    int stallAt_;
    Nanos stall_;
    int drawings_ = 0;
    Nanos now_ = 1'000'000'000;
};

// How long the logo takes on a SlowDrawing platform, from the tune's start.
Nanos logoTime(SlowDrawing platform) {
    Console console(platform);
    runTitleLogo(console);
    EXPECT_TRUE(platform.musicStart);
    return console.now() - platform.musicStart.value_or(0);
}

TEST(TitleLogo, EndsAtTheSameTimeHoweverLongTheDrawingTakes) {
    // Nothing, then up to 0.3 ms for each drawing call (some 6 ms a pass).
    const Nanos quick = logoTime(SlowDrawing(0));
    // Before the tune has ended, so that its second copy follows it back to back.
    EXPECT_LT(quick, static_cast<Nanos>(openingTuneSeconds * 1e9));
    for (const Nanos perDrawing : {Nanos{100'000}, Nanos{300'000}})
        EXPECT_EQ(logoTime(SlowDrawing(perDrawing)), quick) << perDrawing << " ns a drawing";
    // A stall of a second (at the 100th drawing call, in the fourth pass or so): the passes
    // after it keep their pace, so the logo ends about a second later, not at once.
    const Nanos stalled = logoTime(SlowDrawing(0, 100, 1'000'000'000));
    EXPECT_GT(stalled, quick + 700'000'000);
    EXPECT_LT(stalled, quick + 1'000'000'001);
}

TEST(TitleCredits, LeaveTheNameAndTheCreditsOnTheScreen) {
    const Played credits = run("", creditsOnly);
    ASSERT_EQ(credits.screen.mode(), ScreenMode::Graphics320x200);
    EXPECT_EQ(credits.text(5, 10, 21), "KLASICKOU TEXTOVKU...");
    EXPECT_EQ(credits.text(8, 10, 22), "K R A L   Z A L D O R ");
    EXPECT_EQ(credits.text(20, 9, 24), "Naprogramoval a vymyslel");
    EXPECT_EQ(credits.text(22, 15, 14), titleAuthorLine);
    EXPECT_EQ(credits.colours(5, 10, 1), "3");  // white on the black background
    EXPECT_FALSE(credits.shows("PRESENTS"));
    std::string all = screenText(credits.screen);
    for (std::string line : {"KLASICKOU TEXTOVKU...", "K R A L   Z A L D O R", "Naprogramoval a vymyslel",
                             titleAuthorLine})
        all.erase(all.find(line), line.size());
    EXPECT_EQ(all.find_first_not_of(" \n"), std::string::npos);
}

TEST(TitleCredits, EachScreenInTurn) {
    // A lone Shift at the start of each pause ends it at once and shows what stands on
    // the screen then.
    const Played title = run("key Shift\nkey Shift\nkey Shift\nkey Shift\n", creditsOnly);
    ASSERT_EQ(title.atKeys.size(), 4u);
    auto textAt = [&](std::size_t key, int row, int column, std::size_t length) {
        Played at;
        at.screen = title.atKeys[key];
        return at.text(row, column, length);
    };
    EXPECT_EQ(textAt(0, 12, 13, 11), "PRESENTS...");
    EXPECT_EQ(textAt(1, 12, 13, 11), std::string(11, ' '));
    EXPECT_EQ(textAt(1, 5, 10, 21), "KLASICKOU TEXTOVKU...");
    EXPECT_EQ(textAt(1, 8, 10, 22), std::string(22, ' '));
    EXPECT_EQ(textAt(2, 8, 10, 22), "K R A L   Z A L D O R ");
    EXPECT_EQ(textAt(2, 20, 9, 24), std::string(24, ' '));
    EXPECT_EQ(textAt(3, 5, 10, 21), "KLASICKOU TEXTOVKU...");
    EXPECT_EQ(textAt(3, 20, 9, 24), "Naprogramoval a vymyslel");
    // Each pause was cut short: the Shift presses came one right after the other.
    EXPECT_NEAR(title.keyTimes[3], title.keyTimes[0], 1e-6);
    EXPECT_TRUE(title.pending.empty());
}

TEST(TitleScene, TheCastleFront) {
    const Played scene = run("", sceneOnly);
    const ScreenModel& s = scene.screen;
    ASSERT_EQ(s.mode(), ScreenMode::Graphics640x480);
    // The gate: the inside of the arch and of the doorway below it, solid brown.
    int gate = 0;
    for (int y = 302; y <= 429; ++y)
        for (int x = 191; x <= 349; ++x) {
            const int dx = x - 270, dy = y - 380;
            if (y >= 380 || dx * dx + dy * dy <= 78 * 78) {
                ++gate;
                ASSERT_EQ(s.pixel(x, y), 6) << x << "," << y;
            }
        }
    EXPECT_GT(gate, 15000);
    // The roof of the right-hand building between its two slopes, solid light red.
    for (int y = 1; y <= 89; ++y)
        for (int x = 446 - y; x <= 544 + y; ++x) ASSERT_EQ(s.pixel(x, y), 12) << x << "," << y;
    EXPECT_EQ(s.pixel(440 - 60, 60), 0);
    // The bush, green with two black dots.
    for (auto [x, y] : {std::pair{490, 422}, std::pair{472, 422}}) {
        EXPECT_EQ(s.pixel(x, y), 0);
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) EXPECT_EQ(s.pixel(x + dx, y + dy), 2);
    }
    EXPECT_EQ(s.pixel(451, 400), 2);
    EXPECT_EQ(s.pixel(461, 383), 2);
    EXPECT_EQ(s.pixel(460, 430), 2);
    // The windows: brown bars with black gaps between them.
    for (int k : {1, 71, 141}) {
        EXPECT_EQ(s.pixel(184 + k, 200), 6) << k;
        EXPECT_EQ(s.pixel(185 + k, 200), 0) << k;
        EXPECT_EQ(s.pixel(186 + k, 200), 6) << k;
        EXPECT_EQ(s.pixel(180 + k, 209), 6) << k;
        EXPECT_EQ(s.pixel(180 + k, 210), 0) << k;
        EXPECT_EQ(s.pixel(180 + k, 211), 6) << k;
    }
    // The column caps are white; the maker's notice stands at row 28, column 50.
    EXPECT_EQ(s.pixel(600, 312), 15);
    EXPECT_EQ(scene.text(28, 50, 7), std::string(titleMakerNotice).substr(0, 7));
    EXPECT_EQ(scene.text(28, 63, 14), std::string(titleMakerNotice).substr(13));
    EXPECT_EQ(scene.colours(28, 50, 1), "3");
    EXPECT_EQ(scene.colours(28, 63, 1), "3");
}

TEST(TitleScene, AppearsStepByStepInAboutTwoSeconds) {
    const Played scene = run("", sceneOnly);
    EXPECT_GT(scene.seconds, 1.5);
    EXPECT_LT(scene.seconds, 2.2);
    // Keys pressed while it builds up are kept, and the later ones wait behind them.
    const Played typed = run("wait 0.3\ntype a\ntype b\n", sceneOnly);
    ASSERT_EQ(typed.atKeys.size(), 1u);  // b waits: the queue is not empty
    ASSERT_EQ(typed.pending.size(), 1u);
    EXPECT_EQ(typed.pending[0], KeyPress::character('a'));
}

TEST(TitleSequence, PlaysTheThreeTunes) {
    const Played title = run("key Enter\n", titleOnly);
    std::vector<int> tones;
    for (const std::string& line : title.result.soundLog) {
        int at = 0, frequency = 0, ticks = 0;
        if (std::sscanf(line.c_str(), "%d tone %d %d", &at, &frequency, &ticks) == 3)
            tones.push_back(frequency);
    }
    const std::vector<int> opening = {1047, 1319, 1319, 1175, 1397, 1397, 1568, 1175, 1047};
    const std::vector<int> second = {523, 587, 699, 523, 659, 659, 587, 699, 587, 523, 659, 659, 587,
                                     523, 784, 784, 699, 659, 587, 587, 659, 587, 659, 587, 523};
    const std::vector<int> third = {587, 659, 699, 587, 523, 587, 523};
    std::vector<int> expected = opening;
    for (const auto* tune : {&opening, &second, &third}) expected.insert(expected.end(), tune->begin(), tune->end());
    EXPECT_EQ(tones, expected);
}

TEST(TitleSequence, EnterAtTheEndReturnsAtOnce) {
    const Played title = run("wait 30\nkey Enter\n", titleOnly);
    EXPECT_EQ(title.result.status, 0);
    EXPECT_NEAR(title.seconds, 30.0, 1e-6);
    EXPECT_TRUE(title.pending.empty());
    EXPECT_EQ(title.screen.mode(), ScreenMode::Graphics640x480);
}

TEST(TitleSequence, AnotherKeyWaitsForOneMoreAndLeavesIt) {
    const Played title = run("wait 30\ntype x\nwait 4\nkey Down\n", titleOnly);
    EXPECT_EQ(title.result.status, 0);
    EXPECT_NEAR(title.seconds, 34.0, 1e-6);
    ASSERT_EQ(title.pending.size(), 1u);
    EXPECT_EQ(title.pending[0], KeyPress::extended(80));
}

TEST(TitleSequence, AKeyDuringACreditPauseCutsItShortAndStaysQueued) {
    const Played full = run("key Enter\n", titleOnly);  // typed at once: it cuts nothing
    EXPECT_TRUE(full.pending.empty());

    const Played cut = run("wait 7\ntype x\nkey Enter\n", titleOnly);
    ASSERT_EQ(cut.atKeys.size(), 2u);
    Played atX;
    atX.screen = cut.atKeys[0];
    EXPECT_EQ(atX.text(12, 13, 11), "PRESENTS...");
    // The pause ended at once; x stayed queued through the later pauses and was the key
    // that the end read, so Enter came on top of it and is left.
    EXPECT_LT(cut.seconds, full.seconds - 1.0);
    ASSERT_EQ(cut.pending.size(), 1u);
    EXPECT_EQ(cut.pending[0], KeyPress::character(13));

    // Enter as the first key of a pause: the sequence ends as soon as the scene is drawn.
    const Played enter = run("wait 7\nkey Enter\ntype s\n", titleOnly);
    EXPECT_EQ(enter.atKeys.size(), 1u);
    EXPECT_TRUE(enter.pending.empty());
    EXPECT_NEAR(enter.seconds, cut.seconds, 1e-6);
}

TEST(TitleSequence, AKeyAfterAWaitComesAtItsTime) {
    // At 2.5 s the logo is drawn to its tune; the key comes then, not at the next pause.
    const Played early = run("wait 2.5\ntype x\n", titleOnly);
    ASSERT_EQ(early.keyTimes.size(), 1u);
    EXPECT_NEAR(early.keyTimes[0], 2.5, 1e-9);

    // Two keys typed during the credits, each at its time, reach the menu in order: the
    // end of the title reads the first, waits for one more press (a Shift) and leaves the
    // second to the menu.
    const struct { const char* script; bool game; } typed[] = {
        {"wait 7\ntype x\nwait 0.5\ntype s\nkey Shift\n", true},
        {"wait 7\ntype s\nwait 0.5\ntype x\nkey Shift\n", false},
    };
    for (const auto& t : typed) {
        const Played menu = run(t.script, wholeProgram);
        ASSERT_EQ(menu.keyTimes.size(), 3u) << t.script;
        EXPECT_NEAR(menu.keyTimes[0], 7.0, 1e-9) << t.script;
        EXPECT_NEAR(menu.keyTimes[1], 7.5, 1e-9) << t.script;
        EXPECT_TRUE(menu.result.waiting) << t.script;
        EXPECT_EQ(menu.shows("Co udelas ted ?"), t.game) << t.script;
        EXPECT_EQ(menu.showsMenu(), !t.game) << t.script;
    }
}

TEST(TitleSequence, KeysTypedDuringItReachTheMenuInOrder) {
    // Typed before any pause began: they end none of them, and the end reads the first.
    auto typedEarly = [](std::vector<KeyPress> keys) {
        return [keys](Console& console) {
            for (KeyPress key : keys) console.keys().push(key);
            wholeProgram(console);
        };
    };
    const KeyPress down = KeyPress::extended(80);
    const Played info = run("key Enter\n", typedEarly({KeyPress::character('a'), down, down}));
    EXPECT_EQ(info.text(2, 12, 14), "SEZNAM PRIKAZU");

    // An "s" among them starts a game at once; the key behind it is typed into the game.
    const Played game = run("type k\n", typedEarly({KeyPress::character('x'), KeyPress::character('s')}));
    EXPECT_TRUE(game.shows("Co udelas ted ? k"));

    // The key that ends the title's last pause is the menu's first.
    const struct { const char* last; bool ends; int row; } lasts[] = {
        {"type s\n", false, 0}, {"type k\n", true, 0}, {"key Down\n", false, 11},
        {"key Up\n", false, 13}, {"type z\n", false, 10},
    };
    for (const auto& l : lasts) {
        const Played menu = run(std::string("type x\n") + l.last, wholeProgram);
        EXPECT_EQ(menu.result.waiting, !l.ends) << l.last;
        if (l.ends) {
            EXPECT_EQ(menu.text(2, 2, 9), "Konec hry") << l.last;
        } else if (l.row) {
            EXPECT_EQ(menu.highlightedRow(), l.row) << l.last;
        } else {
            EXPECT_TRUE(menu.shows("Co udelas ted ?")) << l.last;
        }
    }
}

}  // namespace
}  // namespace zaldor::gametest
