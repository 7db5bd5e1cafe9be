/*
 * Cuts the player's time into spans of constant sound. next() first notices a cleared or detached
 * queue, then lets a pending beep sound, and only then takes or continues a record; report() sends
 * the progress back under the same epoch. position_, endTick_ and endFrame_ count from one origin,
 * so drop() resets them together.
 */
#include "console/MusicSequencer.h"

#include <algorithm>

#include "console/TimerClock.h"

namespace zaldor {

MusicSequencer::MusicSequencer(std::int64_t framesPerSecond) : rate_(framesPerSecond) {}

std::int64_t MusicSequencer::frameOfTick(std::int64_t tick) const {
    return timerPeriodsAt(tick * musicTickPeriods, rate_);
}

void MusicSequencer::drop() {
    hasRecord_ = false;
    position_ = 0;
    endTick_ = 0;
    endFrame_ = 0;
}

bool MusicSequencer::idle() const {
    MusicQueue* queue = queue_.load(std::memory_order_acquire);
    return !hasRecord_ && beepLeft_ == 0 &&
           beepRequests_.load(std::memory_order_acquire) == beepsSeen_ &&
           !(queue && queue->running());
}

void MusicSequencer::takeRecord(MusicQueue& queue, MusicSpan& span) {
    for (;;) {
        if (std::optional<MusicEntry> entry = queue.pop(epoch_)) {
            // A tune that starts from idle counts its own time from here.
            if (!hasRecord_) drop();
            record_ = *entry;
            hasRecord_ = true;
            // Records of 3 and 5 ticks end at ticks 3 and 8, so the second lasts frameOfTick(8) -
            // frameOfTick(3) frames.
            endTick_ += entry->ticks;
            endFrame_ = frameOfTick(endTick_);
            span.started = true;
            return;
        }
        // pop() gives nothing both for an empty queue and for an outdated epoch; comparing epochs
        // tells the two apart.
        const std::uint64_t epoch = queue.epoch();
        if (epoch == epoch_) {
            // The queue ran empty and the player has gone idle.
            drop();
            return;
        }
        // Stopped meanwhile: what was played is dropped, and the queue is read anew.
        epoch_ = epoch;
        drop();
    }
}

MusicSpan MusicSequencer::next(std::int64_t limit) {
    MusicSpan span;
    MusicQueue* queue = queue_.load(std::memory_order_acquire);
    if (!queue) {
        drop();
    } else if (const std::uint64_t epoch = queue->epoch(); epoch != epoch_) {
        epoch_ = epoch;
        drop();
    }
    const std::uint32_t beeps = beepRequests_.load(std::memory_order_acquire);
    if (beeps != beepsSeen_) {
        beepsSeen_ = beeps;
        // Requests since the last call fold into one tone, and one made during a beep restarts it:
        // 12000 frames at a rate of 48000.
        beepLeft_ = rate_ * beepMilliseconds / 1000;
    }
    if (beepLeft_ > 0) {
        span.frames = std::min(limit, beepLeft_);
        // position_ stays put here, so an interrupted record resumes where it was.
        beepLeft_ -= span.frames;
        span.frequency = beepHz;
        return span;
    }
    if (queue && (hasRecord_ ? position_ == endFrame_ : queue->running())) takeRecord(*queue, span);
    if (!hasRecord_) {
        span.frames = limit;
        return span;
    }
    span.frames = std::min(limit, endFrame_ - position_);
    position_ += span.frames;
    span.frequency = record_.frequency;
    span.record = record_;
    return span;
}

void MusicSequencer::report() {
    MusicQueue* queue = queue_.load(std::memory_order_acquire);
    if (!queue || !hasRecord_) return;
    const std::int64_t passed = ticksWithin(position_, rate_, musicTickPeriods);
    queue->setTicksLeft(epoch_, static_cast<int>(endTick_ - passed));
}

std::int64_t MusicSequencer::framesToNextChange() const {
    if (beepLeft_ > 0) return beepLeft_;
    if (!hasRecord_) return 0;
    // playedOut() can turn true one tick before the end: a first record of 10 ticks gives the
    // frames to tick 9, then those to tick 10.
    const std::int64_t toLastTick = frameOfTick(endTick_ - 1) - position_;
    return toLastTick > 0 ? toLastTick : endFrame_ - position_;
}

}  // namespace zaldor
