/*
 * Runs the program without a screen on a script of timed keys and gathers its output, sounds and
 * way of ending. The keys become a schedule for HeadlessPlatform, whose callbacks record the
 * screen before each key and each sound line while the program runs under a watchdog. Exceptions
 * that end the program are turned into a status, and the final screen and the files are written
 * after that.
 */
#include "tools/replay/Replay.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "console/HeadlessPlatform.h"
#include "frontend/Program.h"

namespace zaldor {

namespace {

std::string numbered(const std::string& dir, std::size_t n) {
    char name[32];
    // Padded to four digits so that names sort in key order: 7 gives "/0007.png". From 10000 on
    // the number simply grows longer.
    std::snprintf(name, sizeof name, "/%04zu.png", n);
    return dir + name;
}

// Ends the process with status 4 when the program neither waits nor ends for too long.
class Watchdog {
public:
    // With a limit of zero or less no thread is started, and the destructor then finds nothing to
    // join.
    Watchdog(const HeadlessPlatform& platform, double seconds) : platform_(platform) {
        if (seconds <= 0) return;
        const auto limit = std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9));
        thread_ = std::thread([this, limit] {
            std::unique_lock lock(mutex_);
            while (!done_) {
                stop_.wait_for(lock, std::chrono::milliseconds(100));
                // Checked again after the wait, so that a program which has just ended is not
                // taken for one that hangs.
                if (done_) break;
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                const auto last = std::chrono::nanoseconds(platform_.heartbeat().load());
                if (now - last > limit) {
                    // _Exit runs no destructors, so the shell session has to be ended by hand
                    // first.
                    platform_.endShellSession();
                    std::fputs("zaldor-replay: the program neither waits for input nor ends\n", stderr);
                    std::fflush(stderr);
                    std::_Exit(4);
                }
            }
        });
    }
    ~Watchdog() {
        {
            // The lock is released before the join: the thread needs the mutex to wake from its
            // wait, and holding it here would block both for good.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        stop_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    const HeadlessPlatform& platform_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace

ReplayResult runReplay(const std::vector<ScriptKey>& keys, const ReplayOptions& options,
                       const ProgramEntry& entry) {
    std::vector<ScheduledKey> schedule;
    schedule.reserve(keys.size());
    // One entry per key in the same order, so an index into the schedule also fits keys. Waits go
    // from seconds to whole nanoseconds: 0.25 becomes 250000000.
    for (const ScriptKey& key : keys)
        schedule.push_back(ScheduledKey{key.key, key.modifier,
                                        static_cast<Nanos>(std::llround(key.waitBefore * 1e9))});

    ReplayResult result;
    HeadlessPlatform platform(std::move(schedule));
    Console console(platform);

    auto dump = [&](const std::string& header, const ScreenModel& screen) {
        result.output += header + "\n";
        result.output += screenText(screen);
        if (options.colours) {
            result.output += "--- colours\n";
            result.output += screenColours(screen);
        }
    };
    // The index counts from 0 but labels and file names from 1, so the picture before the first
    // key is 0001.png.
    platform.onBeforeKey([&](std::size_t index, const ScreenModel& screen) {
        if (options.textEach)
            dump("--- key " + std::to_string(index + 1) + ": " + keys[index].line, screen);
        if (!options.pngEach.empty()) writePng(screen, numbered(options.pngEach, index + 1));
    });
    platform.onSound([&](const std::string& line) { result.soundLog.push_back(line); });

    {
        // The watchdog covers the program and the end of its music, but is gone before the final
        // screen and files are written.
        Watchdog watchdog(platform, options.watchdogSeconds);
        try {
            if (entry)
                entry(console);
            else
                runProgram(console, ProgramStart{options.skipTitle});
            result.status = 0;
        } catch (const ProgramExit& exit) {
            result.status = exit.status;
        } catch (const InputExhausted&) {
            // The script ran out while the program still wanted a key. This is a result of its
            // own, and waiting selects the closing header below.
            result.status = 3;
            result.waiting = true;
        } catch (const ConsoleError& error) {
            result.status = 70;
            result.error = error.what();
        }
        // Placed after the handlers so that it runs for each ending they catch, and before the
        // sound log is written out.
        platform.finishMusic();
    }

    if (options.text || options.textEach)
        dump(result.waiting ? std::string("--- end: waiting for input")
                            : "--- end: exit " + std::to_string(result.status),
             console.screen());
    if (!options.png.empty()) writePng(console.screen(), options.png);
    if (!options.sound.empty()) {
        // The deleter is not called for a null pointer, so a failed open throws below without
        // reaching fclose.
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(options.sound.c_str(), "w"), &std::fclose);
        if (!file) throw std::runtime_error("cannot write " + options.sound);
        for (const std::string& line : result.soundLog) std::fprintf(file.get(), "%s\n", line.c_str());
    }
    return result;
}

ReplayResult runReplay(std::string_view script, const ReplayOptions& options,
                       const ProgramEntry& entry) {
    // The parsed keys are a temporary that lives until the call returns, long enough for the
    // callbacks that refer to them.
    return runReplay(parseScript(script), options, entry);
}

}  // namespace zaldor
