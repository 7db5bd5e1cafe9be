/*
 * Plays a script of keys on the headless platform and gathers the outcome: status, printed
 * screens, sound log and error text. A schedule hands the platform one key at a time, while
 * callbacks print or save the screen before a key and take the sound lines. A second thread
 * watches the platform's heartbeat and ends the process when it stands still too long. The final
 * screen is printed and saved once the program has ended and the watchdog has stopped. The
 * overloads for key lists and script text build a Script and go through the same run.
 */
#include "apps/replay/Replay.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "console/ScreenText.h"
#include "platforms/headless/HeadlessPlatform.h"
#include "game/Program.h"

namespace zaldor {

namespace {

// Number 7 gives DIR/0007.png; above 9999 the name just grows longer, for which the buffer has
// room.
std::string numbered(const std::string& dir, std::size_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "/%04zu.png", n);
    return dir + name;
}

// Ends the process with status 4 when the program neither waits nor ends for too long.
class Watchdog {
public:
    Watchdog(const HeadlessPlatform& platform, double seconds) : platform_(platform) {
        // Without a positive limit no thread is started and nothing is watched.
        if (seconds <= 0) return;
        const auto limit = std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9));
        thread_ = std::thread([this, limit] {
            std::unique_lock lock(mutex_);
            while (!done_) {
                // The wait gives up the mutex while it sleeps, which lets the destructor set
                // done_. Waking every 100 ms or so, the thread sees a hang about that much late at
                // worst.
                stop_.wait_for(lock, std::chrono::milliseconds(100));
                if (done_) break;
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                // The count is compared with the steady clock, so the heartbeat has to be
                // nanoseconds of that same clock.
                const auto last = std::chrono::nanoseconds(platform_.heartbeat().load());
                if (now - last > limit) {
                    // _Exit runs no destructors and flushes no streams, so the session is ended
                    // and the message flushed by hand before it.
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
            // The lock ends with this block, before the join: the thread needs the mutex to come
            // out of its wait, and joining while holding it would block both for good.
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

// The keys of a script, taken line by line.
class ScriptKeys : public KeySchedule {
public:
    explicit ScriptKeys(const Script& script) : lines_(script.lines) {}

    // Looks at the current key without moving on, so it gives the same key until take() is called.
    std::optional<ScheduledKey> next() const override {
        if (line_ >= lines_.size()) return std::nullopt;
        const ScriptLine& line = lines_[line_];
        ScheduledKey key;
        key.key = line.keyAt(index_);
        // A modifier counts only on a line that types no text.
        key.modifier = line.typed().empty() && line.modifier;
        // The wait belongs to the line, so only its first key carries it: a line typing five
        // characters waits once, not five times.
        if (index_ == 0) {
            key.waitBefore = static_cast<Nanos>(std::llround(line.waitBefore * 1e9));
            key.atTime = line.atTime;
        }
        return key;
    }
    // To be called only while next() gives a key, since past the last line there is no line to
    // count in.
    void take() override {
        if (++index_ >= lines_[line_].keyCount()) {
            ++line_;
            index_ = 0;
        }
    }
    // The line of the key that `next` gives.
    const ScriptLine& line() const { return lines_[line_]; }

private:
    // A reference, not a copy: the script must outlive the schedule.
    const std::deque<ScriptLine>& lines_;
    std::size_t line_ = 0;
    std::size_t index_ = 0;
};

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

}  // namespace

OutputError OutputError::writing(const std::string& path) {
    // Taken first, because building the message may itself change errno.
    const int error = errno;
    return OutputError("cannot write " + printable(path, 200) +
                       (error ? std::string(": ") + std::strerror(error) : std::string()));
}

ReplayResult runReplay(const Script& script, const ReplayOptions& options,
                       const ProgramEntry& entry) {
    ReplayResult result;
    // The platform draws on the schedule and the console on the platform, so they are made in this
    // order and destroyed in the reverse one.
    ScriptKeys schedule(script);
    HeadlessPlatform platform(schedule);
    Console console(platform);

    auto print = [&](std::string_view text) {
        if (options.print)
            options.print(text);
        else
            result.output += text;
    };
    auto dump = [&](std::string_view header, const ScreenModel& screen) {
        print(header);
        print("\n");
        print(options.lines ? joinLines(readScreenText(screen)) : screenText(screen));
        if (options.colours) {
            print("--- colours\n");
            print(screenColours(screen));
        }
    };
    // The first key has index 0: it is printed as key 1 and saved as 0001.png, but
    // options.beforeKey is given the 0.
    platform.onBeforeKey([&](std::size_t index, const ScreenModel& screen) {
        if (options.textEach)
            dump("--- key " + std::to_string(index + 1) + ": " + std::string(schedule.line().shown()), screen);
        if (!options.pngEach.empty()) writePng(screen, numbered(options.pngEach, index + 1));
        if (options.beforeKey) options.beforeKey(index, screen);
    });

    File sound(nullptr, &std::fclose);
    if (!options.sound.empty()) {
        sound.reset(std::fopen(options.sound.c_str(), "w"));
        if (!sound) throw OutputError::writing(options.sound);
        platform.onSound([&](const std::string& line) {
            std::fputs(line.c_str(), sound.get());
            std::fputc('\n', sound.get());
        });
    } else if (options.keepSound) {
        platform.onSound([&](const std::string& line) { result.soundLog.push_back(line); });
    }

    {
        // The watchdog lives only in this block, so printing and saving the final screen does not
        // count against its limit.
        Watchdog watchdog(platform, options.watchdogSeconds);
        // A file that cannot be written is the tool's fault, not the program's: it goes on
        // past the program's end.
        std::exception_ptr outputError;
        const ProgramEnd end = runToEnd([&] {
            try {
                if (entry)
                    entry(console);
                else
                    runProgram(console, ProgramStart{options.skipTitle, options.language});
            } catch (const InputExhausted&) {
                // Running out of keys is a normal end here: it is caught before runToEnd sees it,
                // and the status below becomes 3 whatever runToEnd returns.
                result.waiting = true;
            } catch (const OutputError&) {
                outputError = std::current_exception();
            }
        });
        if (outputError) std::rethrow_exception(outputError);
        result.status = result.waiting ? 3 : end.status;
        result.error = end.error.value_or("");
        platform.finishMusic();
    }

    if (options.text || options.textEach || options.lines)
        dump(result.waiting ? std::string("--- end: waiting for input")
                            : "--- end: exit " + std::to_string(result.status),
             console.screen());
    if (!options.png.empty()) writePng(console.screen(), options.png);
    // The sound callback ignores the results of its writes; ferror still remembers a failed one,
    // and the flush brings out what was buffered.
    if (sound && (std::fflush(sound.get()) != 0 || std::ferror(sound.get())))
        throw OutputError::writing(options.sound);
    return result;
}

ReplayResult runReplay(const std::vector<ScriptKey>& keys, const ReplayOptions& options,
                       const ProgramEntry& entry) {
    // The temporary Script lives until the call returns, as long as the schedule refers to it.
    return runReplay(Script::of(keys), options, entry);
}

ReplayResult runReplay(std::string_view script, const ReplayOptions& options,
                       const ProgramEntry& entry) {
    return runReplay(readScript(script), options, entry);
}

}  // namespace zaldor
