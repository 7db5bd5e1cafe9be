#pragma once
// Music strings: the settings that last the whole run, the records a note becomes, and
// the bounded queue between the string reader and the player.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "console/ScreenModel.h"

namespace zaldor {

struct MusicState {
    int tempo = 120;      // quarter notes per minute
    int octave = 4;       // 0 to 6
    int noteLength = 4;   // a note lasts 1/noteLength of a whole note
    bool background = false;
};

// A tone (frequency in hertz) or a silence (frequency 0), lasting `ticks` player ticks
// of 2048 / 1 193 180 s.
struct MusicEntry {
    int frequency = 0;
    int ticks = 0;
    bool isSilence() const { return frequency == 0; }
    bool operator==(const MusicEntry&) const = default;
};

inline constexpr double musicTickSeconds = 2048.0 / 1193180.0;

// Reads a music string: settings change `state` at once, each note appends its records to
// `out`. A malformed string throws ConsoleError naming the string and the position.
void readMusic(std::string_view text, MusicState& state, std::vector<MusicEntry>& out);

// First in, first out, at most 38 records; `playMusic` appends, the player removes.
class MusicQueue {
public:
    static constexpr std::size_t capacity = 38;

    bool tryPush(MusicEntry entry);
    std::optional<MusicEntry> pop();
    std::size_t size() const;
    bool full() const;
    void clear();

    // The player's side: what it sounds now, and how many ticks of it remain.
    void setCurrent(std::optional<MusicEntry> entry, int ticksLeft);
    std::optional<MusicEntry> current() const;
    bool playerIdle() const;
    // No tone is left waiting and the record being played has at most one tick to go.
    bool playedOut() const;

    // Wakes whoever waits on the queue (a record was taken, the player went idle).
    void notify();
    // Sleeps until notify() or the timeout.
    void waitChange(std::chrono::nanoseconds timeout);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<MusicEntry> queue_;
    std::optional<MusicEntry> current_;
    int ticksLeft_ = 0;
};

}  // namespace zaldor
