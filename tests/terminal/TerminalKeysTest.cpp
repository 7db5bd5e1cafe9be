// The terminal's bytes as the program's key presses, through the real decoder.

#include <gtest/gtest.h>

#include <string>

#include "platforms/terminal/TerminalKeys.h"

namespace zaldor {
namespace {

using Kind = TerminalKey::Kind;

// Expected keys come in two kinds: Queue carries a character code or a scan code, while Press
// carries an empty KeyPress, for keys that count only as having been pressed.
constexpr TerminalKey character(std::uint8_t code) { return {Kind::Queue, KeyPress::character(code)}; }
constexpr TerminalKey extended(std::uint8_t scanCode) { return {Kind::Queue, KeyPress::extended(scanCode)}; }
constexpr TerminalKey press() { return {Kind::Press, {}}; }

// Runs the bytes through a fresh decoder. The first take() returns what is complete. If something
// is still pending, take(true) plays the part of the wait running out: for "\x1b" the first call
// gives nothing and the second gives character(27).
std::vector<TerminalKey> decode(const char* terminalType, const std::string& bytes) {
    TerminalKeys keys(terminalType);
    keys.push(bytes);
    std::vector<TerminalKey> got = keys.take();
    if (keys.pending())
        for (const TerminalKey& key : keys.take(true)) got.push_back(key);
    return got;
}

struct Case {
    const char* what;
    std::string bytes;
    TerminalKey want;
};

TEST(TerminalKeys, EveryKeyTheGameUsesMapsAsInTheWindow) {
    // Home, End and Backspace each have two encodings that must give one key. In the longer
    // sequences the second number is the modifier (2 Shift, 3 Alt, 5 Ctrl), so Left is scan code
    // 75 as "\x1b[D" but 115 as "\x1b[1;5D".
    const std::vector<Case> cases = {
        {"letter", "a", character('a')},
        {"capital", "Z", character('Z')},
        {"blank", " ", character(' ')},
        {"Enter", "\r", character(13)},
        {"Backspace as DEL", "\x7f", character(8)},
        {"Backspace as Ctrl+H", "\x08", character(8)},
        {"Tab", "\t", character(9)},
        {"Shift+Tab", "\x1b[Z", extended(15)},
        {"Escape alone", "\x1b", character(27)},
        {"Up", "\x1b[A", extended(72)},
        {"Down in application mode", "\x1bOB", extended(80)},
        {"Left", "\x1b[D", extended(75)},
        {"Right", "\x1b[C", extended(77)},
        {"Home", "\x1b[H", extended(71)},
        {"Home as the older sequence", "\x1b[1~", extended(71)},
        {"End", "\x1b[F", extended(79)},
        {"End as the older sequence", "\x1b[4~", extended(79)},
        {"Insert", "\x1b[2~", extended(82)},
        {"Delete", "\x1b[3~", extended(83)},
        {"Page Up", "\x1b[5~", extended(73)},
        {"Page Down", "\x1b[6~", extended(81)},
        {"F1", "\x1bOP", extended(59)},
        {"F5", "\x1b[15~", extended(63)},
        {"F10", "\x1b[21~", extended(68)},
        {"F12", "\x1b[24~", extended(134)},
        {"Shift+F1", "\x1b[1;2P", extended(84)},
        {"Ctrl+F2", "\x1b[1;5Q", extended(95)},
        {"Alt+F3", "\x1b[1;3R", extended(106)},
        {"Ctrl+Left", "\x1b[1;5D", extended(115)},
        {"Ctrl+Right", "\x1b[1;5C", extended(116)},
        {"Ctrl+End", "\x1b[1;5F", extended(117)},
        {"Ctrl+Home", "\x1b[1;5H", extended(119)},
        {"Ctrl+Page Up", "\x1b[5;5~", extended(132)},
        {"Ctrl+Page Down", "\x1b[6;5~", extended(118)},
        {"Ctrl+C, the interrupt key", "\x03", character(3)},
        {"code page 437 from UTF-8 (a umlaut)", "\xc3\xa4", character(0x84)},
        {"box drawing from UTF-8", "\xe2\x94\x82", character(179)},
    };
    for (const Case& c : cases) {
        // The same bytes must give the same key under each of these terminal types.
        for (const char* type : {"xterm", "tmux-256color", "screen"}) {
            const auto got = decode(type, c.bytes);
            // This has to be an ASSERT: with no key decoded, got[0] below would read past the end
            // of the vector.
            ASSERT_EQ(got.size(), 1u) << c.what << " on " << type;
            EXPECT_EQ(got[0], c.want) << c.what << " on " << type << ": code " << int(got[0].key.code) << " scan "
                                      << int(got[0].key.scan);
        }
    }
}

TEST(TerminalKeys, KeysWithoutAMeaningStillCountAsAPress) {
    // The count matters as much as the kind: the seven bytes of "\x1b[99;9~" must be swallowed as
    // one press, not leak out as typed digits.
    const std::vector<Case> cases = {
        {"Ctrl+A", "\x01", press()},
        {"Ctrl+Z", "\x1a", press()},
        {"F11, the window's own key", "\x1b[23~", press()},
        {"a character the code page lacks (euro sign)", "\xe2\x82\xac", press()},
        {"an unknown sequence", "\x1b[99;9~", press()},
    };
    for (const Case& c : cases) {
        const auto got = decode("xterm", c.bytes);
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0], c.want) << c.what;
    }
}

TEST(TerminalKeys, ALoneEscapeWaitsForTheRestOfASequence) {
    TerminalKeys keys("xterm");
    keys.push("\x1b");
    EXPECT_TRUE(keys.take().empty());
    EXPECT_TRUE(keys.pending());
    // The decoder has no clock of its own in these calls: the caller learns here how long to wait
    // before it calls take(true).
    EXPECT_GT(keys.pendingMilliseconds(), 0);
    // The rest arrives: one key, not Escape and two letters.
    keys.push("[A");
    EXPECT_EQ(keys.take(), std::vector<TerminalKey>{extended(72)});
    EXPECT_FALSE(keys.pending());
    // Nothing more: once the wait is over Escape is Escape.
    keys.push("\x1b");
    EXPECT_TRUE(keys.take().empty());
    EXPECT_EQ(keys.take(true), std::vector<TerminalKey>{character(27)});
}

TEST(TerminalKeys, TypedTextArrivesInOrderEvenWhenSplitMidCharacter) {
    TerminalKeys keys("xterm");
    // The text breaks inside a two-byte UTF-8 character: c3 has to be kept until a9 follows.
    // Together they are e acute, 0x82 in code page 437, and it must come between 'e' and 'z'.
    keys.push("ve\xc3");
    std::vector<TerminalKey> got = keys.take();
    keys.push("\xa9z\r");
    for (const TerminalKey& key : keys.take()) got.push_back(key);
    const std::vector<TerminalKey> want = {character('v'), character('e'), character(0x82), character('z'),
                                           character(13)};
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace zaldor
