// A thousand turns of the game on the headless console: walking between the cottage and
// the signpost, with a message box in every other turn, every turn a full play screen.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/GameState.h"
#include "engine/Runner.h"
#include "apps/replay/Replay.h"

namespace zaldor {
namespace {

constexpr int turns = 1000;

std::string thousandTurns() {
    std::string script;
    const char* const round[] = {
        "line v\n",                    // to the signpost
        "line pre ceduli\nkey Enter\n", // its sign
        "line z\n",                    // back to the cottage
        "line ote dvere\nkey Enter\n",  // its locked door
    };
    for (int turn = 0; turn < turns; ++turn) script += round[turn % 4];
    return script;
}

void BM_ThousandTurnsHeadless(benchmark::State& state) {
    const std::vector<ScriptKey> keys = parseScript(thousandTurns());
    ReplayOptions options;
    for (auto _ : state) {
        GameState game;
        const ReplayResult result =
            runReplay(keys, options, [&game](Console& console) { newGame(console, game); });
        if (result.status != 3) state.SkipWithError("the replay did not run to its end");
        benchmark::DoNotOptimize(result.status);
    }
    state.SetItemsProcessed(state.iterations() * turns);
}
BENCHMARK(BM_ThousandTurnsHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zaldor
