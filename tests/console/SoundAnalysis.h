#pragma once
// Reading tones back out of rendered samples: where each tone starts and stops, and its
// frequency from the spacing of its rising zero crossings.

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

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

// The samples that `ticks` player ticks last at `rate`.
inline double ticksToSamples(double ticks, int rate) { return ticks * 2048.0 * rate / 1193180.0; }

}  // namespace zaldor::testing
