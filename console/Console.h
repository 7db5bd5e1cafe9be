#pragma once
// The one interface through which the program draws, prints, reads the keyboard, waits,
// plays music and ends. It owns the screen model, the keyboard queue and the music state,
// and stands on a Platform that shows the picture and delivers keys, time and sound.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Catalogue.h"
#include "console/KeyQueue.h"
#include "console/LineEditor.h"
#include "console/Music.h"
#include "console/Platform.h"
#include "console/ScreenModel.h"

namespace zaldor {

// Thrown by exitProgram (and the line editor's interrupt key); the program's entry turns
// it into the exit status after the platform has restored the display.
struct ProgramExit {
    int status = 0;
};

// Follows the keys that the program takes, for a keeper of its inputs: what a command line
// is given and what the program reads otherwise, in the order it takes them.
class KeyWatcher {
public:
    virtual ~KeyWatcher() = default;
    // A command line begins: every key taken so far came before it.
    virtual void lineBegins() = 0;
    // The command line is about to be given `key`: true when the watcher takes the key for
    // itself, so that the line never sees it.
    virtual bool takesLineKey(KeyPress key) = 0;
    // The program took `key`, from the command line (`line`) or otherwise.
    virtual void taken(KeyPress key, bool line) = 0;
};

class Console {
public:
    explicit Console(Platform& platform);
    // Stops the platform's player and detaches from the platform, which holds on to the
    // screen and the queues until then.
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // --- Screen and text.
    void setScreenMode(ScreenMode mode);
    void clearScreen();
    void setColour(int colour);
    void locate(int row, int column);
    void printText(std::string_view text, bool lineEnd);
    void printSpaces(int n);
    // Says what the screen drawn shows, for the readers of the screen as text
    // (ScreenModel::describe); a clear or a new mode drops it with the picture.
    void describe(std::vector<ScreenPart> parts) { screen_.describe(std::move(parts)); }

    // --- Shapes. Fractional coordinates and radii round to the nearest whole number, a
    // half to the even neighbour.
    void drawLine(double x1, double y1, double x2, double y2, int colour);
    void drawBox(double x1, double y1, double x2, double y2, int colour);
    void fillBox(double x1, double y1, double x2, double y2, int colour);
    void setPixel(double x, double y);
    void setPixel(double x, double y, int colour);
    void floodFill(double x, double y, int paint);
    void floodFill(double x, double y, int paint, int border);
    void drawCircle(double x, double y, double radius, int colour);
    void drawCircle(double x, double y, double radius, int colour, double start, double end);
    void drawTurtle(std::string_view commands);

    // --- Keyboard.
    std::string readLine(std::string_view prompt);
    std::string waitKey();
    std::string pollKey();
    // Every key taken from now on is shown to `watcher` (none: to nobody).
    void watchKeys(KeyWatcher* watcher) { watcher_ = watcher; }

    // --- Services.
    void pauseSeconds(int n);
    std::string clockText();
    void runShell();
    [[noreturn]] void exitProgram();
    void beep();
    void playMusic(std::string_view text);
    // Shows the picture and lets `seconds` pass. Unlike pauseSeconds no key cuts it short
    // and none is taken: keys typed meanwhile stay queued, and since a pause only ends at
    // a press after it began, they do not end a later pause either.
    void delay(double seconds);
    // The same until the platform's clock reads `time` (at once when it has passed): a
    // drawing paced to times on `now` keeps its pace however long the drawing itself takes.
    void delayUntil(Nanos time);
    Nanos now() { return platform_.now(); }

    // --- The language: the catalogue the game's texts are shown from, none for the
    // texts as written (Czech). The catalogue must outlive the console.
    void setCatalogue(const Catalogue* catalogue) { catalogue_ = catalogue; }
    const Catalogue* catalogue() const { return catalogue_; }

    // --- For the platforms, tests and tools.
    const ScreenModel& screen() const { return screen_; }
    ScreenModel& screen() { return screen_; }
    KeyQueue& keys() { return keys_; }
    const MusicState& musicState() const { return music_; }
    MusicQueue& musicQueue() { return musicQueue_; }
    Platform& platform() { return platform_; }

    // The system clock ticks (about 18.2 a second, console/TimerClock.h) that a pause of n
    // seconds lasts.
    static int pauseTicks(int seconds);
    // The time of day as eight characters, the hundredths rounded into the seconds.
    static std::string formatClock(const TimeOfDay& time);

private:
    void drew() { platform_.present(false); }
    void waitFor(WaitKind kind, std::optional<Nanos> deadline);
    KeyPress nextKey(WaitKind kind);

    Platform& platform_;
    ScreenModel screen_;
    KeyQueue keys_;
    LineEditor editor_;
    MusicState music_;
    MusicQueue musicQueue_;
    // The screen's generation when the last poll found the queue empty, unless another
    // wait came since: a poll that finds it unchanged is an idle poll.
    std::optional<std::uint64_t> polledAt_;
    const Catalogue* catalogue_ = nullptr;
    KeyWatcher* watcher_ = nullptr;
};

}  // namespace zaldor
