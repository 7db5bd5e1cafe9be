#pragma once
// The music player as a sample source: a MusicSequencer takes the records of a MusicQueue
// in order, each lasting its ticks to the sample, and they are rendered as a band-limited
// square wave into a float buffer. Pure C++: any front end's audio thread (an audio
// device's callback, a browser's audio worklet) calls render(); nothing in it allocates,
// and it holds the queue's lock only to take one record or to report its progress.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/Music.h"
#include "console/MusicSequencer.h"

namespace zaldor {

// One cycle of a square wave made of its first odd harmonics, for a set of harmonic counts
// a quarter of an octave apart, so that every pitch finds a table whose harmonics all lie
// below the audible limit and well below half the sample rate: high notes do not fold
// back into false tones, and a tone costs the same whatever its pitch.
class SquareTables {
public:
    static constexpr unsigned sizeBits = 11;
    static constexpr std::size_t size = std::size_t{1} << sizeBits;  // samples per cycle
    static constexpr std::size_t maxHarmonics = 160;  // enough for every note from 62.5 Hz up
    static constexpr double harmonicLimitHz = 20000;

    // `amplitude`: half the height of the square (the harmonics ring a little above it).
    SquareTables(int sampleRate, double amplitude);

    // The table for a tone of `hz`, `size` + 1 samples (the first repeated at the end); null
    // when even the fundamental would pass half the sample rate.
    const float* forFrequency(int hz) const;
    // The odd harmonics that forFrequency(hz) sums (0 for none).
    std::size_t harmonicsFor(int hz) const;
    int sampleRate() const { return rate_; }

private:
    std::size_t tableFor(int hz) const;

    int rate_;
    std::vector<std::size_t> counts_;  // the harmonic count of each table, rising
    std::vector<float> samples_;
};

// A square voice reading a table, its level sliding over a millisecond when the wave starts
// or stops, so that neither clicks; the slide starts at the sample where the tone starts
// or stops and is the same both ways, which keeps every tone's length to the sample.
class SquareVoice {
public:
    // A quarter of a cycle: the middle of the square's top, away from an edge.
    static constexpr std::uint32_t quarterCycle = 1u << 30;

    explicit SquareVoice(const SquareTables& tables);

    // A new pitch, keeping the phase; `phase` (in 2^-32 cycles) sets it as well.
    void setFrequency(int hz);
    void setFrequency(int hz, std::uint32_t phase);
    // Adds n samples to `out`, the level sliding towards full when `sounding`, else
    // towards 0. A silent voice adds nothing.
    void render(float* out, std::size_t n, bool sounding);

    bool silent() const { return gain_ == 0.0; }
    int frequency() const { return hz_; }
    std::uint32_t phase() const { return phase_; }

private:
    const SquareTables* tables_;
    const float* table_ = nullptr;
    double step_;  // level change per sample
    int hz_ = 0;
    std::uint32_t phase_ = quarterCycle;
    std::uint32_t increment_ = 0;
    double gain_ = 0.0;
};

class MusicPlayer {
public:
    static constexpr double amplitude = 0.3;  // peak about -9 dBFS with the harmonics' ringing
    static constexpr int beepHz = MusicSequencer::beepHz;
    static constexpr int beepMilliseconds = MusicSequencer::beepMilliseconds;

    explicit MusicPlayer(int sampleRate);
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The queue to play from (any thread; it stays attached).
    void attach(MusicQueue& queue) { sequencer_.attach(queue); }
    // A warning tone of its own, before any record that follows (any thread).
    void requestBeep() { sequencer_.requestBeep(); }

    // Renders the next `frames` mono samples in -1 to 1 (the audio thread).
    void render(float* out, std::size_t frames);
    // Nothing sounds or will until the program starts the queue or asks for a beep (the
    // audio thread): the output may sleep.
    bool idle() const;

    int sampleRate() const { return tables_.sampleRate(); }

private:
    // The next tone: a silent voice simply takes the pitch; a sounding one fades out at
    // its own pitch while the other voice fades in at the new one, from the same phase.
    void changePitch(int hz);

    SquareTables tables_;
    MusicSequencer sequencer_;
    SquareVoice voices_[2];
    std::size_t voice_ = 0;  // the voice of the current tone
};

}  // namespace zaldor
