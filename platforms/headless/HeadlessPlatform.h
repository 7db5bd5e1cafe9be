#pragma once
// The headless console: no window, a virtual clock and keys from a schedule. Pauses,
// waits and music advance only the virtual clock, so a run takes no real time.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <string>
#include <vector>

#include "console/Music.h"
#include "console/MusicSequencer.h"
#include "console/Platform.h"

namespace zaldor {

// A key of the schedule. A key `atTime` is pressed when `waitBefore` virtual nanoseconds
// have passed since the previous scheduled key, whatever the program is doing then: it goes
// into the queue at that moment, as a key typed on a keyboard would. Any other key is
// pressed when the program waits for input with an empty queue and `waitBefore` has passed.
struct ScheduledKey {
    KeyPress key;
    bool modifier = false;  // a lone Shift, Ctrl or Alt
    Nanos waitBefore = 0;
    bool atTime = false;
};

// Where the scheduled keys come from, in order, one at a time, so that a long schedule
// need not be laid out key by key.
class KeySchedule {
public:
    virtual ~KeySchedule() = default;
    // The key to press next; nothing once the schedule has run out.
    virtual std::optional<ScheduledKey> next() const = 0;
    // Moves past the key that `next` gave.
    virtual void take() = 0;
};

// Thrown when the program waits without a time limit and the schedule has run out.
struct InputExhausted {};

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(std::vector<ScheduledKey> schedule = {},
                              TimeOfDay start = TimeOfDay{10, 0, 0, 0});
    // Keys from `schedule`, which must outlive the platform.
    explicit HeadlessPlatform(KeySchedule& schedule, TimeOfDay start = TimeOfDay{10, 0, 0, 0});

    // Called just before scheduled key `index` (from 0) is pressed.
    void onBeforeKey(std::function<void(std::size_t index, const ScreenModel& screen)> callback) {
        beforeKey_ = std::move(callback);
    }
    // Called with each line of the sound log as its record starts.
    void onSound(std::function<void(const std::string& line)> callback) {
        sound_ = std::move(callback);
    }

    // Plays out, on the virtual clock, whatever is still queued (the end of a run).
    void finishMusic();
    // Moves the virtual clock on, playing the music of that time.
    void advanceTo(Nanos when);

    std::size_t keysPressed() const { return next_; }
    bool scheduleDone() const { return !schedule_->next(); }
    // Real steady-clock nanoseconds of the last wait, for a watchdog in another thread.
    const std::atomic<std::int64_t>& heartbeat() const { return heartbeat_; }
    int shellRuns() const { return shellRuns_; }
    // Ends the session of the command interpreter that runs now, if one does; for a
    // watchdog in another thread.
    void endShellSession() const;

    // Platform.
    void present(bool waiting) override;
    void waitForInput(WaitKind kind, std::optional<Nanos> deadline) override;
    Nanos now() override { return clock_; }
    TimeOfDay timeOfDay() override;
    void startMusic() override;
    void waitForMusic() override;
    void stopMusic() override;
    void beep() override;
    void runShell(ScreenModel& screen) override;
    void shutdown() override {}

private:
    class ShellKeys;
    void beat();
    void press();
    // Presses, each at its own time, the keys at a time that are due by `when`.
    void pressDueKeys(Nanos when);
    Nanos dueTime(const ScheduledKey& key) const;
    void attached() override;
    void detaching() override;
    void log(Nanos at, const std::string& what);

    std::unique_ptr<KeySchedule> ownSchedule_;
    KeySchedule* schedule_;
    std::size_t next_ = 0;
    Nanos lastPress_ = 0;
    Nanos clock_ = 0;
    TimeOfDay start_;
    std::function<void(std::size_t, const ScreenModel&)> beforeKey_;
    std::function<void(const std::string&)> sound_;
    std::atomic<std::int64_t> heartbeat_{0};
    int shellRuns_ = 0;
    std::atomic<pid_t> shellSession_{0};

    // The player, on the virtual clock: its frames are nanoseconds.
    MusicSequencer player_{1'000'000'000};
};

}  // namespace zaldor
