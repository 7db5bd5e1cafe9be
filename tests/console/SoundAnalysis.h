#pragma once
// Reading tones back out of rendered samples: where each tone starts and stops, and its
// frequency from the spacing of its rising zero crossings.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

#include "console/MusicPlayer.h"

namespace zaldor::testing {

struct HeardTone {
    std::size_t start = 0;  // first sample above half the level
    std::size_t end = 0;    // one past the last such sample
    double hertz = 0.0;
};

// Samples above `threshold` in magnitude, runs joined across the short dips of the
// square's edges (gaps under `bridge` samples).
inline std::vector<HeardTone> hearTones(const std::vector<float>& samples, int rate,
                                        double threshold, std::size_t bridge = 16) {
    std::vector<HeardTone> tones;
    bool inTone = false;
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(static_cast<double>(samples[i])) <= threshold) continue;
        if (!inTone || i - last > bridge) {
            if (inTone) tones.back().end = last + 1;
            tones.push_back(HeardTone{i, i + 1, 0.0});
            inTone = true;
        }
        last = i;
    }
    if (inTone) tones.back().end = last + 1;

    for (HeardTone& tone : tones) {
        // Rising zero crossings inside the tone, away from its level slides.
        const std::size_t margin = static_cast<std::size_t>(rate) / 500;
        if (tone.end - tone.start < 4 * margin) continue;
        double first = -1.0, lastCrossing = -1.0;
        int crossings = 0;
        for (std::size_t i = tone.start + margin; i + 1 < tone.end - margin; ++i) {
            if (samples[i] < 0.0f && samples[i + 1] >= 0.0f) {
                const double at = static_cast<double>(i) +
                                  samples[i] / static_cast<double>(samples[i] - samples[i + 1]);
                if (first < 0.0) first = at;
                lastCrossing = at;
                ++crossings;
            }
        }
        if (crossings >= 2) tone.hertz = (crossings - 1) * rate / (lastCrossing - first);
    }
    return tones;
}

// In-place radix-2 discrete Fourier transform; the size is a power of two.
inline void fourierTransform(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// The share, in dB, of the signal's energy that lies at `fromHz` and above.
inline double energyAboveDb(const std::vector<float>& samples, int rate, double fromHz) {
    std::size_t n = 1;
    while (n < samples.size()) n <<= 1;
    std::vector<std::complex<double>> spectrum(n);
    for (std::size_t i = 0; i < samples.size(); ++i) spectrum[i] = samples[i];
    fourierTransform(spectrum);
    const double binHz = static_cast<double>(rate) / static_cast<double>(n);
    double total = 0.0, above = 0.0;
    for (std::size_t b = 1; b < n / 2; ++b) {
        const double e = std::norm(spectrum[b]);
        total += e;
        if (static_cast<double>(b) * binHz >= fromHz) above += e;
    }
    return 10.0 * std::log10(above / total);
}

// The magnitudes of the spectrum of `samples` (a power of two of them) under a 4-term
// Blackman-Harris window, whose side lobes lie 92 dB down: a pure tone stays within four
// bins of its own.
inline std::vector<double> windowedSpectrum(const std::vector<float>& samples) {
    const std::size_t n = samples.size();
    std::vector<std::complex<double>> spectrum(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) -
                         0.01168 * std::cos(3 * x);
        spectrum[i] = w * samples[i];
    }
    fourierTransform(spectrum);
    std::vector<double> magnitudes(n / 2);
    for (std::size_t b = 0; b < n / 2; ++b) magnitudes[b] = std::abs(spectrum[b]);
    return magnitudes;
}

// The level of a tone of `hertz` in a windowed spectrum: the highest of the four bins either
// side of it.
inline double toneLevel(const std::vector<double>& magnitudes, double binHz, double hertz) {
    const auto bin = static_cast<std::size_t>(std::lround(hertz / binHz));
    double level = 0.0;
    for (std::size_t b = bin - 4; b <= bin + 4; ++b) level = std::max(level, magnitudes[b]);
    return level;
}

// The level in dB, relative to the fundamental, of the strongest component of a square
// wave of `hertz` that is none of its odd harmonics: from 20 Hz to `toHz`, more than
// eight bins away from every odd multiple of `hertz`. A false tone folded back from
// above half the sample rate, or made by reading a table between its samples, shows here.
inline double strongestFalseToneDb(const std::vector<float>& samples, int rate, double hertz,
                                   double toHz = 20000) {
    const std::vector<double> magnitudes = windowedSpectrum(samples);
    const double binHz = static_cast<double>(rate) / static_cast<double>(samples.size());
    const double fundamental = toneLevel(magnitudes, binHz, hertz);
    double strongest = 1e-300;
    const auto low = static_cast<std::size_t>(std::ceil(20.0 / binHz));
    const auto high = std::min(magnitudes.size(), static_cast<std::size_t>(toHz / binHz));
    for (std::size_t b = low; b < high; ++b) {
        const double cycles = static_cast<double>(b) * binHz / hertz;  // in fundamentals
        const double odd = 2.0 * std::round((cycles - 1.0) / 2.0) + 1.0;  // the nearest odd one
        if (std::fabs(cycles - odd) * hertz / binHz > 8.0) strongest = std::max(strongest, magnitudes[b]);
    }
    return 20.0 * std::log10(strongest / fundamental);
}

// `n` samples of the player's tone of `hertz`, from past the slide of its level on.
inline std::vector<float> steadyTone(int rate, int hertz, std::size_t n) {
    MusicQueue queue;
    MusicPlayer player(rate);
    player.attach(queue);
    queue.tryPush({hertz, 1 << 20});
    queue.start();
    std::vector<float> samples(4096);
    player.render(samples.data(), samples.size());
    samples.resize(n);
    player.render(samples.data(), n);
    return samples;
}

// The samples that `ticks` player ticks last at `rate`.
inline double ticksToSamples(double ticks, int rate) { return ticks * 2048.0 * rate / 1193180.0; }

}  // namespace zaldor::testing
