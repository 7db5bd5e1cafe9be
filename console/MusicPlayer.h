#pragma once
// The music player as a sample source: it takes the records of a MusicQueue in order and
// renders them as a band-limited square wave, each record lasting its ticks to the sample.
// An audio callback (or a silent timer) calls render(); nothing in it allocates, and it
// holds the queue's lock only to take one record or to report its progress.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "console/Music.h"

namespace zaldor {

// A square wave made of its odd harmonics below the audible limit and well below half the
// sample rate, so that high notes do not fold back into false tones. The level slides
// over a millisecond when the wave starts or stops, so that neither clicks; the slide
// starts at the sample where the tone starts or stops and is the same both ways, which
// keeps every tone's length to the sample.
class SquareVoice {
public:
    static constexpr std::size_t maxHarmonics = 512;  // odd harmonics summed at most
    static constexpr double harmonicLimitHz = 20000;

    // `amplitude`: half the height of the square (the harmonics ring a little above it).
    SquareVoice(int sampleRate, double amplitude);

    // A new pitch, keeping the phase; `phase` in cycles sets it as well.
    void setFrequency(int hz);
    void setFrequency(int hz, double phase);
    // Adds n samples to `out`, the level sliding towards full when `sounding`, else
    // towards 0. A silent voice adds nothing.
    void render(float* out, std::size_t n, bool sounding);

    bool silent() const { return gain_ == 0.0; }
    int frequency() const { return hz_; }
    double phase() const { return phase_; }

private:
    double sample() const;

    int rate_;
    double scale_;
    double step_;  // level change per sample
    std::array<double, maxHarmonics> inverse_{};  // 1 / (2k + 1)
    int hz_ = 0;
    double phase_ = 0.25;  // cycles; a quarter is the middle of the square's top
    double increment_ = 0.0;
    std::size_t harmonics_ = 0;
    double gain_ = 0.0;
};

class MusicPlayer {
public:
    static constexpr double amplitude = 0.3;  // peak about -9 dBFS with the harmonics' ringing
    static constexpr int beepHz = 800;
    static constexpr int beepMilliseconds = 250;

    explicit MusicPlayer(int sampleRate);

    // The queue to play from (any thread; it stays attached).
    void attach(MusicQueue& queue) { queue_.store(&queue, std::memory_order_release); }
    // A warning tone of its own, before any record that follows (any thread).
    void requestBeep() { beepRequests_.fetch_add(1, std::memory_order_acq_rel); }

    // Renders the next `frames` mono samples in -1 to 1 (the audio thread).
    void render(float* out, std::size_t frames);

    int sampleRate() const { return rate_; }
    // The samples of a record of `ticks` ticks: each record is rounded to the nearest
    // sample and the remainder carried to the next, so that record k of a tune starts at
    // the sample nearest to its exact time.
    std::int64_t samplesFor(int ticks);
    // The ticks that `samples` samples still take, rounded up.
    int ticksFor(std::int64_t samples) const;

private:
    void nextRecord(MusicQueue& queue);
    void drop();
    // The next tone: a silent voice simply takes the pitch; a sounding one fades out at
    // its own pitch while the other voice fades in at the new one, from the same phase.
    void changePitch(int hz);

    int rate_;
    std::array<SquareVoice, 2> voices_;
    std::size_t voice_ = 0;  // the voice of the current tone
    std::atomic<MusicQueue*> queue_{nullptr};
    std::atomic<std::uint32_t> beepRequests_{0};

    // The audio thread's own state.
    std::uint64_t epoch_ = 0;
    bool hasRecord_ = false;
    MusicEntry record_;
    std::int64_t left_ = 0;   // samples of the current record still to render
    std::int64_t carry_ = 0;  // in 1 / 1 193 180 of a sample: the rounding of the records so far
    std::uint32_t beepsSeen_ = 0;
    std::int64_t beepLeft_ = 0;
    bool beeping_ = false;
};

}  // namespace zaldor
