#include "console/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zaldor {

// --- The band-limited square --------------------------------------------------------

SquareVoice::SquareVoice(int sampleRate, double amplitude)
    : rate_(sampleRate), scale_(amplitude * 4.0 / std::numbers::pi), step_(1000.0 / sampleRate) {
    for (std::size_t k = 0; k < maxHarmonics; ++k)
        inverse_[k] = 1.0 / static_cast<double>(2 * k + 1);
}

void SquareVoice::setFrequency(int hz) {
    hz_ = hz;
    increment_ = static_cast<double>(hz) / rate_;
    // Odd harmonics 1, 3, 5 ... as long as they stay below the limit; none at all when
    // even the fundamental would pass half the sample rate.
    const double limit = std::min(harmonicLimitHz, 0.45 * rate_);
    if (hz <= 0 || 2.0 * hz >= rate_) {
        harmonics_ = 0;
    } else {
        const auto count = static_cast<std::size_t>((limit / hz + 1.0) / 2.0);
        harmonics_ = std::clamp<std::size_t>(count, 1, maxHarmonics);
    }
}

void SquareVoice::setFrequency(int hz, double phase) {
    setFrequency(hz);
    phase_ = phase;
}

double SquareVoice::sample() const {
    // sin((2k + 1) x) for k = 0, 1, 2 ... by the recurrence
    // sin((n + 2) x) = 2 cos(2x) sin(n x) - sin((n - 2) x).
    const double x = 2.0 * std::numbers::pi * phase_;
    const double s = std::sin(x);
    const double twiceCos2x = 2.0 * (1.0 - 2.0 * s * s);
    double previous = -s;
    double current = s;
    double sum = s;
    for (std::size_t k = 1; k < harmonics_; ++k) {
        const double next = twiceCos2x * current - previous;
        previous = current;
        current = next;
        sum += current * inverse_[k];
    }
    return sum;
}

void SquareVoice::render(float* out, std::size_t n, bool sounding) {
    const bool audible = sounding && harmonics_ > 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!audible && gain_ == 0.0) {
            // Silent: the next tone starts on the top of the square, away from an edge.
            phase_ = 0.25;
            return;
        }
        gain_ = audible ? std::min(1.0, gain_ + step_) : std::max(0.0, gain_ - step_);
        out[i] += static_cast<float>(gain_ * scale_ * sample());
        phase_ += increment_;
        if (phase_ >= 1.0) phase_ -= 1.0;
    }
}

// --- The player -----------------------------------------------------------------------

MusicPlayer::MusicPlayer(int sampleRate)
    : rate_(sampleRate),
      voices_{SquareVoice(sampleRate, amplitude), SquareVoice(sampleRate, amplitude)} {}

void MusicPlayer::changePitch(int hz) {
    SquareVoice& current = voices_[voice_];
    if (current.silent()) {
        current.setFrequency(hz);
    } else if (current.frequency() != hz) {
        SquareVoice& next = voices_[1 - voice_];
        next.setFrequency(hz, current.phase());
        voice_ = 1 - voice_;
    }
}

std::int64_t MusicPlayer::samplesFor(int ticks) {
    const std::int64_t exact = carry_ + static_cast<std::int64_t>(ticks) * musicTickCycles * rate_;
    const std::int64_t samples = (exact + musicTimerHz / 2) / musicTimerHz;
    carry_ = exact - samples * musicTimerHz;
    return samples;
}

int MusicPlayer::ticksFor(std::int64_t samples) const {
    const std::int64_t perTick = musicTickCycles * rate_;
    return static_cast<int>((samples * musicTimerHz + perTick - 1) / perTick);
}

void MusicPlayer::drop() {
    hasRecord_ = false;
    left_ = 0;
    carry_ = 0;
}

void MusicPlayer::nextRecord(MusicQueue& queue) {
    for (;;) {
        if (std::optional<MusicEntry> entry = queue.pop(epoch_)) {
            record_ = *entry;
            hasRecord_ = true;
            left_ = samplesFor(entry->ticks);
            if (!entry->isSilence() && !beeping_) changePitch(entry->frequency);
            return;
        }
        const std::uint64_t epoch = queue.epoch();
        if (epoch == epoch_) {
            // The queue ran empty and the player has gone idle; the next tune keeps its own time.
            drop();
            return;
        }
        // Stopped meanwhile: what was played is dropped, and the queue is read anew.
        epoch_ = epoch;
        drop();
    }
}

void MusicPlayer::render(float* out, std::size_t frames) {
    MusicQueue* queue = queue_.load(std::memory_order_acquire);
    if (queue) {
        const std::uint64_t epoch = queue->epoch();
        if (epoch != epoch_) {
            epoch_ = epoch;
            drop();
        }
    }
    const std::uint32_t beeps = beepRequests_.load(std::memory_order_acquire);
    if (beeps != beepsSeen_) {
        beepsSeen_ = beeps;
        beepLeft_ = static_cast<std::int64_t>(rate_) * beepMilliseconds / 1000;
    }

    std::size_t done = 0;
    while (done < frames) {
        auto n = static_cast<std::int64_t>(frames - done);
        bool sounding = false;
        if (beepLeft_ > 0) {
            if (!beeping_) {
                beeping_ = true;
                changePitch(beepHz);
            }
            n = std::min(n, beepLeft_);
            beepLeft_ -= n;
            sounding = true;
        } else {
            if (beeping_) {
                beeping_ = false;
                if (hasRecord_ && !record_.isSilence()) changePitch(record_.frequency);
            }
            if (queue && (hasRecord_ ? left_ == 0 : queue->running())) nextRecord(*queue);
            if (hasRecord_) {
                n = std::min(n, left_);
                left_ -= n;
                sounding = !record_.isSilence();
            }
        }
        const auto count = static_cast<std::size_t>(n);
        std::fill(out + done, out + done + count, 0.0f);
        voices_[voice_].render(out + done, count, sounding);
        voices_[1 - voice_].render(out + done, count, false);
        done += count;
    }
    if (queue && hasRecord_) queue->setTicksLeft(epoch_, ticksFor(left_));
}

}  // namespace zaldor
