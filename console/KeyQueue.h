#pragma once
// The keyboard queue: key presses not yet read, in order of arrival. Any thread may
// push; the program takes them out.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "console/KeyCodes.h"

namespace zaldor {

// A key press: a character code, or code 0 and the key's PC scan code.
struct KeyPress {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;

    static constexpr KeyPress character(std::uint8_t c) { return KeyPress{c, 0}; }
    static constexpr KeyPress extended(std::uint8_t s) { return KeyPress{0, s}; }
    bool isExtended() const { return code == 0; }
    bool operator==(const KeyPress&) const = default;
};

class KeyQueue {
public:
    // A key press that the program can read.
    void push(KeyPress key);
    // A lone Shift, Ctrl or Alt: it counts as a press (it ends a pause) but is never queued.
    void noteModifierPress();

    std::optional<KeyPress> pop();
    bool empty() const;
    std::size_t size() const;
    void clear();

    // Every press so far, queued or not; a pause compares it with the count at its start.
    std::uint64_t pressCount() const;
    // Sleeps until the press count differs from `seen` or the time runs out; true on a press.
    bool waitForPress(std::uint64_t seen, std::chrono::steady_clock::time_point until);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<KeyPress> queue_;
    std::uint64_t presses_ = 0;
};

}  // namespace zaldor
