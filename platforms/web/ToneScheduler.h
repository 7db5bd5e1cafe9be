#pragma once
// The tone output's timing in the page: the console's music sequencer on the browser's
// monotonic clock, as every player drives it, so that the program sees the queue exactly
// as on the headless console. Each record is handed to the browser with its exact start
// on that clock as it is taken; the page sounds it a fixed latency later on its audio
// clock, so a wake-up that comes a little late still starts every tone on its sample.
// Single-threaded: the platform calls it whenever it runs.

#include <optional>

#include "console/MusicSequencer.h"
#include "console/Platform.h"

namespace zaldor {

// Where the records go: the browser's audio graph (or a test's list). Times are on the
// platform's clock.
class ToneSink {
public:
    virtual ~ToneSink() = default;
    // The player starts after being idle: the page ties its audio clock to this clock.
    virtual void beginRun() = 0;
    // A record starting at `at`; a frequency of 0 is a silence.
    virtual void record(const MusicEntry& entry, Nanos at) = 0;
    // The warning tone, starting at `at`.
    virtual void beep(Nanos at) = 0;
    // The player has gone idle.
    virtual void endRun() = 0;
    // Silences at once what was handed over.
    virtual void cancelRun() = 0;
};

class ToneScheduler {
public:
    // How much later than the program's clock the page sounds a record.
    static constexpr Nanos latency = 100'000'000;

    ToneScheduler(MusicQueue& queue, ToneSink& sink, Nanos now);

    // Starts the player when it is idle and a record waits.
    void start(Nanos now);
    // Drops the queue and silences what was handed over.
    void stop(Nanos now);
    // A warning tone before any record that follows.
    void beep(Nanos now);
    // Moves the player on to `now`, handing over the records (and the beep) that start
    // meanwhile at their exact times, and reporting the ticks left to the queue.
    void advance(Nanos now);
    // When the program could next see a change of the player (nothing while idle).
    std::optional<Nanos> nextChange() const;

    bool playing() const { return sequencer_.playing(); }

private:
    MusicQueue& queue_;
    ToneSink& sink_;
    MusicSequencer sequencer_{1'000'000'000};
    Nanos clock_;
    bool running_ = false;   // between beginRun and endRun
    bool beepAsked_ = false;
};

}  // namespace zaldor
