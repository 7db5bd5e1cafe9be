/*
 * Drives the music sequencer from the caller's clock and passes what starts to the sink. Every
 * operation ends in advance, which alone moves clock_; running_ keeps beginRun paired with one
 * endRun or cancelRun.
 */
#include "platforms/web/ToneScheduler.h"

#include <algorithm>

namespace zaldor {

ToneScheduler::ToneScheduler(MusicQueue& queue, ToneSink& sink, Nanos now)
    : queue_(queue), sink_(sink), clock_(now) {
    sequencer_.attach(queue);
}

void ToneScheduler::start(Nanos now) {
    queue_.start();
    advance(now);
}

void ToneScheduler::stop(Nanos now) {
    if (running_) sink_.cancelRun();
    // Cleared before advance, so that a cancelled run is not also ended by endRun.
    running_ = false;
    queue_.clear();
    advance(now);
}

void ToneScheduler::beep(Nanos now) {
    sequencer_.requestBeep();
    beepAsked_ = true;
    advance(now);
}

void ToneScheduler::advance(Nanos now) {
    const Nanos from = clock_;
    // The clock never goes back: an earlier `now` counts as no time passed, though a waiting
    // record can still start.
    clock_ = std::max(clock_, now);
    const Nanos frames = clock_ - from;
    Nanos done = 0;
    for (;;) {
        const MusicSpan span = sequencer_.next(frames > done ? frames - done : 0);
        if (span.started) {
            if (!running_) sink_.beginRun();
            running_ = true;
            sink_.record(span.record, from + done);
        } else if (beepAsked_ && span.frequency == MusicSequencer::beepHz) {
            // Cleared at its first span, so a beep spread over several calls is handed over once.
            beepAsked_ = false;
            if (!running_) sink_.beginRun();
            running_ = true;
            sink_.beep(from + done);
        }
        done += span.frames;
        if (span.frames == 0 && !span.started) break;
    }
    sequencer_.report();
    if (running_ && sequencer_.idle()) {
        running_ = false;
        sink_.endRun();
    }
}

std::optional<Nanos> ToneScheduler::nextChange() const {
    if (sequencer_.idle()) return std::nullopt;
    // At least 1 ns ahead, so the time given is always later than the clock.
    return clock_ + std::max<Nanos>(1, sequencer_.framesToNextChange());
}

}  // namespace zaldor
