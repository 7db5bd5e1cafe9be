// The music player: what one audio callback of 1024 samples costs, and how far below the
// fundamental the strongest false tone of a high note lies.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "console/MusicPlayer.h"
#include "tests/console/SoundAnalysis.h"

namespace zaldor {
namespace {

constexpr int rate = 48000;
constexpr std::size_t block = 1024;

// One callback's worth of samples of a tone that lasts far longer than the run.
void BM_CallbackBlock(benchmark::State& state) {
    const auto hertz = static_cast<int>(state.range(0));
    MusicQueue queue;
    MusicPlayer player(rate);
    player.attach(queue);
    queue.tryPush({hertz, 1 << 30});
    queue.start();
    std::vector<float> out(block);
    for (auto _ : state) {
        player.render(out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
// C of octave 0 (the most harmonics), C 3 and C 4 (the title's), C 6, and the idle player.
BENCHMARK(BM_CallbackBlock)->Arg(65)->Arg(523)->Arg(1047)->Arg(4186)->Arg(0);

// --- The strongest false tone below the fundamental --------------------------------

// The level in dB, relative to the fundamental, of the strongest component between
// 20 Hz and just below the fundamental, under a 4-term Blackman-Harris window (side lobes
// at -92 dB).
double strongestAliasBelow(const std::vector<float>& samples, double hertz) {
    const std::size_t n = samples.size();
    std::vector<std::complex<double>> spectrum(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        spectrum[i] = w * samples[i];
    }
    testing::fourierTransform(spectrum);
    const double binHz = static_cast<double>(rate) / static_cast<double>(n);
    const auto fundamentalBin = static_cast<std::size_t>(std::lround(hertz / binHz));
    double fundamental = 0.0;
    for (std::size_t b = fundamentalBin - 4; b <= fundamentalBin + 4; ++b)
        fundamental = std::max(fundamental, std::abs(spectrum[b]));
    double strongest = 1e-300;
    const auto low = static_cast<std::size_t>(std::ceil(20.0 / binHz));
    for (std::size_t b = low; b + 8 < fundamentalBin; ++b) strongest = std::max(strongest, std::abs(spectrum[b]));
    return 20.0 * std::log10(strongest / fundamental);
}

// The same note as a plain square, switching between two levels, for comparison.
std::vector<float> plainSquare(double hertz, std::size_t n) {
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double phase = std::fmod(static_cast<double>(i) * hertz / rate, 1.0);
        out[i] = phase < 0.5 ? 0.3f : -0.3f;
    }
    return out;
}

void BM_AliasBelowFundamental(benchmark::State& state) {
    const int hertz = noteFrequency('C', 6);
    constexpr std::size_t n = 1 << 15;
    double alias = 0.0, plain = 0.0;
    for (auto _ : state) {
        MusicQueue queue;
        MusicPlayer player(rate);
        player.attach(queue);
        queue.tryPush({hertz, 1 << 20});
        queue.start();
        std::vector<float> settle(4096);
        player.render(settle.data(), settle.size());  // past the level's slide
        std::vector<float> samples(n);
        player.render(samples.data(), n);
        alias = strongestAliasBelow(samples, hertz);
        plain = strongestAliasBelow(plainSquare(hertz, n), hertz);
        benchmark::DoNotOptimize(alias);
    }
    state.counters["alias_dB"] = alias;
    state.counters["plain_square_alias_dB"] = plain;
}
BENCHMARK(BM_AliasBelowFundamental)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zaldor
