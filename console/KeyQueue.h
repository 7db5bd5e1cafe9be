#pragma once
// The keyboard queue: key presses not yet read, in order of arrival. Any thread may
// push; the program takes them out.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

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

namespace keys {
inline constexpr std::uint8_t Enter = 13;
inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t Escape = 27;
inline constexpr std::uint8_t CtrlC = 3;  // the interrupt key
}  // namespace keys

namespace scan {
inline constexpr std::uint8_t F1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t PageUp = 73;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t PageDown = 81;
inline constexpr std::uint8_t Insert = 82;
inline constexpr std::uint8_t Delete = 83;
inline constexpr std::uint8_t CtrlLeft = 115;
inline constexpr std::uint8_t CtrlRight = 116;
inline constexpr std::uint8_t CtrlEnd = 117;
}  // namespace scan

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
