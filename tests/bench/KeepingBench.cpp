// Keeping a game at the end of the walkthrough (its last command line, before the castle):
// the saved game's size, and what a restore (F3) and an undo (F4) add to the run that
// reaches that command line, on the headless console behind the keeping.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "apps/replay/Replay.h"
#include "game/Keeping.h"
#include "game/Program.h"
#include "platforms/headless/HeadlessPlatform.h"

namespace zaldor {
namespace {

// The walkthrough to its last command line, then `more`.
std::string walkthroughTo(const std::string& more) {
    std::ifstream in(ZALDOR_SOURCE_DIR "/tests/data/walkthrough.keys");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.substr(0, all.find("# step: into the castle")) + more;
}

class Folder {
public:
    Folder() {
        char name[] = "/tmp/zaldor-bench-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

// The program from the title with a keeper, until the keys run out: the real seconds from
// the last key's press to there.
double playKept(const std::vector<ScheduledKey>& keys, const std::string& folder) {
    using Clock = std::chrono::steady_clock;
    HeadlessPlatform front(keys);
    Clock::time_point lastKey = Clock::now();
    front.onBeforeKey([&](std::size_t, const ScreenModel&) { lastKey = Clock::now(); });
    FileStore store(folder);
    Keeping keeping(front, store);
    Console console(keeping.platform());
    keeping.watch(console);
    runToEnd([&] {
        try {
            runProgram(console, ProgramStart{false, "cs", &keeping, false});
        } catch (const InputExhausted&) {
        }
    });
    return std::chrono::duration<double>(Clock::now() - lastKey).count();
}

std::vector<ScheduledKey> scheduled(const std::string& script) {
    std::vector<ScheduledKey> keys;
    for (const ScriptKey& key : parseScript(script)) keys.push_back({key.key, key.modifier, 0, false});
    return keys;
}

void run(benchmark::State& state, const std::string& more) {
    Folder folder;
    playKept(scheduled(walkthroughTo("key F2\n")), folder.path);  // the save that F3 restores
    std::ifstream saved(folder.path + "/save.txt", std::ios::ate | std::ios::binary);
    state.counters["save_bytes"] = static_cast<double>(saved.tellg());
    const std::vector<ScheduledKey> keys = scheduled(walkthroughTo(more));
    double afterLastKey = 0;
    for (auto _ : state) afterLastKey += playKept(keys, folder.path);
    state.counters["last_key_ms"] = 1e3 * afterLastKey / static_cast<double>(state.iterations());
}

// The walkthrough to its last command line, each command line kept for continuing (the last
// key: the Enter of the command before, and one turn).
void BM_WalkthroughKept(benchmark::State& state) { run(state, ""); }
// The same, then F3: the save checked and played again.
void BM_WalkthroughThenRestore(benchmark::State& state) { run(state, "key F3\n"); }
// The same, then F4: all but the last command played again.
void BM_WalkthroughThenUndo(benchmark::State& state) { run(state, "key F4\n"); }
BENCHMARK(BM_WalkthroughKept)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkthroughThenRestore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkthroughThenUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zaldor
