// Drawing costs of the screen model: a whole-screen flood fill against the box fill of the
// same pixels, and the background and panels that the play screen draws every turn.

#include <benchmark/benchmark.h>

#include <chrono>

#include "console/ScreenModel.h"

namespace zaldor {
namespace {

ScreenModel screenIn(ScreenMode mode) {
    ScreenModel s;
    s.setScreenMode(mode);
    return s;
}

// Nanoseconds per whole-screen fillBox, for the ratio counters below.
double fillBoxNanos(ScreenModel& s) {
    constexpr int runs = 400;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        s.fillBox(0, 0, 639, 479, 1 + (i & 1));
        benchmark::DoNotOptimize(s.pixels().data());
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}

void BM_FillBoxWholeScreen(benchmark::State& state) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    int colour = 1;
    for (auto _ : state) {
        s.fillBox(0, 0, 639, 479, colour);
        colour = 3 - colour;
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FillBoxWholeScreen);

// The program's fills: the paint colour is the border colour. Alternating the colour makes
// every run fill the whole screen.
void BM_FloodFillWholeScreen(benchmark::State& state) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    int colour = 1;
    double spent = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.floodFill(320, 240, colour, colour);
        spent += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        colour = 3 - colour;
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    state.counters["ratioToFillBox"] = spent / static_cast<double>(state.iterations()) / fillBoxNanos(s);
}
BENCHMARK(BM_FloodFillWholeScreen);

// A border colour other than the paint colour needs the marks of the pixels done.
void BM_FloodFillWholeScreenOtherBorder(benchmark::State& state) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    double spent = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.floodFill(320, 240, 2, 5);
        spent += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
    state.counters["ratioToFillBox"] = spent / static_cast<double>(state.iterations()) / fillBoxNanos(s);
}
BENCHMARK(BM_FloodFillWholeScreenOtherBorder);

// Fills from (1, 240) against the border colour 7, in colours 1 and 2 in turn so that every
// run fills the same area anew; the counter is its time over a whole-screen fillBox's.
void timeRaggedFill(benchmark::State& state, ScreenModel& s) {
    int colour = 1;
    double spent = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.floodFill(1, 240, colour, 7);
        spent += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        colour = 3 - colour;
        benchmark::DoNotOptimize(s.pixels().data());
    }
    state.counters["ratioToFillBox"] = spent / static_cast<double>(state.iterations()) / fillBoxNanos(s);
}

// A fill of a ragged area: a comb of vertical teeth, so that every row splits into many runs.
void drawComb(ScreenModel& s) {
    for (int x = 4; x < 640; x += 4) s.drawLine(x, x % 8 ? 0 : 8, x, x % 8 ? 471 : 479, 7);
}

void BM_FloodFillComb(benchmark::State& state) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    drawComb(s);
    timeRaggedFill(state, s);
}
BENCHMARK(BM_FloodFillComb);

// The comb with a dot of the border colour in the middle of one tooth in each row: the same
// runs but for one, and no two rows alike.
void BM_FloodFillSpeckledComb(benchmark::State& state) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x480);
    drawComb(s);
    for (int y = 0; y < 480; ++y) s.plot(4 * (y % 159) + 6, y, 7);
    timeRaggedFill(state, s);
}
BENCHMARK(BM_FloodFillSpeckledComb);

// The play screen's background and its panels with their shadows, every turn.
void BM_PlayScreenBoxes(benchmark::State& state) {
    ScreenModel s = screenIn(ScreenMode::Graphics640x350);
    for (auto _ : state) {
        s.fillBox(0, 0, 600, 340, 15);
        s.fillBox(30, 20, 590, 330, 8);
        s.fillBox(20, 10, 580, 320, 0);
        s.fillBox(40, 30, 600, 340, 8);
        s.fillBox(30, 20, 590, 330, 0);
        s.fillBox(25, 15, 585, 325, 8);
        s.fillBox(15, 5, 575, 315, 0);
        benchmark::DoNotOptimize(s.pixels().data());
    }
}
BENCHMARK(BM_PlayScreenBoxes);

}  // namespace
}  // namespace zaldor
