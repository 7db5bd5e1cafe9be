/*
 * Checks how window input becomes console keys, in three separate steps. translateKeyDown turns a
 * key and its modifiers into an effect and perhaps a key press, and leaves printable characters to
 * the text input, which textToCp437 converts from UTF-8. FullscreenPresses gathers the presses
 * that ask for a full-screen switch and is asked once per batch whether to switch.
 */
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <vector>

#include "platforms/window/SdlKeys.h"

namespace zaldor {
namespace {

KeyDown queued(std::uint8_t code) { return {KeyEffect::Queue, KeyPress::character(code)}; }
// Keys without a character travel as scan codes, kept apart from characters: extended(72) is Up,
// while queued(72) would be the letter H.
KeyDown extended(std::uint8_t scanCode) { return {KeyEffect::Queue, KeyPress::extended(scanCode)}; }
const KeyDown press{KeyEffect::Press, {}};
// No effect at key down means that the character, if there is one, arrives with the text input;
// queuing it here as well would type it twice.
const KeyDown none{KeyEffect::None, {}};
const KeyDown fullscreen{KeyEffect::ToggleFullscreen, {}};

TEST(TranslateKeyDown, KeysOfTheConsole) {
    struct Case {
        SDL_Keycode key;
        std::uint16_t modifiers;
        KeyDown expected;
        const char* name;
    };
    // Modifiers can change the code or leave it alone: Left is 75, with Ctrl 115, but Up stays 72
    // with Shift. For the keypad Num Lock decides, so the same key 8 is either Up or left to the
    // text input.
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, queued(13), "Enter"},
        {SDLK_KP_ENTER, KMOD_NONE, queued(13), "keypad Enter"},
        {SDLK_BACKSPACE, KMOD_NONE, queued(8), "Backspace"},
        {SDLK_ESCAPE, KMOD_NONE, queued(27), "Escape"},
        {SDLK_TAB, KMOD_NONE, queued(9), "Tab"},
        {SDLK_c, KMOD_LCTRL, queued(3), "Ctrl+C"},
        {SDLK_UP, KMOD_NONE, extended(72), "Up"},
        {SDLK_DOWN, KMOD_NONE, extended(80), "Down"},
        {SDLK_LEFT, KMOD_NONE, extended(75), "Left"},
        {SDLK_RIGHT, KMOD_NONE, extended(77), "Right"},
        {SDLK_HOME, KMOD_NONE, extended(71), "Home"},
        {SDLK_END, KMOD_NONE, extended(79), "End"},
        {SDLK_PAGEUP, KMOD_NONE, extended(73), "Page Up"},
        {SDLK_PAGEDOWN, KMOD_NONE, extended(81), "Page Down"},
        {SDLK_INSERT, KMOD_NONE, extended(82), "Insert"},
        {SDLK_DELETE, KMOD_NONE, extended(83), "Delete"},
        {SDLK_F1, KMOD_NONE, extended(59), "F1"},
        {SDLK_F10, KMOD_NONE, extended(68), "F10"},
        {SDLK_LEFT, KMOD_RCTRL, extended(115), "Ctrl+Left"},
        {SDLK_RIGHT, KMOD_LCTRL, extended(116), "Ctrl+Right"},
        {SDLK_END, KMOD_LCTRL, extended(117), "Ctrl+End"},
        {SDLK_UP, KMOD_LSHIFT, extended(72), "Shift+Up"},
        {SDLK_KP_8, KMOD_NONE, extended(72), "keypad 8 without Num Lock"},
        {SDLK_KP_PERIOD, KMOD_NONE, extended(83), "keypad point without Num Lock"},
        {SDLK_KP_8, KMOD_NUM, none, "keypad 8 with Num Lock types 8"},
        {SDLK_a, KMOD_NONE, none, "a comes as text"},
        {SDLK_a, KMOD_LSHIFT, none, "A comes as text"},
        {SDLK_SPACE, KMOD_NONE, none, "space comes as text"},
        {SDLK_a, KMOD_LCTRL, press, "Ctrl+A ends a pause only"},
        {SDLK_LSHIFT, KMOD_LSHIFT, press, "lone Shift"},
        {SDLK_RCTRL, KMOD_RCTRL, press, "lone Ctrl"},
        {SDLK_LALT, KMOD_LALT, press, "lone Alt"},
        {SDLK_CAPSLOCK, KMOD_NONE, press, "Caps Lock"},
        {SDLK_RETURN, KMOD_LALT, fullscreen, "Alt+Enter"},
        {SDLK_KP_ENTER, KMOD_RALT, fullscreen, "Alt+keypad Enter"},
        {SDLK_F11, KMOD_NONE, fullscreen, "F11"},
    };
    for (const Case& c : cases) EXPECT_EQ(translateKeyDown(c.key, c.modifiers), c.expected) << c.name;
}

TEST(TranslateKeyDown, OnlyShiftCtrlAndAltAreModifiers) {
    for (SDL_Keycode key : {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT})
        EXPECT_TRUE(isModifierKey(key)) << key;
    // Caps Lock is no modifier here, although its key down counts as a lone press in the table
    // above.
    for (SDL_Keycode key : {SDLK_a, SDLK_CAPSLOCK, SDLK_RETURN, SDLK_F1}) EXPECT_FALSE(isModifierKey(key)) << key;
}

TEST(TextToCp437, CharactersTheCodePageHas) {
    using Codes = std::vector<std::uint8_t>;
    EXPECT_EQ(textToCp437("vez sirky"), (Codes{'v', 'e', 'z', ' ', 's', 'i', 'r', 'k', 'y'}));
    EXPECT_EQ(textToCp437("\xC3\xA9"), Codes{130});              // e acute
    // The three bytes E2 96 92 decode to U+2592, which is code 177 in the code page; E2 94 82 is
    // U+2502, code 179. The result has one code per character, not per byte.
    EXPECT_EQ(textToCp437("\xE2\x96\x92\xE2\x94\x82"), (Codes{177, 179}));  // shade, bar
    EXPECT_EQ(textToCp437("\xC3\xBC"), Codes{129});              // u umlaut
}

TEST(TextToCp437, OthersAreLeftOut) {
    using Codes = std::vector<std::uint8_t>;
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape before it. Leaving out the middle character must not disturb its neighbours.
    EXPECT_EQ(textToCp437("a\xE2\x82\xAC" "b"), (Codes{'a', 'b'}));  // the euro sign
    EXPECT_EQ(textToCp437("\xC5\xBE"), Codes{});                 // z caron
    EXPECT_EQ(textToCp437("\xF0\x9F\x98\x80"), Codes{});         // an emoji
    EXPECT_EQ(textToCp437("\r\t\x1B"), Codes{});                 // control characters
    // A lead byte at the very end has no continuation to read, so the conversion has to check the
    // length before it looks further.
    EXPECT_EQ(textToCp437("\xC3"), Codes{});                     // cut short
    // Decoded without a check, C0 8D would give 13, the code of Enter, and text could then press a
    // key that only a key down may press.
    EXPECT_EQ(textToCp437("\xC0\x8D" "x"), Codes{'x'});          // overlong carriage return
    EXPECT_EQ(textToCp437("\x80" "y"), Codes{'y'});              // stray continuation
}

TEST(FullscreenPresses, ABatchOfPressesIsOneSwitchAtMostAndPairsCancelOut) {
    // Presses per batch, and whether a switch follows each batch.
    const struct {
        std::vector<int> batches;
        std::vector<bool> switches;
    } cases[] = {
        {{0}, {false}},
        {{1}, {true}},
        {{2}, {false}},
        {{3}, {true}},
        {{200}, {false}},
        {{199}, {true}},
        {{1, 1, 0, 2, 5}, {true, true, false, false, true}},
    };
    for (const auto& c : cases) {
        FullscreenPresses presses;
        std::vector<bool> switches;
        for (int n : c.batches) {
            for (int i = 0; i < n; ++i) presses.press();
            // Taking also clears the count. In the last case the second batch has one press and
            // must switch; had the first press been kept, the count would be 2 and the pair would
            // cancel out.
            switches.push_back(presses.take());
        }
        EXPECT_EQ(switches, c.switches) << c.batches.size() << " batches, the first of " << c.batches[0];
    }
}

}  // namespace
}  // namespace zaldor
