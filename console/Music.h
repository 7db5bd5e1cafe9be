#pragma once
// Music strings: the settings that last the whole run, the records a note becomes, and
// the bounded queue between the string reader and the player.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "console/ScreenModel.h"
#include "console/TimerClock.h"

namespace zaldor {

struct MusicState {
    int tempo = 120;      // quarter notes per minute
    int octave = 4;       // 0 to 6
    int noteLength = 4;   // a note lasts 1/noteLength of a whole note
    bool background = false;
    bool operator==(const MusicState&) const = default;
};

// A tone (frequency in hertz) or a silence (frequency 0), lasting `ticks` music ticks
// (console/TimerClock.h).
struct MusicEntry {
    int frequency = 0;
    int ticks = 0;
    bool isSilence() const { return frequency == 0; }
    bool operator==(const MusicEntry&) const = default;
};

// The frequency in whole hertz of note 'A' to 'G' (either case) in octave 0 to 6.
int noteFrequency(char note, int octave);

// Reads a music string: each note appends its records to `out`, and `state` ends with
// every setting of the string applied. A malformed string throws ConsoleError naming the
// string and the position (counted from 1), and then leaves `state` and `out` unchanged.
void readMusic(std::string_view text, MusicState& state, std::vector<MusicEntry>& out);

// First in, first out, at most 38 records; `playMusic` appends, the player removes.
//
// The program and the player may run on different threads. Every operation holds the
// lock for a few steps only and never allocates, so that an audio callback can take a
// record without waiting long. The player's changes (a record taken, the player gone
// idle, the ticks left of the current record) wake the program: the program's own look at
// the queue (any call of its side) remembers what it saw, and waitChange() sleeps until
// the player has changed something since then.
class MusicQueue {
public:
    static constexpr std::size_t capacity = 38;

    // --- The program's side.

    // Appends a record; false when the queue already holds `capacity` records.
    bool tryPush(MusicEntry entry);
    std::size_t size() const;
    bool full() const;
    // Starts the player when it is idle and a record waits; true when it started it now.
    bool start();
    // The player is idle: not started, or it found the queue empty after its last record.
    bool playerIdle() const;
    // No tone is left waiting and the record being played has at most one tick to go.
    bool playedOut() const;
    // Stops the player at once: drops the queue and the record being played.
    void clear();
    // Sleeps until the player changed something since the program last looked, or until
    // the timeout; true when something changed.
    bool waitChange(std::chrono::nanoseconds timeout);

    // --- The player's side: one protocol for every player (an audio callback, a timer, a
    // virtual clock), which MusicSequencer (console/MusicSequencer.h) speaks for all of
    // them. The player keeps the epoch it plays in; a clear() outdates it.

    // Counts the calls of clear(): a player that sees it change drops its record.
    std::uint64_t epoch() const { return epoch_.load(std::memory_order_acquire); }
    // Started and not yet gone idle (no lock: the player's poll while it has nothing).
    bool running() const { return running_.load(std::memory_order_acquire); }
    // Takes the next record, which becomes the current one with all its ticks left. With
    // the queue empty the player goes idle and there is no current record. Takes nothing,
    // and changes nothing, when the queue was cleared since epoch `since`.
    std::optional<MusicEntry> pop(std::uint64_t since);
    // The ticks that the current record has still to sound (ignored after a clear()).
    void setTicksLeft(std::uint64_t since, int ticksLeft);

    // --- What the player reported last (either side).
    std::optional<MusicEntry> current() const;
    int ticksLeft() const;

private:
    void look() const { observed_ = version_; }
    void changed();  // under the lock: the player changed something

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::array<MusicEntry, capacity> ring_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::size_t tones_ = 0;  // tone records among the queued ones
    std::optional<MusicEntry> current_;
    int ticksLeft_ = 0;
    std::atomic<bool> running_{false};
    std::atomic<std::uint64_t> epoch_{0};
    std::uint64_t version_ = 0;            // counts the player's changes
    mutable std::uint64_t observed_ = 0;   // the version the program last looked at
};

}  // namespace zaldor
