/*
 * Renders the sequencer's tones and silences into float samples as square waves with a limited
 * number of harmonics. SquareTables holds one cycle for each of several harmonic counts, and a
 * SquareVoice steps through one of them with a 32-bit phase while sliding its gain. MusicPlayer
 * cuts each buffer into the spans the sequencer gives it and mixes two voices, so that a change of
 * pitch fades from one to the other without a jump.
 */
#include "console/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zaldor {

// --- The tables -----------------------------------------------------------------------

SquareTables::SquareTables(int sampleRate, double amplitude) : rate_(sampleRate) {
    // Harmonic counts one apart while a quarter of an octave is less, then a quarter of an
    // octave apart at most.
    for (std::size_t count = 1; count <= maxHarmonics;) {
        counts_.push_back(count);
        // The count + 1 guarantees progress, since 1 * 1.19 would truncate back to 1. Counts rise
        // by one up to 11, and the next is 13.
        count = std::max(count + 1, static_cast<std::size_t>(static_cast<double>(count) *
                                                             std::pow(2.0, 0.25)));
    }
    // sin(2 pi k n / size) for whole k and n is a lookup of (k n) mod size.
    std::vector<double> sine(size);
    for (std::size_t n = 0; n < size; ++n)
        sine[n] = std::sin(2.0 * std::numbers::pi * static_cast<double>(n) / size);
    // Each table is the one before with more harmonics added.
    const double scale = amplitude * 4.0 / std::numbers::pi;
    std::vector<double> sum(size, 0.0);
    samples_.resize(counts_.size() * (size + 1));
    std::size_t harmonics = 0;
    for (std::size_t t = 0; t < counts_.size(); ++t) {
        for (; harmonics < counts_[t]; ++harmonics) {
            const std::size_t order = 2 * harmonics + 1;
            const double weight = 1.0 / static_cast<double>(order);
            // Adding odd harmonics, each weighted by one over its order, builds the Fourier series
            // of a square wave. The sum carries over from table to table, so each harmonic is
            // computed once.
            for (std::size_t n = 0; n < size; ++n) sum[n] += weight * sine[(order * n) % size];
        }
        float* table = &samples_[t * (size + 1)];
        for (std::size_t n = 0; n < size; ++n) table[n] = static_cast<float>(scale * sum[n]);
        // The first sample repeated at the end lets render() interpolate past the last entry
        // without a wrap test.
        table[size] = table[0];
    }
}

std::size_t SquareTables::tableFor(int hz) const {
    // The most odd harmonics 1, 3, 5 ... that stay below the limit; none at all when even
    // the fundamental would pass half the sample rate.
    if (hz <= 0 || 2.0 * hz >= rate_) return counts_.size();
    const double limit = std::min(harmonicLimitHz, 0.45 * rate_);
    // If the limit is 10 times the pitch, (10 + 1) / 2 gives 5 harmonics, the highest being the
    // 9th. The minimum of 1 keeps the fundamental for pitches between 0.45 and 0.5 of the sample
    // rate.
    const auto wanted = std::max<std::size_t>(1, static_cast<std::size_t>((limit / hz + 1.0) / 2.0));
    const auto above = std::upper_bound(counts_.begin(), counts_.end(), wanted);
    // The largest stored count not above the wanted one. As counts_ starts at 1 and at least 1 is
    // wanted, the subtraction cannot go below zero.
    return static_cast<std::size_t>(above - counts_.begin()) - 1;
}

const float* SquareTables::forFrequency(int hz) const {
    const std::size_t t = tableFor(hz);
    return t < counts_.size() ? &samples_[t * (size + 1)] : nullptr;
}

std::size_t SquareTables::harmonicsFor(int hz) const {
    const std::size_t t = tableFor(hz);
    return t < counts_.size() ? counts_[t] : 0;
}

// --- The voice --------------------------------------------------------------------------

SquareVoice::SquareVoice(const SquareTables& tables)
    : tables_(&tables), step_(1000.0 / tables.sampleRate()) {}

void SquareVoice::setFrequency(int hz) {
    hz_ = hz;
    table_ = tables_->forFrequency(hz);
    const double cycles = hz > 0 ? static_cast<double>(hz) / tables_->sampleRate() : 0.0;
    // A whole cycle is 2 to the power 32, so the phase wraps by plain unsigned overflow. 1000 Hz
    // at 48000 samples a second gives 89478485 per sample.
    increment_ = static_cast<std::uint32_t>(std::llround(std::ldexp(cycles, 32)) & 0xffffffffLL);
}

void SquareVoice::setFrequency(int hz, std::uint32_t phase) {
    setFrequency(hz);
    phase_ = phase;
}

void SquareVoice::render(float* out, std::size_t n, bool sounding) {
    constexpr unsigned fractionBits = 32 - SquareTables::sizeBits;
    constexpr float perFraction = 1.0f / static_cast<float>(1u << fractionBits);
    const bool audible = sounding && table_;
    const float* table = table_;
    std::size_t i = 0;
    auto at = [&](std::uint32_t phase) {
        // The high bits of the phase pick the table entry and the low bits say how far to go
        // towards the next.
        const float a = table[phase >> fractionBits];
        const float b = table[(phase >> fractionBits) + 1];
        return a + (b - a) * static_cast<float>(phase & ((1u << fractionBits) - 1)) * perFraction;
    };
    // While the level slides.
    for (; i < n && (audible ? gain_ < 1.0 : gain_ > 0.0); ++i) {
        // The step is 1000 / sample rate, so a full slide takes a millisecond: 48 samples at
        // 48000. A slide cut off by the end of a buffer goes on in the next call.
        gain_ = audible ? std::min(1.0, gain_ + step_) : std::max(0.0, gain_ - step_);
        out[i] += static_cast<float>(gain_) * at(phase_);
        phase_ += increment_;
    }
    if (!audible) {
        // Silent: the next tone starts on the top of the square.
        if (gain_ == 0.0) phase_ = quarterCycle;
        return;
    }
    // At full level.
    std::uint32_t phase = phase_;
    for (; i < n; ++i) {
        out[i] += at(phase);
        phase += increment_;
    }
    phase_ = phase;
}

// --- The player -----------------------------------------------------------------------

MusicPlayer::MusicPlayer(int sampleRate)
    : tables_(sampleRate, amplitude),
      sequencer_(sampleRate),
      voices_{SquareVoice(tables_), SquareVoice(tables_)} {}

void MusicPlayer::changePitch(int hz) {
    SquareVoice& current = voices_[voice_];
    if (current.silent()) {
        current.setFrequency(hz);
    } else if (current.frequency() != hz) {
        SquareVoice& next = voices_[1 - voice_];
        // The new voice takes over the old one's phase, so both are at the same point of the cycle
        // as the fade begins.
        next.setFrequency(hz, current.phase());
        voice_ = 1 - voice_;
    }
}

bool MusicPlayer::idle() const {
    return sequencer_.idle() && voices_[0].silent() && voices_[1].silent();
}

void MusicPlayer::render(float* out, std::size_t frames) {
    std::size_t done = 0;
    while (done < frames) {
        const MusicSpan span = sequencer_.next(static_cast<std::int64_t>(frames - done));
        // A silence leaves the pitch alone, because the last tone still needs its table to fade
        // out.
        if (span.frequency != 0) changePitch(span.frequency);
        const auto count = static_cast<std::size_t>(span.frames);
        // Voices add to what is in the buffer, so it has to be zeroed before they render.
        std::fill(out + done, out + done + count, 0.0f);
        voices_[voice_].render(out + done, count, span.frequency != 0);
        // The other voice is rendered even in steady tones, as it may still be fading out after a
        // change of pitch.
        voices_[1 - voice_].render(out + done, count, false);
        done += count;
    }
    sequencer_.report();
}

}  // namespace zaldor
