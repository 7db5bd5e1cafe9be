#pragma once
// The PC keyboard's codes as the program reads them: the character codes of the keys that
// type control characters, and the scan codes of the keys that type none (a key press
// with character code 0). Every front end and the shell's terminal name them from here.

#include <cstdint>

namespace zaldor {

namespace keys {
inline constexpr std::uint8_t Enter = 13;
inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t Escape = 27;
inline constexpr std::uint8_t CtrlC = 3;  // the interrupt key
}  // namespace keys

namespace scan {
inline constexpr std::uint8_t ShiftTab = 15;
// F1 to F10 are ten codes in a row, from each of these: plain, with Shift, Ctrl or Alt.
inline constexpr std::uint8_t F1 = 59;
inline constexpr std::uint8_t ShiftF1 = 84;
inline constexpr std::uint8_t CtrlF1 = 94;
inline constexpr std::uint8_t AltF1 = 104;
inline constexpr int keysInFunctionBlock = 10;
inline constexpr std::uint8_t F12 = 134;
// F1 to F10 (`number` 1 to 10) with the modifiers held; Alt counts before Ctrl, Ctrl
// before Shift.
constexpr std::uint8_t functionKey(int number, bool shift, bool ctrl, bool alt) {
    const std::uint8_t first = alt ? AltF1 : ctrl ? CtrlF1 : shift ? ShiftF1 : F1;
    return static_cast<std::uint8_t>(first + number - 1);
}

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
inline constexpr std::uint8_t CtrlPageDown = 118;
inline constexpr std::uint8_t CtrlHome = 119;
inline constexpr std::uint8_t CtrlPageUp = 132;
}  // namespace scan

}  // namespace zaldor
