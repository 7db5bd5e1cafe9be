#pragma once
// The one small interface below the console: what a display, a keyboard, a clock, a tone
// output and the operating system must give. The window, the headless console and any
// later front end implement it; nothing above the console knows which one runs.

#include <cstdint>
#include <optional>
#include <string>

#include "console/KeyQueue.h"
#include "console/ScreenModel.h"

namespace zaldor {

class MusicQueue;

// Nanoseconds on the platform's monotonic clock.
using Nanos = std::int64_t;

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

// What the program is waiting for when it asks for input.
enum class WaitKind {
    Key,       // waitKey
    Poll,      // pollKey found the queue empty; the program drew since its last poll
    IdlePoll,  // pollKey found it empty again with nothing drawn since: the program only waits
    Line,      // the line editor
    Pause,     // pauseSeconds
};

class Platform {
public:
    virtual ~Platform() = default;

    // Called once, by the console's constructor, before any other call: the screen to show,
    // the key queue that every key press goes into and the music queue that the tone output
    // plays from. A platform that needs to act on them overrides attached().
    void attach(const ScreenModel& screen, KeyQueue& keys, MusicQueue& music) {
        screen_ = &screen;
        keys_ = &keys;
        music_ = &music;
        attached();
    }
    // Called by the console's destructor, while the screen and the queues still exist: the
    // player stops at once and lets go of the music queue (a player on a thread of its own
    // has stopped reading it when this returns), and the platform lets go of all three.
    // What the platform does by itself afterwards (its threads, its event handlers,
    // shutdown()) reaches none of them; the calls that the console makes need it attached.
    void detach() {
        if (!isAttached()) return;
        detaching();
        screen_ = nullptr;
        keys_ = nullptr;
        music_ = nullptr;
    }

    // Show the attached screen. `waiting` is true just before the program waits for input;
    // during long drawing it is false and the platform shows the picture as often as it
    // sees fit.
    virtual void present(bool waiting) = 0;
    // Sleep until an input event or the deadline (no deadline: until an event), pushing
    // every key press into the attached key queue.
    virtual void waitForInput(WaitKind kind, std::optional<Nanos> deadline) = 0;
    // The monotonic clock that pauses are measured on.
    virtual Nanos now() = 0;
    virtual TimeOfDay timeOfDay() = 0;

    // The tone output. The music player takes its records from the attached music queue
    // on its own clock: a front end with sound renders them with a MusicPlayer
    // (console/MusicPlayer.h: samples into a float buffer, on its audio thread), one without
    // only times them with a MusicSequencer (console/MusicSequencer.h). startMusic starts
    // the queue (MusicQueue::start) and wakes the player; the player stops using the queue
    // before shutdown() or detach() returns, whichever comes first.
    virtual void startMusic() = 0;
    // Sleep until the player has taken a record, gone idle or the deadline passed.
    virtual void waitForMusic() = 0;
    // Stop the player at once and drop what is queued.
    virtual void stopMusic() = 0;
    // A short warning tone; the caller has waited until the player is idle.
    virtual void beep() = 0;

    // Hand the screen and the keyboard to the system's command interpreter until it exits.
    // The banner is already on the screen and the console's cursor below it; keys still in
    // the queue are the interpreter's first input. Blocks until the interpreter has ended and
    // nothing of its session runs any more. A front end that shows the screen model drives a
    // ShellSession (shell/ShellSession.h) in a loop of its own: it starts the
    // interpreter, draws its terminal into the screen and ends its session.
    virtual void runShell(ScreenModel& screen) = 0;
    // Return the display to the state it had when the program started.
    virtual void shutdown() = 0;
    // Says `text` (a line of plain ASCII) where the player sees it without the game's picture
    // changing: a window's title, a terminal's title, a line beside the page. `problem` when
    // something the player asked for could not be done (a front end may ring its bell then).
    // An empty text takes the last one away. The default says nothing: a front end without
    // such a place.
    virtual void notice(const std::string& text, bool problem) {
        (void)text;
        (void)problem;
    }

protected:
    virtual void attached() {}
    // Stops what plays from the music queue or reads the screen and the key queue on the
    // platform's own; the default has nothing that does.
    virtual void detaching() {}
    bool isAttached() const { return keys_ != nullptr; }
    const ScreenModel& screen() const { return *screen_; }
    KeyQueue& keys() { return *keys_; }
    MusicQueue& music() { return *music_; }

private:
    const ScreenModel* screen_ = nullptr;
    KeyQueue* keys_ = nullptr;
    MusicQueue* music_ = nullptr;
};

}  // namespace zaldor
