// The music player: what one audio callback of 1024 samples costs at every pitch, and how
// far below the fundamental the strongest false tone lies.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <time.h>
#include <vector>

#include "console/MusicPlayer.h"
#include "tests/console/SoundAnalysis.h"

namespace zaldor {
namespace {

constexpr int rate = 48000;
constexpr std::size_t block = 1024;

// The CPU time that this thread has used, in seconds.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One callback's worth of samples of a tone that lasts far longer than the run, for every
// note from C of octave 0 to B of octave 6. "core_percent" is the share of one core that the
// callback takes in real time (1024 samples every 21.3 ms at 48 kHz), by the thread's CPU
// clock.
void BM_ToneBlock(benchmark::State& state) {
    const auto index = static_cast<int>(state.range(0));
    const char note = "CDEFGAB"[index % 7];
    const int octave = index / 7;
    const int hertz = noteFrequency(note, octave);
    MusicQueue queue;
    MusicPlayer player(rate);
    player.attach(queue);
    queue.tryPush({hertz, 1 << 30});
    queue.start();
    std::vector<float> out(block);
    const double start = threadSeconds();
    for (auto _ : state) {
        player.render(out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
    const double spent = threadSeconds() - start;
    state.SetLabel(std::string(1, note) + std::to_string(octave) + " " + std::to_string(hertz) + " Hz");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
    const double secondsOfSound = static_cast<double>(state.iterations() * block) / rate;
    state.counters["core_percent"] = 100.0 * spent / secondsOfSound;
}
BENCHMARK(BM_ToneBlock)->DenseRange(0, 48);

// The player with nothing to play.
void BM_IdleBlock(benchmark::State& state) {
    MusicQueue queue;
    MusicPlayer player(rate);
    player.attach(queue);
    std::vector<float> out(block);
    for (auto _ : state) {
        player.render(out.data(), block);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_IdleBlock);

// Making a player: its wavetables are computed then, before any sound.
void BM_MakePlayer(benchmark::State& state) {
    for (auto _ : state) {
        MusicPlayer player(rate);
        benchmark::DoNotOptimize(&player);
    }
}
BENCHMARK(BM_MakePlayer)->Unit(benchmark::kMillisecond);

// --- False tones ---------------------------------------------------------------------

// The same note as a plain square, switching between two levels, for comparison.
std::vector<float> plainSquare(double hertz, std::size_t n) {
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double phase = std::fmod(static_cast<double>(i) * hertz / rate, 1.0);
        out[i] = phase < 0.5 ? 0.3f : -0.3f;
    }
    return out;
}

// The level in dB, relative to the fundamental, of the strongest component between
// 20 Hz and just below the fundamental, under a 4-term Blackman-Harris window (side lobes
// at -92 dB).
double strongestAliasBelow(const std::vector<float>& samples, double hertz) {
    const std::vector<double> magnitudes = testing::windowedSpectrum(samples);
    const double binHz = static_cast<double>(rate) / static_cast<double>(samples.size());
    const auto fundamentalBin = static_cast<std::size_t>(std::lround(hertz / binHz));
    double strongest = 1e-300;
    const auto low = static_cast<std::size_t>(std::ceil(20.0 / binHz));
    for (std::size_t b = low; b + 8 < fundamentalBin; ++b) strongest = std::max(strongest, magnitudes[b]);
    return 20.0 * std::log10(strongest / testing::toneLevel(magnitudes, binHz, hertz));
}

void BM_AliasBelowFundamental(benchmark::State& state) {
    const int hertz = noteFrequency('C', 6);
    constexpr std::size_t n = 1 << 15;
    double alias = 0.0, plain = 0.0;
    for (auto _ : state) {
        alias = strongestAliasBelow(testing::steadyTone(rate, hertz, n), hertz);
        plain = strongestAliasBelow(plainSquare(hertz, n), hertz);
        benchmark::DoNotOptimize(alias);
    }
    state.counters["alias_dB"] = alias;
    state.counters["plain_square_alias_dB"] = plain;
}
BENCHMARK(BM_AliasBelowFundamental)->Iterations(3)->Unit(benchmark::kMillisecond);

// Every note's strongest false tone anywhere in the audible band, not only below the
// fundamental.
void BM_StrongestFalseTone(benchmark::State& state) {
    const auto index = static_cast<int>(state.range(0));
    const char note = "CDEFGAB"[index % 7];
    const int hertz = noteFrequency(note, index / 7);
    double falseTone = 0.0;
    for (auto _ : state)
        falseTone = testing::strongestFalseToneDb(testing::steadyTone(rate, hertz, 1 << 15), rate, hertz);
    state.SetLabel(std::string(1, note) + std::to_string(index / 7) + " " + std::to_string(hertz) + " Hz");
    state.counters["false_tone_dB"] = falseTone;
}
BENCHMARK(BM_StrongestFalseTone)->DenseRange(0, 48)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zaldor
