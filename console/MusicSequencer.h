#pragma once
// The music player's timing, shared by every player: it takes the records of a MusicQueue
// when they are due, counts their lengths in frames of its own clock (samples of an audio
// device, nanoseconds of a timer or of a virtual clock) and reports their ticks left.
// It knows nothing of sound: a tone renderer, a silent timer and the headless console's
// virtual clock all drive it the same way.
//
// Record k of a tune starts at the frame nearest its exact time (cumulative ticks since
// the tune started, rounded to a frame), so rounding never adds up over a tune. Nothing
// here allocates or waits; the queue's lock is held only to take a record or report.

#include <atomic>
#include <cstdint>

#include "console/Music.h"

namespace zaldor {

// A stretch of frames in which nothing changes.
struct MusicSpan {
    std::int64_t frames = 0;
    int frequency = 0;      // what sounds: 0 for nothing (a silence, or idle)
    bool started = false;   // `record` starts with this span
    MusicEntry record;      // the record being played (with `started`)
};

class MusicSequencer {
public:
    static constexpr int beepHz = 800;
    static constexpr int beepMilliseconds = 250;

    // `framesPerSecond`: the rate of the clock that frames are counted on.
    explicit MusicSequencer(std::int64_t framesPerSecond);

    // The queue to play from (any thread; it stays attached).
    void attach(MusicQueue& queue) { queue_.store(&queue, std::memory_order_release); }
    // Lets go of the queue (any thread): the record being played goes with it at the
    // player's next step. A player on another thread may still be reading the queue until
    // that step has begun.
    void detach() { queue_.store(nullptr, std::memory_order_release); }
    // A warning tone of its own, before any record that follows (any thread). The records
    // wait while it sounds.
    void requestBeep() { beepRequests_.fetch_add(1, std::memory_order_acq_rel); }

    // --- The player's thread.

    // The next span, of at most `limit` frames from the current position, which moves past
    // it. Records that are due at the current position are taken first: a span of 0
    // frames takes them without moving (and may report one that started).
    MusicSpan next(std::int64_t limit);
    // Moves `frames` on without sounding anything, then takes the records due at the new
    // position; `started(record, frame)` hears of each record as it starts, `frame`
    // counted from where this call began. Reports the ticks left at the end.
    template <class Started>
    void advance(std::int64_t frames, Started&& started);
    void advance(std::int64_t frames) {
        advance(frames, [](const MusicEntry&, std::int64_t) {});
    }
    // Tells the queue the ticks left of the current record, counted on the same rounded
    // tick boundaries as the records' frames.
    void report();

    // A record is being played (or a clear has not yet been seen).
    bool playing() const { return hasRecord_; }
    // Nothing to do until the program starts the queue or asks for a beep.
    bool idle() const;
    // Frames until the program could see a change: the end of the beep, or of the current
    // record's last tick but one, or, once there, of the record itself; 0 when idle.
    std::int64_t framesToNextChange() const;
    // Frames until the current record ends (0 without one).
    std::int64_t framesToRecordEnd() const { return hasRecord_ ? endFrame_ - position_ : 0; }
    std::int64_t framesPerSecond() const { return rate_; }

private:
    void takeRecord(MusicQueue& queue, MusicSpan& span);
    void drop();
    std::int64_t frameOfTick(std::int64_t tick) const;

    std::int64_t rate_;
    std::atomic<MusicQueue*> queue_{nullptr};
    std::atomic<std::uint32_t> beepRequests_{0};

    // The player's own state.
    std::uint64_t epoch_ = 0;
    bool hasRecord_ = false;
    MusicEntry record_;
    std::int64_t position_ = 0;  // frames of records played since the tune started
    std::int64_t endTick_ = 0;   // ticks since the tune started, to the current record's end
    std::int64_t endFrame_ = 0;
    std::uint32_t beepsSeen_ = 0;
    std::int64_t beepLeft_ = 0;
};

template <class Started>
void MusicSequencer::advance(std::int64_t frames, Started&& started) {
    std::int64_t done = 0;
    for (;;) {
        const MusicSpan span = next(frames > done ? frames - done : 0);
        if (span.started) started(span.record, done);
        done += span.frames;
        if (span.frames == 0 && !span.started) break;
    }
    report();
}

}  // namespace zaldor
