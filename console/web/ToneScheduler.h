#pragma once
// The tone output's timing in the page: the records of the music queue laid out on the
// platform's clock, each starting exactly where the one before it ends, and handed to the
// browser a little ahead of their time so that its audio clock starts every tone on the
// sample. Single-threaded: the platform calls it whenever it runs.

#include <cstdint>
#include <deque>
#include <optional>

#include "console/Music.h"
#include "console/Platform.h"

namespace zaldor {

// Where the records go: the browser's audio graph (or a test's list).
class ToneSink {
public:
    virtual ~ToneSink() = default;
    // A run of records begins: its first record starts `lead` after now.
    virtual void beginRun(Nanos lead) = 0;
    // A record of the current run, `offset` seconds after the run's start; a frequency
    // of 0 is a silence.
    virtual void record(const MusicEntry& entry, double offset) = 0;
    // The run's last record has ended and no other followed.
    virtual void endRun() = 0;
    // Silences the run at once (its tones already handed over included).
    virtual void cancelRun() = 0;
};

class ToneScheduler {
public:
    // How far ahead of now the first record of a run starts, and how far ahead of its
    // start a record is handed to the browser.
    static constexpr Nanos lead = 30'000'000;
    static constexpr Nanos lookahead = 150'000'000;

    ToneScheduler(MusicQueue& queue, ToneSink& sink) : queue_(queue), sink_(sink) {}

    // Starts a run when the player is idle and the queue holds a record.
    void start(Nanos now);
    // Drops the queue and silences the run.
    void stop();
    // Hands over the records that are due, goes idle at the end of the last one when the
    // queue stays empty, and tells the queue which record sounds and how long it has left.
    void advance(Nanos now);
    // When advance() next has something to do (nothing while idle).
    std::optional<Nanos> nextChange(Nanos now) const;

    bool playing() const { return playing_; }

private:
    struct Taken {
        MusicEntry entry;
        std::int64_t startTick;  // ticks after the run's origin
    };
    Nanos at(std::int64_t ticks) const;
    // Whole ticks passed since the origin, counted on the records' rounded boundaries.
    std::int64_t ticksPassed(Nanos now) const;
    void report(Nanos now);

    MusicQueue& queue_;
    ToneSink& sink_;
    bool playing_ = false;
    Nanos origin_ = 0;
    std::int64_t ticksTaken_ = 0;  // the end of the records handed over, in ticks
    std::deque<Taken> taken_;      // handed over and not yet ended
    std::int64_t reportedEnd_ = 0; // the tick at which the time left last reported runs out
};

}  // namespace zaldor
