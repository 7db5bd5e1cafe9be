#include "console/web/ToneScheduler.h"

#include <algorithm>
#include <cmath>

namespace zaldor {

namespace {
constexpr double tickNanos = musicTickSeconds * 1e9;
}

Nanos ToneScheduler::at(std::int64_t ticks) const {
    return origin_ + static_cast<Nanos>(std::llround(static_cast<double>(ticks) * tickNanos));
}

std::int64_t ToneScheduler::ticksPassed(Nanos now) const {
    if (now <= origin_) return 0;
    auto passed = static_cast<std::int64_t>(static_cast<double>(now - origin_) / tickNanos);
    while (at(passed + 1) <= now) ++passed;
    while (passed > 0 && at(passed) > now) --passed;
    return passed;
}

void ToneScheduler::start(Nanos now) {
    if (playing_ || queue_.size() == 0) return;
    queue_.start();
    playing_ = true;
    origin_ = now + lead;
    ticksTaken_ = 0;
    taken_.clear();
    sink_.beginRun(lead);
    advance(now);
}

void ToneScheduler::stop() {
    queue_.clear();
    if (playing_) sink_.cancelRun();
    playing_ = false;
    taken_.clear();
}

void ToneScheduler::advance(Nanos now) {
    if (!playing_) return;
    for (;;) {
        const Nanos end = at(ticksTaken_);
        if (end - now > lookahead) break;
        if (queue_.size() == 0) {
            if (now < end) break;
            // The last record has ended and nothing followed: the player goes idle, and
            // the next tune keeps its own time.
            queue_.pop();
            playing_ = false;
            taken_.clear();
            sink_.endRun();
            return;
        }
        const std::optional<MusicEntry> entry = queue_.pop();
        if (!entry) break;
        taken_.push_back({*entry, ticksTaken_});
        sink_.record(*entry, static_cast<double>(ticksTaken_) * musicTickSeconds);
        ticksTaken_ += entry->ticks;
    }
    report(now);
}

void ToneScheduler::report(Nanos now) {
    const std::int64_t passed = ticksPassed(now);
    while (taken_.size() > 1 && taken_.front().startTick + taken_.front().entry.ticks <= passed)
        taken_.pop_front();
    if (taken_.empty()) return;
    // The record sounding now, and what it has left. A tone handed over ahead of its time
    // still waits to be played, as it would in the queue: the time left then runs to its end.
    const Taken& sounding = taken_.front();
    std::int64_t end = sounding.startTick + sounding.entry.ticks;
    for (const Taken& t : taken_)
        if (!t.entry.isSilence()) end = std::max(end, t.startTick + t.entry.ticks);
    reportedEnd_ = end;
    const auto left = static_cast<int>(std::max<std::int64_t>(0, end - passed));
    if (queue_.current() != sounding.entry || queue_.ticksLeft() != left)
        queue_.setCurrent(sounding.entry, left);
}

std::optional<Nanos> ToneScheduler::nextChange(Nanos now) const {
    if (!playing_) return std::nullopt;
    // The next hand-over (or the end of the run), the end of the record sounding now, and
    // the tick from which the time left is one tick: a tune in the foreground has then
    // played out.
    const Nanos end = at(ticksTaken_);
    Nanos next = queue_.size() > 0 ? end - lookahead : end;
    if (!taken_.empty()) {
        const Taken& sounding = taken_.front();
        next = std::min(next, at(sounding.startTick + sounding.entry.ticks));
        if (const Nanos lastTick = at(reportedEnd_ - 1); lastTick > now) next = std::min(next, lastTick);
    }
    return std::max(next, now);
}

}  // namespace zaldor
